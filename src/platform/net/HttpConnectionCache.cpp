// HttpConnectionCache: a map under a mutex; closing happens outside the lock.
#include "platform/net/HttpConnectionCache.h"

#include <boost/asio/dispatch.hpp>

#include <vector>

// The cache is allocated once and leaked on purpose, so no exit-time destructor runs while the
// network thread may still be using it.
HttpConnectionCache& HttpConnectionCache::shared()
{
    // Never destroyed: the network thread may still use it while the process exits.
    static auto* cache = new HttpConnectionCache;
    return *cache;
}

void HttpConnectionCache::closeOnItsThread(std::shared_ptr<HttpConnection> connection)
{
    if (!connection)
        return;
    auto& context = connection->context();
    // dispatch runs the close at once when already on the context's thread and queues it
    // otherwise; the lambda's shared_ptr keeps the connection alive until it is closed.
    boost::asio::dispatch(context, [connection = std::move(connection)] { connection->close(); });
}

void HttpConnectionCache::keep(std::uint64_t id, std::shared_ptr<HttpConnection> connection)
{
    std::shared_ptr<HttpConnection> previous;
    {
        std::lock_guard lock(mutex_);
        // operator[] inserts null for a new id, so previous is null unless a connection was filed
        // there, and closeOnItsThread ignores null.
        previous = std::exchange(idle_[id], std::move(connection));
    }
    closeOnItsThread(std::move(previous));
}

std::shared_ptr<HttpConnection> HttpConnectionCache::take(std::uint64_t id,
                                                          const HttpConnection::Target& target,
                                                          const boost::asio::io_context& context)
{
    std::shared_ptr<HttpConnection> connection;
    {
        std::lock_guard lock(mutex_);
        auto it = idle_.find(id);
        if (it == idle_.end())
            return nullptr;
        // The entry is removed before the checks, so a connection is handed out at most once and
        // an unusable one leaves the cache.
        connection = std::move(it->second);
        idle_.erase(it);
    }
    // looksReusable() reads the socket, which is why take() must run on the context's own thread.
    if (&connection->context() == &context && connection->target() == target &&
        connection->looksReusable())
        return connection;
    closeOnItsThread(std::move(connection));
    return nullptr;
}

void HttpConnectionCache::close(std::uint64_t id)
{
    std::shared_ptr<HttpConnection> connection;
    {
        std::lock_guard lock(mutex_);
        auto it = idle_.find(id);
        if (it == idle_.end())
            return;
        connection = std::move(it->second);
        idle_.erase(it);
    }
    closeOnItsThread(std::move(connection));
}

void HttpConnectionCache::closeAll(const boost::asio::io_context* context)
{
    std::vector<std::shared_ptr<HttpConnection>> closing;
    {
        std::lock_guard lock(mutex_);
        for (auto it = idle_.begin(); it != idle_.end();) {
            // A null context matches every connection.
            if (context && &it->second->context() != context) {
                ++it;
                continue;
            }
            closing.push_back(std::move(it->second));
            it = idle_.erase(it);
        }
    }
    for (auto& connection : closing)
        closeOnItsThread(std::move(connection));
}

std::size_t HttpConnectionCache::size() const
{
    std::lock_guard lock(mutex_);
    return idle_.size();
}
