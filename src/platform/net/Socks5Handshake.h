#pragma once
// The client side of a SOCKS5 proxy handshake without authentication: the greeting, then a
// CONNECT to the target by name (the proxy resolves it) or by address.
#include "platform/net/StreamError.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <optional>

class Socks5Handshake {
public:
    Socks5Handshake() = delete;
    // Runs the handshake on a socket connected to the proxy; an error when the proxy refuses.
    static boost::asio::awaitable<std::optional<StreamError>>
    run(boost::asio::ip::tcp::socket& socket, const QString& host, quint16 port);
    // The CONNECT request for host and port.
    static std::vector<unsigned char> connectRequest(const QString& host, quint16 port);
};
