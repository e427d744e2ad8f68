// The operation queue: its limit, the order of priorities and dependencies, suspension, and
// cancelled operations that still start and finish. Operations here finish when the test says.
#include "platform/net/OperationQueue.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// A concurrent operation that notes when it starts and finishes only when told to.
class HeldOperation : public Operation {
public:
    // The operation keeps references to the fixture's list and mutex, so the fixture must outlive
    // every operation it makes and the queue's use of them.
    HeldOperation(std::string name, std::vector<std::string>& started, std::mutex& mutex)
        : name_(std::move(name)), started_(started), mutex_(mutex)
    {
    }
    // The tests rely on a concurrent operation counting as running until markFinished is called,
    // so each test decides when a slot of the queue frees up.
    bool isConcurrent() const override { return true; }
    void start() override
    {
        std::lock_guard lock(mutex_);
        // The queue still starts a cancelled operation; the suffix lets a test tell such starts
        // apart, and the operation then finishes at once instead of waiting for finish().
        started_.push_back(isCancelled() ? name_ + " (cancelled)" : name_);
        if (isCancelled())
            markFinished();
    }
    // The test's only way to end an operation that was not cancelled.
    void finish() { markFinished(); }

private:
    std::string name_;
    std::vector<std::string>& started_;
    std::mutex& mutex_;
};

struct QueueFixture {
    std::shared_ptr<HeldOperation> make(const std::string& name)
    {
        return std::make_shared<HeldOperation>(name, started, mutex);
    }
    // Returns a copy taken under the lock, because start appends to the same list from whichever
    // thread the queue runs it on.
    std::vector<std::string> startedNow()
    {
        std::lock_guard lock(mutex);
        return started;
    }
    // qWaitFor keeps the event loop running until at least count starts are seen, and gives false
    // after 20 seconds.
    bool waitForStarts(std::size_t count)
    {
        return QTest::qWaitFor([&] { return startedNow().size() >= count; }, 20000);
    }
    std::vector<std::string> started;
    std::mutex mutex;
};

TEST(OperationQueueTest, RunsUpToItsLimitInPriorityOrder)
{
    QueueFixture fixture;
    // A limit of one makes the start order show the queue's choice, one operation at a time.
    auto queue = OperationQueue::create(1);
    // The queue is suspended first so that all four are queued before it chooses; otherwise a
    // would start before c's higher priority could count.
    queue->setSuspended(true);
    auto a = fixture.make("a"), b = fixture.make("b"), c = fixture.make("c"), d = fixture.make("d");
    c->setQueuePriority(Operation::High);
    d->setQueuePriority(Operation::VeryLow);
    for (const auto& operation : {a, b, c, d})
        queue->addOperation(operation);
    EXPECT_TRUE(fixture.startedNow().empty()) << "a suspended queue starts nothing";
    queue->setSuspended(false);
    // Expected order: c (High), then a and b (normal, in the order added), then d (VeryLow).
    ASSERT_TRUE(fixture.waitForStarts(1));
    c->finish();
    ASSERT_TRUE(fixture.waitForStarts(2));
    EXPECT_EQ(fixture.startedNow(), (std::vector<std::string>{"c", "a"}))
        << "priority first, then the order added";
    // Raising the limit to two while a is still held frees one slot, so b starts next to a.
    queue->setMaxConcurrentOperationCount(2);
    ASSERT_TRUE(fixture.waitForStarts(3));
    EXPECT_EQ(queue->runningOperationCount(), 2u);
    EXPECT_EQ(fixture.startedNow().back(), "b");
    for (const auto& operation : {a, b})
        operation->finish();
    // With a and b finished, d is the only operation left to start.
    ASSERT_TRUE(fixture.waitForStarts(4));
    EXPECT_EQ(fixture.startedNow().back(), "d");
    d->finish();
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(queue->operationCount(), 0u);
}

TEST(OperationQueueTest, DependenciesAndCancellation)
{
    QueueFixture fixture;
    // A limit of four leaves only the dependencies to hold operations back.
    auto queue = OperationQueue::create(4);
    auto first = fixture.make("first"), second = fixture.make("second"),
         skipped = fixture.make("skipped");
    second->addDependency(first);
    skipped->addDependency(first);
    // Both dependants are added before first, which shows that a dependency outweighs the order
    // added.
    queue->addOperation(second);
    queue->addOperation(skipped);
    queue->addOperation(first);
    ASSERT_TRUE(fixture.waitForStarts(1));
    EXPECT_EQ(fixture.startedNow(), std::vector<std::string>{"first"});
    // skipped is cancelled while it still waits on first; cancelAllOperations then reaches the
    // rest of the queue as well.
    skipped->cancel();
    queue->cancelAllOperations();
    first->finish();
    // Once first finishes, the two operations that depend on it start.
    ASSERT_TRUE(fixture.waitForStarts(3));
    const auto started = fixture.startedNow();
    EXPECT_NE(std::find(started.begin(), started.end(), "skipped (cancelled)"), started.end())
        << "a cancelled operation still starts, and finishes at once";
    second->finish();
    queue->waitUntilAllOperationsAreFinished();
}

TEST(OperationQueueTest, PlainOperationsRunTheirMainAndFinish)
{
    // With no isConcurrent override, the queue runs main and marks the operation finished when
    // main returns; a cancelled one is finished without main running.
    struct Counting : Operation {
        void main() override { ++runs; }
        std::atomic<int> runs{0};
    };
    auto queue = OperationQueue::create();
    auto ran = std::make_shared<Counting>(), cancelled = std::make_shared<Counting>();
    cancelled->cancel();
    queue->addOperation(ran);
    queue->addOperation(cancelled);
    queue->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran->runs, 1);
    EXPECT_EQ(cancelled->runs, 0);
    EXPECT_TRUE(ran->isFinished());
    EXPECT_TRUE(cancelled->isFinished());
}

} // namespace
