#pragma once
// Whether one host, one IPv4 address, the internet or the link-local network can be reached, and
// how: 0 not reachable, 1 reachable, 2 reachable on the local link (only the link-local monitor
// answers 2). Every question reads the system's routes afresh. With the notifier started,
// "NetworkReachabilityChangedNotification" is posted on the default centre, with the monitor as
// sender, each time the answer changes, from the event loop of the thread that started it.
//
//   auto monitor = Reachability::reachabilityWithHostName("upload.example.org");
//   monitor->startNotifier();
//   auto token = NotificationCenter::defaultCenter().addObserver(Reachability::changedNotification,
//       monitor.get(), [&](const Notification&) { update(monitor->currentReachabilityStatus()); });
//
// A monitor is stopped, and destroyed, on the thread that started its notifier.
#include "platform/net/NetworkReachabilityTarget.h"

#include <QString>

#include <netinet/in.h>

#include <memory>
#include <mutex>

class Reachability {
public:
    enum NetworkStatus { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };

    static inline const QString changedNotification =
        QStringLiteral("NetworkReachabilityChangedNotification");
    static inline const QString internetConnectionKey = QStringLiteral("InternetConnection");
    static inline const QString localWiFiConnectionKey = QStringLiteral("LocalWiFiConnection");

    // Each gives nothing when the system cannot make its reachability object (an empty or
    // malformed host name, an address that is not IPv4).
    static std::unique_ptr<Reachability> reachabilityWithHostName(const QString& hostName);
    static std::unique_ptr<Reachability> reachabilityWithAddress(const sockaddr_in& address);
    static std::unique_ptr<Reachability> reachabilityForInternetConnection();
    static std::unique_ptr<Reachability> reachabilityForLocalWiFi();
    // "a.b.c.d" from the four bytes of address, in network order.
    static QString makeAddressKey(in_addr_t address);

    // A monitor of reachabilityRef with no key yet; a missing object reads as not reachable.
    explicit Reachability(std::unique_ptr<NetworkReachabilityTarget> reachabilityRef);
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    NetworkReachabilityTarget* reachabilityRef() const { return reachabilityRef_.get(); }
    QString key() const;
    void setKey(const QString& key);

    // True when changes are watched from now on.
    bool startNotifier();
    void stopNotifier();

    NetworkStatus currentReachabilityStatus() const;
    NetworkStatus networkStatusForFlags(NetworkReachabilityFlags flags) const;
    bool isReachable() const;
    bool isReachableViaWWAN() const;
    bool isReachableViaWiFi() const;
    bool isConnectionRequired() const;
    bool connectionRequired() const { return isConnectionRequired(); }
    bool isConnectionOnDemand() const;
    bool isInterventionRequired() const;
    // The raw flags; 0 when they cannot be read.
    NetworkReachabilityFlags reachabilityFlags() const;

    // Equal when both have a key and the keys are the same.
    bool isEqual(const Reachability& other) const;

private:
    static std::unique_ptr<Reachability>
    withTarget(std::unique_ptr<NetworkReachabilityTarget> target, const QString& key);
    // Whether every bit of wanted is set in the current flags.
    bool hasFlags(NetworkReachabilityFlags wanted) const;

    std::unique_ptr<NetworkReachabilityTarget> reachabilityRef_;
    mutable std::mutex keyMutex_;
    QString key_;
};
