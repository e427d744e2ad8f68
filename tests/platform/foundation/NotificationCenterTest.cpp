// Named notifications: sender filters, user info, synchronous delivery on the posting thread,
// posting to the main thread, and observers that go with their token or owner.
#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(NotificationCenterTest, DeliversByNameAndSenderFilter)
{
    NotificationCenter center;
    int senderA = 0, senderB = 0;
    int anyCount = 0, onlyACount = 0, everyName = 0;
    QVariantMap seenInfo;
    // A null sender accepts posts from any sender.
    auto any = center.addObserver("kResetEraseDictionary", nullptr, [&](const Notification& n) {
        ++anyCount;
        seenInfo = n.userInfo;
    });
    auto onlyA = center.addObserver("kResetEraseDictionary", &senderA,
                                    [&](const Notification&) { ++onlyACount; });
    // An empty name observes every notification name.
    auto all = center.addObserver({}, nullptr, [&](const Notification&) { ++everyName; });

    center.post("kResetEraseDictionary", &senderA, {{"key", 7}});
    center.post("kResetEraseDictionary", &senderB);
    center.post("enableUNDO");

    // Traced over the three posts: the any-sender observer sees both "kResetEraseDictionary"
    // posts, so 2; the sender-A filter sees 1; the all-names observer sees 3. seenInfo holds the
    // second post's empty map.
    EXPECT_EQ(anyCount, 2);
    EXPECT_EQ(onlyACount, 1);
    EXPECT_EQ(everyName, 3);
    EXPECT_TRUE(seenInfo.isEmpty()) << "the last post carried no user info";
}

TEST(NotificationCenterTest, UserInfoReachesTheObserver)
{
    NotificationCenter center;
    QVariantMap seen;
    // The token is kept in a variable so the observer stays registered until the end of the test.
    auto token = center.addObserver("kUnselectMethodButtons", nullptr,
                                    [&](const Notification& n) { seen = n.userInfo; });
    center.post("kUnselectMethodButtons", nullptr, {{"object", false}});
    EXPECT_EQ(seen.value("object"), QVariant(false));
}

TEST(NotificationCenterTest, TokenAndOwnerRemoveTheirObservers)
{
    NotificationCenter center;
    int viaToken = 0, viaOwner = 0;
    auto token = center.addObserver("x", nullptr, [&](const Notification&) { ++viaToken; });
    auto owner = std::make_unique<QObject>();
    // The owner form returns no token. This observer lasts as long as owner.
    center.addObserver(owner.get(), "x", nullptr, [&](const Notification&) { ++viaOwner; });
    center.post("x");
    token.reset();
    owner.reset();
    // The first post reached both observers. After the token is reset and the owner deleted, this
    // post reaches neither, so each count stays at 1.
    center.post("x");
    EXPECT_EQ(viaToken, 1);
    EXPECT_EQ(viaOwner, 1);
}

TEST(NotificationCenterTest, RemoveObserversOfOwnerByName)
{
    NotificationCenter center;
    QObject owner;
    int a = 0, b = 0;
    center.addObserver(&owner, "a", nullptr, [&](const Notification&) { ++a; });
    center.addObserver(&owner, "b", nullptr, [&](const Notification&) { ++b; });
    // Only the owner's "a" observer is removed, and its "b" observer still fires.
    center.removeObservers(&owner, "a");
    center.post("a");
    center.post("b");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalledAfterwards)
{
    NotificationCenter center;
    // The token is declared before the first observer so its lambda can capture it. Resetting it
    // mid-post must keep the second observer, registered later, from being called in that same
    // post.
    ObserverToken second;
    int secondCalls = 0;
    auto first = center.addObserver("x", nullptr, [&](const Notification&) { second.reset(); });
    second = center.addObserver("x", nullptr, [&](const Notification&) { ++secondCalls; });
    center.post("x");
    EXPECT_EQ(secondCalls, 0);
}

TEST(NotificationCenterTest, TokenOutlivingItsCentreIsHarmless)
{
    ObserverToken token;
    {
        NotificationCenter center;
        // The centre is destroyed while the token still lives. Resetting the token afterwards must
        // not touch the gone centre.
        token = center.addObserver("x", nullptr, [](const Notification&) {});
    }
    token.reset();
    EXPECT_FALSE(token.isActive());
}

TEST(NotificationCenterTest, DeliveryIsOnThePostingThreadAndPostOnMainReachesTheMainThread)
{
    NotificationCenter center;
    std::thread::id seenOn;
    QThread* mainThread = QCoreApplication::instance()->thread();
    QThread* seenThread = nullptr;
    auto onWorker = center.addObserver(
        "worker", nullptr, [&](const Notification&) { seenOn = std::this_thread::get_id(); });
    auto onMain = center.addObserver(
        "main", nullptr, [&](const Notification&) { seenThread = QThread::currentThread(); });

    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        center.post("worker");
        // postOnMain only queues the delivery. After the join, the main-thread observer has not
        // yet run, and it runs only once qWaitFor turns the event loop.
        center.postOnMain(Notification{"main", nullptr, {}});
    });
    worker.join();
    EXPECT_EQ(seenOn, workerId);
    EXPECT_EQ(seenThread, nullptr) << "not delivered before the main thread runs its events";
    EXPECT_TRUE(QTest::qWaitFor([&] { return seenThread != nullptr; }, 2000));
    EXPECT_EQ(seenThread, mainThread);
}

} // namespace
