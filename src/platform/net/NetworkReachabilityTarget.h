#pragma once
// The system's reachability object for one target: its flags, read when asked, and a watch that
// calls back on the thread that started it each time they change. The watch rests on the
// kernel's change messages; a subclass says how to read the flags, and may read them again later
// (after a name lookup) through recheckLater().
#include "platform/net/NetworkReachabilityFlags.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;
class RouteChangeWatcher;

class NetworkReachabilityTarget {
public:
    using ChangeCallback = std::function<void(NetworkReachabilityFlags)>;

    NetworkReachabilityTarget();
    virtual ~NetworkReachabilityTarget();
    NetworkReachabilityTarget(const NetworkReachabilityTarget&) = delete;
    NetworkReachabilityTarget& operator=(const NetworkReachabilityTarget&) = delete;

    // The current flags; nothing when they cannot be read. Safe from any thread.
    virtual std::optional<NetworkReachabilityFlags> flags() const = 0;

    // Calls changed from this thread's event loop whenever the flags differ from the last ones
    // seen (those of now, to begin with). Starting again replaces the watch. False when this
    // thread has no event loop or the kernel's changes cannot be heard.
    bool startWatching(ChangeCallback changed);
    // On the thread that started the watch.
    void stopWatching();
    bool isWatching() const;

protected:
    // The kernel changed something; by default the flags are read again at once.
    virtual void networkChanged();
    // From any thread: reads the flags again on the watching thread, if still watching.
    void recheckLater();
    // On the watching thread: calls back when flags differ from the last ones seen. The callback
    // may destroy this object, so callers touch nothing after it.
    void report(NetworkReachabilityFlags flags);

private:
    void recheck();

    mutable std::mutex watchMutex_; // guards watcher_ against recheckLater from other threads
    std::unique_ptr<RouteChangeWatcher> watcher_;
    QThread* watchingThread_ = nullptr;
    ChangeCallback changed_;
    NetworkReachabilityFlags lastFlags_ = 0;
};
