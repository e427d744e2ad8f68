// DistributedNotificationCenter: one D-Bus signal per notification on the session bus.
#include "platform/foundation/DistributedNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>

bool DistributedNotificationCenter::post(const QString& name, const QString& object)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qWarning("Distributed notification %s not sent: no session bus", qPrintable(name));
        return false;
    }
    QDBusMessage message = QDBusMessage::createSignal(path, interface, kSignalName);
    message << name << object;
    const bool sent = bus.send(message);
    // Flushes the outgoing queue now: the application may quit right after posting.
    bus.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                            "org.freedesktop.DBus", "GetId"));
    return sent;
}
