// NetworkReachabilityTarget: a recheck asked from another thread is queued to the watcher's own
// object, so it is dropped with the watcher when the watch stops first.
#include "platform/net/NetworkReachabilityTarget.h"

#include "platform/net/RouteChangeWatcher.h"

#include <QThread>

// The destructor ends any watch, so the watcher's callback, which holds this, cannot outlive the
// object. Because stopWatching asserts the thread, an object that is still watching must be
// destroyed on the thread that started the watch.
NetworkReachabilityTarget::NetworkReachabilityTarget() = default;

NetworkReachabilityTarget::~NetworkReachabilityTarget()
{
    stopWatching();
}

bool NetworkReachabilityTarget::startWatching(ChangeCallback changed)
{
    // The old watch is stopped before the new one is made, so a failed start still leaves no watch
    // running.
    stopWatching();
    auto watcher = RouteChangeWatcher::start([this] { networkChanged(); });
    if (!watcher)
        return false;
    // Flags that cannot be read count as 0. Example: flags are Reachable|IsDirect (3) now and read
    // 1 later, so the callback gets 1.
    const NetworkReachabilityFlags now = flags().value_or(0);
    std::lock_guard lock(watchMutex_);
    changed_ = std::move(changed);
    lastFlags_ = now;
    watchingThread_ = QThread::currentThread();
    watcher_ = std::move(watcher);
    return true;
}

void NetworkReachabilityTarget::stopWatching()
{
    std::lock_guard lock(watchMutex_);
    if (!watcher_)
        return;
    Q_ASSERT_X(QThread::currentThread() == watchingThread_,
               "NetworkReachabilityTarget::stopWatching",
               "a watch stops on the thread that started it");
    watcher_.reset();
    changed_ = nullptr;
    watchingThread_ = nullptr;
}

bool NetworkReachabilityTarget::isWatching() const
{
    std::lock_guard lock(watchMutex_);
    return watcher_ != nullptr;
}

void NetworkReachabilityTarget::networkChanged()
{
    recheck();
}

void NetworkReachabilityTarget::recheckLater()
{
    std::lock_guard lock(watchMutex_);
    if (watcher_)
        QMetaObject::invokeMethod(
            watcher_->context(), [this] { recheck(); }, Qt::QueuedConnection);
}

void NetworkReachabilityTarget::report(NetworkReachabilityFlags flags)
{
    // This also returns while changed_ is still empty, so a change heard before startWatching
    // stores its callback is dropped.
    if (!changed_ || flags == lastFlags_)
        return;
    lastFlags_ = flags;
    // The callback is copied before the call because it may destroy this object, and changed_ with
    // it.
    const auto changed = changed_;
    changed(flags);
}

void NetworkReachabilityTarget::recheck()
{
    // When the flags cannot be read they are reported as 0, the same as unreachable.
    report(flags().value_or(0));
}
