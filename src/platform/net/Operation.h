#pragma once
// A unit of work for an OperationQueue. A plain operation does its work in main(), which start()
// runs and then reports the operation finished. A concurrent operation overrides start() to begin
// work elsewhere and calls markFinished() itself when done. Either way the finished report is what
// frees the operation's slot in its queue, and observers added with whenFinished() hear it once.
//
// A cancelled operation still starts and finishes: start() sees the flag and ends at once.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class Operation {
public:
    enum Priority { VeryLow = -8, Low = -4, Normal = 0, High = 4, VeryHigh = 8 };

    Operation() = default;
    virtual ~Operation() = default;
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    virtual void start();
    virtual void main() {}
    virtual void cancel() { cancelled_ = true; }
    virtual bool isConcurrent() const { return false; }

    bool isCancelled() const { return cancelled_; }
    bool isFinished() const { return finished_; }
    // Ready to start when every dependency has finished (or when cancelled).
    bool isReady() const;

    int queuePriority() const { return priority_; }
    void setQueuePriority(int priority) { priority_ = priority; }
    void addDependency(std::shared_ptr<Operation> operation);
    std::vector<std::shared_ptr<Operation>> dependencies() const;

    // Runs observer once when the operation finishes (at once if it has), on the finishing thread.
    void whenFinished(std::function<void()> observer);

protected:
    // Reports the operation finished; only the first call counts.
    void markFinished();

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> priority_{Normal};
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Operation>> dependencies_;
    std::vector<std::function<void()>> observers_;
};
