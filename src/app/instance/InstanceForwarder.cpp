// Handing a launch over to the running Quorvel (see the header). The call blocks without running
// an event loop: the launch has made no window and does nothing else meanwhile.
#include "app/instance/InstanceForwarder.h"

#include "app/instance/RunningInstance.h"

#include <QDBusMessage>
#include <QVariantMap>

InstanceForwarder::InstanceForwarder(QDBusConnection bus, int answerTimeout)
    : bus_(std::move(bus)), answerTimeout_(answerTimeout)
{
}

bool InstanceForwarder::forward(const QStringList& uris) const
{
    if (!bus_.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        RunningInstance::kServiceName, RunningInstance::kObjectPath, RunningInstance::kInterface,
        uris.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
    // Nothing is started on demand: either a Quorvel runs, or this launch goes on by itself.
    call.setAutoStartService(false);
    if (!uris.isEmpty())
        call << uris;
    call << QVariantMap();
    return bus_.call(call, QDBus::Block, answerTimeout_).type() == QDBusMessage::ReplyMessage;
}
