// The session's one Quorvel on the bus (see the header). The object is served before the name is
// taken, so that a launch that finds the name always finds the interface behind it.
#include "app/instance/RunningInstance.h"

#include "app/instance/FreedesktopApplicationAdaptor.h"

#include <QDBusConnectionInterface>
#include <QMetaObject>

RunningInstance::RunningInstance(QObject* parent) : QObject(parent)
{
    new FreedesktopApplicationAdaptor(this);
}

RunningInstance::~RunningInstance()
{
    if (!bus_)
        return;
    bus_->unregisterService(kServiceName);
    bus_->unregisterObject(kObjectPath);
}

bool RunningInstance::claim(QDBusConnection bus)
{
    if (bus_ || !bus.isConnected() || !bus.interface())
        return false;
    if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(kServiceName, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(kObjectPath);
        return false;
    }
    bus_ = bus;
    return true;
}

void RunningInstance::receiveActivate()
{
    QMetaObject::invokeMethod(
        this, [this] { emit activateRequested(); }, Qt::QueuedConnection);
}

void RunningInstance::receiveOpen(const QStringList& uris)
{
    QMetaObject::invokeMethod(
        this, [this, uris] { emit openRequested(uris); }, Qt::QueuedConnection);
}
