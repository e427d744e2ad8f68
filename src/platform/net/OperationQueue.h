#pragma once
// Runs operations on the global queues' worker threads, at most a set number at once. Among the
// operations that are ready (dependencies finished), the one of highest priority starts first,
// then the one added first. A suspended queue starts nothing new. An operation's slot is freed
// when it reports itself finished.
#include "platform/net/Operation.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

class OperationQueue : public std::enable_shared_from_this<OperationQueue> {
public:
    static std::shared_ptr<OperationQueue> create(int maxConcurrentOperationCount = -1);
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void addOperation(std::shared_ptr<Operation> operation);

    // -1: no limit.
    int maxConcurrentOperationCount() const;
    void setMaxConcurrentOperationCount(int count);
    bool isSuspended() const;
    void setSuspended(bool suspended);

    // Operations added and not yet finished (waiting or running).
    std::size_t operationCount() const;
    std::size_t runningOperationCount() const;
    void cancelAllOperations();
    // Blocks until every operation added so far has finished. Not on a thread they need.
    void waitUntilAllOperationsAreFinished();

private:
    explicit OperationQueue(int maxConcurrentOperationCount) : limit_(maxConcurrentOperationCount)
    {
    }

    void startReadyOperations();
    std::shared_ptr<Operation> takeNextReady();
    void operationFinished(const Operation* operation);
    void watchDependencies(const std::shared_ptr<Operation>& operation);

    mutable std::mutex mutex_;
    std::condition_variable allFinished_;
    std::deque<std::shared_ptr<Operation>> waiting_;
    std::deque<std::shared_ptr<Operation>> running_;
    int limit_;
    bool suspended_ = false;
};
