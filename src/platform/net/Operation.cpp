// Operation: observers are taken out under the lock and called outside it.
#include "platform/net/Operation.h"

#include <algorithm>

void Operation::start()
{
    // main() is skipped when cancelled, but markFinished always runs, so the queue and dependents
    // still see the operation end.
    if (!isCancelled())
        main();
    markFinished();
}

bool Operation::isReady() const
{
    // Cancellation is checked first, so a cancelled operation need not wait for its dependencies.
    // An empty dependency list counts as ready.
    if (isCancelled())
        return true;
    std::lock_guard lock(mutex_);
    return std::all_of(
        dependencies_.begin(), dependencies_.end(),
        [](const std::shared_ptr<Operation>& dependency) { return dependency->isFinished(); });
}

void Operation::addDependency(std::shared_ptr<Operation> operation)
{
    std::lock_guard lock(mutex_);
    dependencies_.push_back(std::move(operation));
}

std::vector<std::shared_ptr<Operation>> Operation::dependencies() const
{
    std::lock_guard lock(mutex_);
    return dependencies_;
}

void Operation::whenFinished(std::function<void()> observer)
{
    {
        std::lock_guard lock(mutex_);
        // The flag is tested under the same lock that markFinished holds when it takes the
        // observers. Each observer is therefore either queued before that swap or called here,
        // once.
        if (!finished_) {
            observers_.push_back(std::move(observer));
            return;
        }
    }
    observer();
}

void Operation::markFinished()
{
    std::vector<std::function<void()>> observers;
    {
        std::lock_guard lock(mutex_);
        // Observers are called outside the lock, so one that calls back into this operation does
        // not deadlock.
        if (finished_.exchange(true))
            return;
        observers.swap(observers_);
    }
    for (auto& observer : observers)
        observer();
}
