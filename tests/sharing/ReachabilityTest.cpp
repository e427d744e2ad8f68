// The reachability monitor: its status from the flags (the link-local monitor alone answers 2, and
// only for a direct route), its keys, its equality, loopback through the real kernel, and its
// change notification.
#include "sharing/http/Reachability.h"

#include "support/net/StandInReachabilityTarget.h"

#include "platform/foundation/NotificationCenter.h"

#include <QTest>
#include <gtest/gtest.h>

#include <arpa/inet.h>

namespace {

using namespace NetworkReachabilityFlag;
using testsupport::StandInReachabilityTarget;

// One bound for every wait in this file, so a kernel answer or an event that never comes fails the
// test after twenty seconds instead of hanging it.
constexpr int deadlineMilliseconds = 20000;

sockaddr_in socketAddress(const char* dotted, sa_family_t family = AF_INET)
{
    sockaddr_in address{};
    address.sin_family = family;
    // Always parsed as IPv4 whatever family was stored, so the AF_INET6 case in the key test still
    // carries the valid bytes of 10.0.0.1.
    inet_pton(AF_INET, dotted, &address.sin_addr);
    return address;
}

// The key is set after construction, and the cases below show that it alone decides whether the
// local WiFi rule applies to the same flags; nullopt makes the target's flags unreadable.
std::unique_ptr<Reachability> standInMonitor(const QString& key,
                                             std::optional<NetworkReachabilityFlags> flags)
{
    auto monitor =
        std::make_unique<Reachability>(std::make_unique<StandInReachabilityTarget>(flags));
    monitor->setKey(key);
    return monitor;
}

// The cast is valid only for monitors built over a StandInReachabilityTarget, as standInMonitor
// builds them; the reference lets a test change the flags the monitor reads.
StandInReachabilityTarget& standInOf(const Reachability& monitor)
{
    return *static_cast<StandInReachabilityTarget*>(monitor.reachabilityRef());
}

TEST(ReachabilityTest, StatusAndQuestionsFollowTheFlags)
{
    // Only this key turns Reachable | IsDirect into ReachableViaWiFi; any other key,
    // "InternetConnection" included, reports ReachableViaWWAN for any flags containing Reachable.
    const QString wifi = Reachability::localWiFiConnectionKey;
    struct Case {
        QString key;
        std::optional<NetworkReachabilityFlags> flags;
        Reachability::NetworkStatus status;
        bool connectionRequired, onDemand, interventionRequired;
    };
    // Traced under the WiFi key, Reachable alone is NotReachable because IsDirect is missing, and
    // IsDirect alone is NotReachable because Reachable is missing. ConnectionOnTraffic makes the
    // request on demand only together with ConnectionRequired, and InterventionRequired counts
    // only with ConnectionRequired too.
    const std::vector<Case> cases = {
        {"example.org", std::nullopt, Reachability::NotReachable, false, false, false},
        {"example.org", IsDirect, Reachability::NotReachable, false, false, false},
        {"example.org", Reachable, Reachability::ReachableViaWWAN, false, false, false},
        {"example.org", Reachable | IsDirect, Reachability::ReachableViaWWAN, false, false, false},
        {"InternetConnection", Reachable | IsDirect, Reachability::ReachableViaWWAN, false, false,
         false},
        {wifi, Reachable, Reachability::NotReachable, false, false, false},
        {wifi, Reachable | IsDirect, Reachability::ReachableViaWiFi, false, false, false},
        {wifi, IsDirect, Reachability::NotReachable, false, false, false},
        {"example.org", Reachable | ConnectionRequired, Reachability::ReachableViaWWAN, true, false,
         false},
        {"example.org", ConnectionRequired | ConnectionOnTraffic, Reachability::NotReachable, true,
         true, false},
        {"example.org", ConnectionOnTraffic | InterventionRequired, Reachability::NotReachable,
         false, false, false},
        {"example.org", ConnectionRequired | InterventionRequired, Reachability::NotReachable, true,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " flags " +
                     (c.flags ? std::to_string(*c.flags) : "unreadable"));
        const auto monitor = standInMonitor(c.key, c.flags);
        // Unreadable flags read back as 0, the same as no flags set.
        EXPECT_EQ(monitor->reachabilityFlags(), c.flags.value_or(0));
        EXPECT_EQ(monitor->currentReachabilityStatus(), c.status);
        EXPECT_EQ(monitor->isReachable(), c.status != Reachability::NotReachable);
        EXPECT_EQ(monitor->isReachableViaWWAN(), c.status == Reachability::ReachableViaWWAN);
        EXPECT_EQ(monitor->isReachableViaWiFi(), c.status == Reachability::ReachableViaWiFi);
        EXPECT_EQ(monitor->isConnectionRequired(), c.connectionRequired);
        EXPECT_EQ(monitor->connectionRequired(), c.connectionRequired);
        EXPECT_EQ(monitor->isConnectionOnDemand(), c.onDemand);
        EXPECT_EQ(monitor->isInterventionRequired(), c.interventionRequired);
    }
    // A monitor with no target object answers NotReachable and zero flags instead of failing.
    const Reachability withoutObject(nullptr);
    EXPECT_EQ(withoutObject.currentReachabilityStatus(), Reachability::NotReachable);
    EXPECT_EQ(withoutObject.reachabilityFlags(), 0u);
}

TEST(ReachabilityTest, EachMonitorIsKeyedByItsTarget)
{
    for (const auto& [dotted, key] :
         std::vector<std::pair<const char*, QString>>{{"10.0.0.1", "10.0.0.1"},
                                                      {"192.168.1.20", "192.168.1.20"},
                                                      {"255.255.255.255", "255.255.255.255"},
                                                      {"0.0.0.0", "0.0.0.0"}}) {
        SCOPED_TRACE(dotted);
        EXPECT_EQ(Reachability::makeAddressKey(socketAddress(dotted).sin_addr.s_addr), key);
        EXPECT_EQ(Reachability::reachabilityWithAddress(socketAddress(dotted))->key(), key);
    }
    EXPECT_EQ(Reachability::reachabilityForInternetConnection()->key(), "InternetConnection");
    EXPECT_EQ(Reachability::reachabilityForLocalWiFi()->key(), "LocalWiFiConnection");
    EXPECT_EQ(Reachability::reachabilityWithHostName("localhost")->key(), "localhost");
    // An empty name and a name with spaces give no monitor at all.
    EXPECT_FALSE(Reachability::reachabilityWithHostName(""));
    EXPECT_FALSE(Reachability::reachabilityWithHostName("not a host"));
    // Refused by its family alone: the bytes are a valid IPv4 address.
    EXPECT_FALSE(Reachability::reachabilityWithAddress(socketAddress("10.0.0.1", AF_INET6)));
}

TEST(ReachabilityTest, MonitorsAreEqualWhenTheirKeysAre)
{
    const auto first = Reachability::reachabilityWithHostName("localhost");
    const auto second = Reachability::reachabilityWithHostName("localhost");
    const auto other = Reachability::reachabilityWithAddress(socketAddress("127.0.0.1"));
    EXPECT_TRUE(first->isEqual(*second));
    EXPECT_TRUE(second->isEqual(*first));
    EXPECT_FALSE(first->isEqual(*other));
    const Reachability keyless(std::make_unique<StandInReachabilityTarget>());
    // Equality needs a key, so a monitor without one is not equal even to itself.
    EXPECT_FALSE(keyless.isEqual(keyless));
}

TEST(ReachabilityTest, LoopbackIsReachableThroughTheKernel)
{
    const auto byAddress = Reachability::reachabilityWithAddress(socketAddress("127.0.0.1"));
    const auto byName = Reachability::reachabilityWithHostName("localhost");
    for (const Reachability* monitor : {byAddress.get(), byName.get()}) {
        SCOPED_TRACE(monitor->key().toStdString());
        // The kernel's answer arrives asynchronously, so events run until the monitor reports
        // reachable.
        ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->isReachable(); }, deadlineMilliseconds));
        EXPECT_EQ(monitor->reachabilityFlags(), Reachable | IsDirect);
        // Loopback is direct, but not under the WiFi key, so it reports WWAN.
        EXPECT_EQ(monitor->currentReachabilityStatus(), Reachability::ReachableViaWWAN);
        EXPECT_FALSE(monitor->isConnectionRequired());
    }
}

TEST(ReachabilityTest, AChangePostsOneNotificationFromTheMonitorUntilItStops)
{
    // Starting from 0 makes the later change to Reachable a real transition.
    const auto monitor = standInMonitor("example.org", 0);
    std::vector<const void*> senders;
    // A null sender filter receives posts from any object, so the test can check which object
    // posted.
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        "NetworkReachabilityChangedNotification", nullptr,
        [&](const Notification& notification) { senders.push_back(notification.sender); });
    ASSERT_TRUE(monitor->startNotifier());
    standInOf(*monitor).setFlags(Reachable);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !senders.empty(); }, deadlineMilliseconds));
    // Exactly one post for one change, sent by the monitor itself.
    EXPECT_EQ(senders, std::vector<const void*>{monitor.get()});
    EXPECT_TRUE(monitor->isReachable());

    monitor->stopNotifier();
    standInOf(*monitor).setFlags(0);
    // Any post queued after stopNotifier would be delivered here, before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(senders.size(), 1u);
    // A monitor without a target object cannot start notifying.
    EXPECT_FALSE(Reachability(nullptr).startNotifier());
}

} // namespace
