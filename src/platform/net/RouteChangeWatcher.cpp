// RouteChangeWatcher: the callback may destroy the watcher (its owner stops watching from a
// notification), so it is called last, from a copy, and the notifier copes with being deleted
// inside its own signal.
#include "platform/net/RouteChangeWatcher.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QThread>

#include <linux/rtnetlink.h>

namespace {

constexpr std::uint32_t kWatchedGroups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE;

} // namespace

std::unique_ptr<RouteChangeWatcher> RouteChangeWatcher::start(std::function<void()> changed)
{
    if (!QAbstractEventDispatcher::instance(QThread::currentThread()))
        return nullptr;
    auto socket = NetlinkSocket::open(kWatchedGroups);
    if (!socket)
        return nullptr;
    return std::unique_ptr<RouteChangeWatcher>(
        new RouteChangeWatcher(std::move(*socket), std::move(changed)));
}

RouteChangeWatcher::RouteChangeWatcher(NetlinkSocket socket, std::function<void()> changed)
    : socket_(std::move(socket)), changed_(std::move(changed)),
      notifier_(std::make_unique<QSocketNotifier>(socket_.descriptor(), QSocketNotifier::Read))
{
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { readChanges(); });
}

RouteChangeWatcher::~RouteChangeWatcher() = default;

QObject* RouteChangeWatcher::context() const
{
    return notifier_.get();
}

void RouteChangeWatcher::readChanges()
{
    if (!socket_.drain())
        return;
    const auto changed = changed_;
    changed();
}
