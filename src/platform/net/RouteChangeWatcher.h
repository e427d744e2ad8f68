#pragma once
// Hears the kernel change links, IPv4 addresses and IPv4 routes: a netlink socket subscribed to
// those groups, read from the event loop of the thread that made the watcher. Each time the
// socket wakes it takes every waiting message, then calls changed once. Destroy it on that thread.
#include "platform/net/NetlinkSocket.h"

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

class RouteChangeWatcher {
public:
    // Nothing when this thread has no event loop or the kernel refuses the socket.
    static std::unique_ptr<RouteChangeWatcher> start(std::function<void()> changed);
    ~RouteChangeWatcher();
    RouteChangeWatcher(const RouteChangeWatcher&) = delete;
    RouteChangeWatcher& operator=(const RouteChangeWatcher&) = delete;

    // An object living on the watching thread; work queued to it runs there, and is dropped
    // when the watcher goes away first.
    QObject* context() const;

private:
    RouteChangeWatcher(NetlinkSocket socket, std::function<void()> changed);
    void readChanges();

    NetlinkSocket socket_;
    std::function<void()> changed_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
