// Queues run their work on the right thread: main on the GUI thread, global on pool threads,
// a serial queue one task at a time in order on its own thread; delayed calls can be cancelled.
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/DelayedCall.h"
#include "platform/foundation/SerialQueue.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The thread that owns the QCoreApplication counts as the GUI thread. This needs an application
// object to exist while the tests run.
QThread* mainThread()
{
    return QCoreApplication::instance()->thread();
}

TEST(DispatchTest, MainQueueRunsLaterOnTheGuiThread)
{
    QThread* ranOn = nullptr;
    // The block is queued from a worker that is joined straight away. qWaitFor then turns the main
    // event loop for up to 2 s, and that turn is what lets the main queue run the block.
    std::thread worker([&] { Dispatch::main().async([&] { ranOn = QThread::currentThread(); }); });
    worker.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ranOn != nullptr; }, 2000));
    EXPECT_EQ(ranOn, mainThread());

    bool ranInline = false;
    // The call comes from the main thread itself, yet the block must stay queued. Only
    // processEvents below runs it.
    Dispatch::main().async([&] { ranInline = true; });
    EXPECT_FALSE(ranInline) << "async from the main thread still waits for the next turn";
    QCoreApplication::processEvents();
    EXPECT_TRUE(ranInline);
}

TEST(DispatchTest, MainSyncFromAWorkerWaitsForTheGuiThread)
{
    std::atomic<bool> finished{false};
    QThread* ranOn = nullptr;
    // The worker stays blocked inside sync until the main thread runs the block. The main thread
    // must keep its event loop turning through qWaitFor, because a plain join here would never
    // return.
    std::thread worker([&] {
        Dispatch::main().sync([&] { ranOn = QThread::currentThread(); });
        finished = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, 2000));
    worker.join();
    EXPECT_EQ(ranOn, mainThread());
    bool direct = false;
    Dispatch::main().sync([&] { direct = true; });
    EXPECT_TRUE(direct) << "sync on the main thread runs at once";
}

TEST(DispatchTest, GlobalQueuesRunOffTheMainThread)
{
    for (auto priority : {Dispatch::Priority::High, Dispatch::Priority::Default,
                          Dispatch::Priority::Low, Dispatch::Priority::Background}) {
        // These atomics are fresh for each priority and are written from a pool thread.
        std::atomic<QThread*> ranOn{nullptr};
        std::atomic<bool> current{false};
        Dispatch::global(priority).async([&] {
            ranOn = QThread::currentThread();
            current = Dispatch::global(priority).isCurrent();
        });
        // This blocks until the queued work has finished, so the loads below see the pool thread's
        // writes.
        Dispatch::waitForGlobalQueues();
        EXPECT_NE(ranOn.load(), nullptr);
        EXPECT_NE(ranOn.load(), mainThread());
        EXPECT_TRUE(current.load());
    }
    // With no argument, global() is asked on the main thread here, so it must not count as
    // current.
    EXPECT_FALSE(Dispatch::global().isCurrent());
    EXPECT_TRUE(Dispatch::main().isCurrent());
}

TEST(DispatchTest, SerialQueueRunsInOrderOneAtATimeOnItsOwnThread)
{
    SerialQueue queue("creatingFullSizeImageQueue");
    std::vector<int> order;
    std::mutex orderLock;
    std::atomic<int> running{0}, overlap{0};
    std::atomic<QThread*> thread{nullptr};
    // Twenty tasks are queued. Each raises running on entry, and overlap counts any moment with
    // two tasks inside at once. The sleep widens that window.
    for (int i = 0; i < 20; ++i) {
        queue.async([&, i] {
            if (++running > 1)
                ++overlap;
            std::this_thread::sleep_for(100us);
            std::lock_guard lock(orderLock);
            order.push_back(i);
            thread = QThread::currentThread();
            --running;
        });
    }
    bool onQueue = false;
    // The sync block queues behind all twenty tasks and runs in order after them. Once it returns,
    // order must already hold all twenty entries.
    queue.sync([&] { onQueue = queue.isCurrent(); });
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(queue.isCurrent());
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_EQ(overlap.load(), 0);
    EXPECT_NE(thread.load(), mainThread());
    EXPECT_EQ(queue.label(), "creatingFullSizeImageQueue");
}

TEST(DispatchTest, SerialQueueFinishesQueuedTasksBeforeGoing)
{
    std::atomic<int> done{0};
    {
        // The queue is destroyed at the closing brace with tasks maybe still pending. Its
        // destructor must run all five before done is checked.
        SerialQueue queue("q");
        for (int i = 0; i < 5; ++i)
            queue.async([&] { ++done; });
    }
    EXPECT_EQ(done.load(), 5);
}

TEST(DispatchTest, AfterRunsOnTheMainThreadAndNotForAGoneOwner)
{
    bool plain = false, owned = false;
    auto owner = std::make_unique<QObject>();
    Dispatch::after(1ms, [&] { plain = Dispatch::isMainThread(); });
    Dispatch::after(1ms, owner.get(), [&] { owned = true; });
    // The owner is deleted before any event loop has run, so its 1 ms call is still pending. That
    // call must be dropped, while the ownerless one still runs.
    owner.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return plain; }, 2000));
    // The extra 20 ms gives the dropped call the time it would have needed to run.
    QTest::qWait(20);
    EXPECT_FALSE(owned);
}

TEST(DispatchTest, DelayedCallRestartCancelAndDestruction)
{
    int first = 0, second = 0;
    DelayedCall call;
    call.start(5ms, [&] { ++first; });
    // Only the second block may run. A second start on the same DelayedCall replaces the pending
    // one rather than adding to it.
    call.start(5ms, [&] { ++second; }); // replaces the pending call
    EXPECT_TRUE(call.isPending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return second == 1; }, 2000));
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(call.isPending());

    call.start(1ms, [&] { ++first; });
    // Both cancel and the destruction of a DelayedCall must stop a pending call. After the 20 ms
    // wait, first is still 0.
    call.cancel();
    {
        DelayedCall gone;
        gone.start(1ms, [&] { ++first; });
    }
    QTest::qWait(20);
    EXPECT_EQ(first, 0);
}

} // namespace
