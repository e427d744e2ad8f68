// Watching a reachability object: only changes are told, on the thread that started the watch,
// whichever thread asked for the recheck; nothing is told once the watch stops; a watcher may
// destroy the object from its callback; a thread without an event loop cannot watch.
#include "support/net/StandInReachabilityTarget.h"

#include "platform/foundation/Dispatch.h"

#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace NetworkReachabilityFlag;
using testsupport::StandInReachabilityTarget;

constexpr int deadlineMilliseconds = 20000;

struct Heard {
    std::vector<NetworkReachabilityFlags> flags;
    bool allOnMainThread = true;
};

NetworkReachabilityTarget::ChangeCallback recordInto(Heard& heard)
{
    return [&heard](NetworkReachabilityFlags flags) {
        heard.flags.push_back(flags);
        heard.allOnMainThread = heard.allOnMainThread && Dispatch::isMainThread();
    };
}

// Sets the flags from a worker thread and waits until the watch has read them again.
bool changeFromWorker(StandInReachabilityTarget& target,
                      std::optional<NetworkReachabilityFlags> flags)
{
    const int readsBefore = target.reads();
    Dispatch::global().async([&target, flags] { target.setFlags(flags); });
    return QTest::qWaitFor([&] { return target.reads() > readsBefore; }, deadlineMilliseconds);
}

TEST(NetworkReachabilityTargetTest, TellsOnlyChangesOnTheWatchingThread)
{
    struct Step {
        std::optional<NetworkReachabilityFlags> flags;
        std::vector<NetworkReachabilityFlags> heardSoFar;
    };
    const std::vector<Step> steps = {
        {Reachable, {}},
        {Reachable | IsDirect, {Reachable | IsDirect}},
        {Reachable | IsDirect, {Reachable | IsDirect}},
        {std::nullopt, {Reachable | IsDirect, 0}},
        {0, {Reachable | IsDirect, 0}},
        {Reachable, {Reachable | IsDirect, 0, Reachable}},
    };
    StandInReachabilityTarget target(Reachable);
    Heard heard;
    ASSERT_TRUE(target.startWatching(recordInto(heard)));
    EXPECT_TRUE(target.isWatching());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_TRUE(changeFromWorker(target, steps[i].flags));
        EXPECT_EQ(heard.flags, steps[i].heardSoFar);
    }
    EXPECT_TRUE(heard.allOnMainThread);
}

TEST(NetworkReachabilityTargetTest, NothingIsToldOnceTheWatchStops)
{
    StandInReachabilityTarget target(0);
    Heard heard;
    ASSERT_TRUE(target.startWatching(recordInto(heard)));
    target.setFlags(Reachable); // its recheck is queued, then dropped with the watch
    target.stopWatching();
    target.setFlags(Reachable | IsDirect);
    const int readsAfterStop = target.reads();
    QCoreApplication::processEvents();
    EXPECT_FALSE(target.isWatching());
    EXPECT_TRUE(heard.flags.empty());
    EXPECT_EQ(target.reads(), readsAfterStop);
}

TEST(NetworkReachabilityTargetTest, AWatcherMayDestroyTheObjectFromItsCallback)
{
    auto target = std::make_unique<StandInReachabilityTarget>(0);
    StandInReachabilityTarget* const changing = target.get();
    ASSERT_TRUE(target->startWatching([&target](NetworkReachabilityFlags) { target.reset(); }));
    changing->setFlags(Reachable);
    EXPECT_TRUE(QTest::qWaitFor([&] { return target == nullptr; }, deadlineMilliseconds));
}

TEST(NetworkReachabilityTargetTest, AThreadWithoutAnEventLoopCannotWatch)
{
    StandInReachabilityTarget target(0);
    bool started = true;
    std::thread([&] { started = target.startWatching([](NetworkReachabilityFlags) {}); }).join();
    EXPECT_FALSE(started);
    EXPECT_FALSE(target.isWatching());
}

} // namespace
