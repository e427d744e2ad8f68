// The application interface of the running Quorvel (see the header).
#include "app/instance/FreedesktopApplicationAdaptor.h"

#include "app/instance/RunningInstance.h"

#include <QDBusConnectionInterface>

#include <unistd.h>

FreedesktopApplicationAdaptor::FreedesktopApplicationAdaptor(RunningInstance* instance)
    : QDBusAbstractAdaptor(instance), instance_(*instance)
{
}

bool FreedesktopApplicationAdaptor::isCallerTrusted()
{
    // Calls made in-process rather than over D-Bus have no sender to check, so they pass.
    if (!calledFromDBus())
        return true;
    QDBusConnectionInterface* bus = connection().interface();
    // The bus daemon is asked which uid owns the caller's unique name. A missing bus interface, or
    // a reply that failed, leaves the reply invalid, and the caller is refused.
    const QDBusReply<uint> uid = bus ? bus->serviceUid(message().service()) : QDBusReply<uint>();
    if (uid.isValid() && uid.value() == ::getuid())
        return true;
    // With an error sent from within the call, Qt sends this AccessDenied to the caller in place
    // of the normal empty reply.
    sendErrorReply(QDBusError::AccessDenied,
                   QStringLiteral("Quorvel takes requests from its own user only."));
    return false;
}

void FreedesktopApplicationAdaptor::Activate(const QVariantMap& /*platformData*/)
{
    if (isCallerTrusted())
        instance_.receiveActivate();
}

void FreedesktopApplicationAdaptor::Open(const QStringList& uris,
                                         const QVariantMap& /*platformData*/)
{
    if (isCallerTrusted())
        instance_.receiveOpen(uris);
}
