#pragma once
// Idle kept-alive connections, each filed under the connection id its owner gave it. A stream
// with that id takes the connection back for its next exchange, so two requests to the same place
// share one TCP or TLS connection. A connection is handed out only for the same target on the same
// io_context, and only while it still looks alive. Thread-safe; connections are closed on their
// own context's thread.
#include "platform/net/HttpConnection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

class HttpConnectionCache {
public:
    static HttpConnectionCache& shared();

    // Files an idle connection under id, closing one filed there before.
    void keep(std::uint64_t id, std::shared_ptr<HttpConnection> connection);
    // The connection filed under id when it serves target on context and looks alive; null
    // otherwise (an unusable one is closed). Called on context's thread.
    std::shared_ptr<HttpConnection> take(std::uint64_t id, const HttpConnection::Target& target,
                                         const boost::asio::io_context& context);
    void close(std::uint64_t id);
    // Closes every idle connection, or those of one context.
    void closeAll(const boost::asio::io_context* context = nullptr);
    std::size_t size() const;

    // Closes a connection on its own context's thread.
    static void closeOnItsThread(std::shared_ptr<HttpConnection> connection);

private:
    mutable std::mutex mutex_;
    std::map<std::uint64_t, std::shared_ptr<HttpConnection>> idle_;
};
