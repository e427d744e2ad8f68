// Dispatch: the main queue posts to the Qt application object's thread through queued calls; the
// global queues are one private thread pool whose tasks are taken by priority. The pool may grow
// beyond the core count, since some tasks block (synchronous requests, waits for the main thread).
#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <future>

namespace {

// Threads the global queues may use at once, at least this many even on small machines.
constexpr int kMinimumGlobalThreads = 8;

// Per thread and shared by every priority: a task on any global queue sees isCurrent true for all
// of them.
thread_local bool onGlobalQueue = false;

bool hasApplication()
{
    return QCoreApplication::instance() != nullptr;
}

class MainQueue final : public DispatchQueue {
public:
    void async(Task task) override
    {
        if (!hasApplication()) {
            // Without an application there is no event loop to post to, so the task runs on the
            // caller's thread.
            qWarning("Dispatch::main(): no application object; running the task at once");
            task();
            return;
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task),
                                  Qt::QueuedConnection);
    }

    void sync(Task task) override
    {
        // Blocking the main thread on itself would deadlock, so that case runs directly.
        if (isCurrent() || !hasApplication()) {
            task();
            return;
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task),
                                  Qt::BlockingQueuedConnection);
    }

    bool isCurrent() const override { return Dispatch::isMainThread(); }
};

QThreadPool& globalPool()
{
    static QThreadPool pool;
    static const bool kConfigured = [] {
        // Configured once, on first use, to twice the ideal thread count but at least 8: 4 cores
        // give 8, 12 give 24.
        pool.setMaxThreadCount(std::max(kMinimumGlobalThreads, 2 * QThread::idealThreadCount()));
        return true;
    }();
    (void)kConfigured;
    return pool;
}

class GlobalQueue final : public DispatchQueue {
public:
    explicit GlobalQueue(int priority) : priority_(priority) {}

    void async(Task task) override
    {
        // The priority goes to QThreadPool::start, which takes higher numbers first.
        globalPool().start(
            [task = std::move(task)] {
                onGlobalQueue = true;
                task();
                onGlobalQueue = false;
            },
            priority_);
    }

    bool isCurrent() const override { return onGlobalQueue; }

private:
    int priority_;
};

} // namespace

void DispatchQueue::sync(Task task)
{
    // Waiting here would block the very thread that must run the task.
    if (isCurrent()) {
        task();
        return;
    }
    std::promise<void> done;
    // The references stay valid because this call does not return until the wrapper has set the
    // promise.
    async([&] {
        task();
        done.set_value();
    });
    done.get_future().wait();
}

void DispatchQueue::asyncOrNow(Task task)
{
    if (isCurrent())
        task();
    else
        async(std::move(task));
}

DispatchQueue& Dispatch::main()
{
    static MainQueue queue;
    return queue;
}

DispatchQueue& Dispatch::global(Priority priority)
{
    // Priorities 0 to 3 follow the enum's order, and Default falls through to the normal queue.
    static GlobalQueue background(0), low(1), normal(2), high(3);
    switch (priority) {
    case Priority::Background:
        return background;
    case Priority::Low:
        return low;
    case Priority::High:
        return high;
    case Priority::Default:
        break;
    }
    return normal;
}

bool Dispatch::isMainThread()
{
    // With no application object, no thread counts as the main one.
    return hasApplication() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void Dispatch::after(std::chrono::milliseconds delay, std::function<void()> task)
{
    main().asyncOrNow([delay, task = std::move(task)] {
        // The timer is started on the main thread, with the application object as its context, so
        // it fires there.
        QTimer::singleShot(delay, QCoreApplication::instance(), task);
    });
}

void Dispatch::after(std::chrono::milliseconds delay, const QObject* owner,
                     std::function<void()> task)
{
    // The guard turns null if owner is destroyed before the hop to the main thread. After that,
    // owner as the timer's context drops the call if owner goes during the delay.
    QPointer<QObject> guard(const_cast<QObject*>(owner));
    main().asyncOrNow([delay, guard, task = std::move(task)] {
        if (!guard.isNull())
            QTimer::singleShot(delay, guard.data(), task);
    });
}

void Dispatch::waitForGlobalQueues()
{
    // Blocks the caller until the pool has no queued or running task.
    globalPool().waitForDone();
}
