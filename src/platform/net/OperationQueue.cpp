// OperationQueue: the queue is told of each finish (and of each dependency's finish) by the
// operations' observers, which hold it weakly; starting happens outside the lock.
#include "platform/net/OperationQueue.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>

std::shared_ptr<OperationQueue> OperationQueue::create(int maxConcurrentOperationCount)
{
    // The constructor is private, so std::make_shared cannot reach it. Each queue must be owned by
    // a shared_ptr, since addOperation calls shared_from_this.
    return std::shared_ptr<OperationQueue>(new OperationQueue(maxConcurrentOperationCount));
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation)
{
    if (!operation)
        return;
    {
        std::lock_guard lock(mutex_);
        // Listed as waiting before any callback is registered, so a callback that fires at once
        // already finds it.
        waiting_.push_back(operation);
    }
    // Held weakly so the callbacks do not keep the queue alive; once it is gone they do nothing.
    std::weak_ptr<OperationQueue> queue = shared_from_this();
    watchDependencies(operation);
    // Only the raw pointer is captured; operationFinished compares addresses with it and never
    // dereferences it.
    operation->whenFinished([queue, finished = operation.get()] {
        if (auto self = queue.lock())
            self->operationFinished(finished);
    });
    startReadyOperations();
}

void OperationQueue::watchDependencies(const std::shared_ptr<Operation>& operation)
{
    std::weak_ptr<OperationQueue> queue = shared_from_this();
    // Readiness is re-checked only in startReadyOperations, so each dependency's finish triggers a
    // rescan of the waiting operations.
    for (const auto& dependency : operation->dependencies()) {
        dependency->whenFinished([queue] {
            if (auto self = queue.lock())
                self->startReadyOperations();
        });
    }
}

std::shared_ptr<Operation> OperationQueue::takeNextReady()
{
    auto best = waiting_.end();
    // Needs mutex_ held. The strict > keeps the earliest-added among equal priorities: priorities
    // 0, 4, 4 in insertion order pick the first 4.
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if ((*it)->isReady() &&
            (best == waiting_.end() || (*it)->queuePriority() > (*best)->queuePriority()))
            best = it;
    }
    if (best == waiting_.end())
        return nullptr;
    auto operation = *best;
    waiting_.erase(best);
    return operation;
}

void OperationQueue::startReadyOperations()
{
    for (;;) {
        std::shared_ptr<Operation> operation;
        {
            std::lock_guard lock(mutex_);
            // A negative limit means none; 0 starts nothing. A limit of 2 with two running returns
            // at once.
            if (suspended_ || (limit_ >= 0 && int(running_.size()) >= limit_))
                return;
            operation = takeNextReady();
            if (!operation)
                return;
            // Counted as running before start is dispatched, so the next pass of the loop sees the
            // slot as taken.
            running_.push_back(operation);
        }
        Dispatch::global().async([operation] { operation->start(); });
    }
}

void OperationQueue::operationFinished(const Operation* operation)
{
    {
        std::lock_guard lock(mutex_);
        const auto same = [operation](const std::shared_ptr<Operation>& item) {
            return item.get() == operation;
        };
        // Erasing from both lists covers an operation that reports finished before the queue
        // started it.
        std::erase_if(running_, same);
        std::erase_if(waiting_, same);
        if (running_.empty() && waiting_.empty())
            allFinished_.notify_all();
    }
    startReadyOperations();
}

int OperationQueue::maxConcurrentOperationCount() const
{
    std::lock_guard lock(mutex_);
    return limit_;
}

void OperationQueue::setMaxConcurrentOperationCount(int count)
{
    {
        std::lock_guard lock(mutex_);
        // A lower limit stops nothing already running; it only blocks new starts until enough
        // finish.
        limit_ = count;
    }
    startReadyOperations();
}

bool OperationQueue::isSuspended() const
{
    std::lock_guard lock(mutex_);
    return suspended_;
}

void OperationQueue::setSuspended(bool suspended)
{
    {
        std::lock_guard lock(mutex_);
        suspended_ = suspended;
    }
    startReadyOperations();
}

std::size_t OperationQueue::operationCount() const
{
    std::lock_guard lock(mutex_);
    return waiting_.size() + running_.size();
}

std::size_t OperationQueue::runningOperationCount() const
{
    std::lock_guard lock(mutex_);
    return running_.size();
}

void OperationQueue::cancelAllOperations()
{
    std::vector<std::shared_ptr<Operation>> operations;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and cancelled outside it, so any finish callback run during cancel
        // can lock mutex_ without deadlock.
        operations.assign(waiting_.begin(), waiting_.end());
        operations.insert(operations.end(), running_.begin(), running_.end());
    }
    for (const auto& operation : operations)
        operation->cancel();
    startReadyOperations();
}

void OperationQueue::waitUntilAllOperationsAreFinished()
{
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups and returns at once when both lists are
    // already empty.
    allFinished_.wait(lock, [this] { return running_.empty() && waiting_.empty(); });
}
