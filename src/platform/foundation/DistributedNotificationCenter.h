#pragma once
// Notifications to other programs (the host application's plug-in in plug-in mode), sent as
// signals on the D-Bus session bus:
//   path      /org/quorvel/DistributedNotifications
//   interface org.quorvel.DistributedNotifications
//   signal    Posted(s name, s object)
// Delivery is immediate: the message is flushed before post returns.
#include <QString>

class DistributedNotificationCenter {
public:
    static inline const QString path = QStringLiteral("/org/quorvel/DistributedNotifications");
    static inline const QString interface = QStringLiteral("org.quorvel.DistributedNotifications");
    static inline const QString kSignalName = QStringLiteral("Posted");

    // False when there is no session bus or the signal could not be sent.
    static bool post(const QString& name, const QString& object = {});
};
