// The network thread: one for the process, work posted to it runs there, and shutting it down
// joins the thread.
#include "platform/net/NetworkLoop.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// Four threads ask for shared() at the same moment and all get one address. Posted work runs on a
// different thread, where isCurrent() is true; on the test thread it is false.
TEST(NetworkLoopTest, OneThreadMadeOnceRunsThePostedWork)
{
    std::vector<std::future<NetworkLoop*>> made;
    for (int i = 0; i < 4; ++i)
        made.push_back(std::async(std::launch::async, [] { return &NetworkLoop::shared(); }));
    for (auto& loop : made)
        EXPECT_EQ(loop.get(), &NetworkLoop::shared());

    std::promise<std::pair<std::thread::id, bool>> ran;
    NetworkLoop::shared().post([&] {
        ran.set_value({std::this_thread::get_id(), NetworkLoop::shared().isCurrent()});
    });
    const auto [thread, current] = ran.get_future().get();
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_TRUE(current);
    EXPECT_FALSE(NetworkLoop::shared().isCurrent());
}

// The block runs in a death-test child; the threadsafe style starts it afresh, so it has its own
// loop thread. Waiting on the first post ensures the thread is running. A second shutdown must be
// harmless. Work posted after shutdown must not run, since exit code 2 would fail the test. _Exit
// skips destructors, so the code comes only from isRunning().
TEST(NetworkLoopTest, ShutdownJoinsTheThreadAndDropsLaterWork)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            NetworkLoop& loop = NetworkLoop::shared();
            std::promise<void> ran;
            loop.post([&] { ran.set_value(); });
            ran.get_future().wait();
            loop.shutdown();
            loop.shutdown();
            loop.post([] { std::_Exit(2); });
            std::_Exit(loop.isRunning() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
