#pragma once
// Where work runs. The main queue is the Qt GUI thread; the global queues share a thread pool and
// pick work by priority; a SerialQueue (its own file) runs its tasks one after the other.
//
//   Dispatch::global(Dispatch::Priority::High).async([=] { auto thumb = render();
//       Dispatch::main().async([=] { show(thumb); }); });
//   Dispatch::after(std::chrono::milliseconds(300), [=] { ... });   // on the main thread
//
// Never touch widgets off the main thread, and never block the main thread on a task that may
// itself wait for the main thread.
#include <QObject>

#include <chrono>
#include <functional>

class DispatchQueue {
public:
    using Task = std::function<void()>;
    virtual ~DispatchQueue() = default;
    // Runs task later on the queue; returns at once.
    virtual void async(Task task) = 0;
    // Runs task on the queue and waits for it; runs it directly when already on the queue.
    virtual void sync(Task task);
    // True when the calling thread is the queue's thread.
    virtual bool isCurrent() const = 0;
    // Runs task at once when already on the queue, otherwise as async.
    void asyncOrNow(Task task);
};

class Dispatch {
public:
    enum class Priority { Background, Low, Default, High };

    static DispatchQueue& main();
    static DispatchQueue& global(Priority priority = Priority::Default);
    static bool isMainThread();

    // Runs task on the main thread after delay. With an owner, nothing runs once owner is gone.
    static void after(std::chrono::milliseconds delay, std::function<void()> task);
    static void after(std::chrono::milliseconds delay, const QObject* owner,
                      std::function<void()> task);

    // Waits until every task queued on the global queues so far has finished (tests and shut-down).
    static void waitForGlobalQueues();
};
