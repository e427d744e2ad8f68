#pragma once
// One TCP connection to a web server, plain or TLS, direct or through a proxy. Opening resolves the
// name, connects, passes the proxy (the SOCKS5 handshake, or for TLS an HTTP CONNECT tunnel) and
// makes the TLS handshake, sending the server's name (SNI) and checking the certificate against
// that name or address. A proxy that refuses a CONNECT (407 asking for credentials, say) answers
// with a response of its own: it is kept, read up to its body, for the stream to report as the
// answer to the request. Such a connection, kept alive, is not yet a tunnel: opening it again
// sends a new CONNECT (with the proxy's credentials, which NTLM needs on the same connection).
//
// A connection lives on one io_context and is used from that context's thread only.
#include "platform/net/ProxySettings.h"
#include "platform/net/StreamError.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/buffer_body.hpp>
#include <boost/beast/http/parser.hpp>

#include <memory>
#include <optional>

class HttpConnection {
public:
    using ResponseParser = boost::beast::http::response_parser<boost::beast::http::buffer_body>;

    // What a connection is for: only a request for the same target may share it.
    struct Target {
        QString host;
        quint16 port = 0;
        bool tls = false;
        bool validatesCertificate = true;
        ProxySettings proxy;
        bool operator==(const Target& other) const = default;
    };

    HttpConnection(boost::asio::io_context& context, Target target);
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Makes the connection ready for a request, taking only the steps still missing; the reason
    // when it cannot be. tunnelAuthorization is the Proxy-Authorization value for a CONNECT.
    boost::asio::awaitable<std::optional<StreamError>> open(QString tunnelAuthorization = {});
    // True until open() has made the connection ready (again, after a refused tunnel).
    bool needsOpening() const;
    // The response of a proxy that refused the tunnel, if it did (taken once).
    std::unique_ptr<ResponseParser> takeProxyRefusal() { return std::move(proxyRefusal_); }

    boost::asio::awaitable<boost::system::error_code> write(boost::asio::const_buffer bytes);
    boost::asio::awaitable<boost::system::error_code> readHeader(ResponseParser& parser);
    boost::asio::awaitable<boost::system::error_code> readSome(ResponseParser& parser);

    void close();
    // True when the idle connection is still open with nothing unread: the server has not closed
    // it or sent anything unasked.
    bool looksReusable() const;

    const Target& target() const { return target_; }
    boost::asio::io_context& context() const { return context_; }
    // How many exchanges have begun on this connection.
    int useCount() const { return useCount_; }
    void countUse() { ++useCount_; }

private:
    boost::asio::awaitable<std::optional<StreamError>> connectSocket();
    boost::asio::awaitable<std::optional<StreamError>> openTunnel(const QString& authorization);
    bool needsTunnel() const;
    boost::asio::awaitable<std::optional<StreamError>> handshake();
    void prepareTls();

    template <class Operation> auto onStream(Operation&& operation)
    {
        return tls_ ? operation(*tls_) : operation(socket_);
    }

    // Bytes read from the connection at once.
    static constexpr std::size_t readBufferSize = 64 * 1024;

    boost::asio::io_context& context_;
    Target target_;
    boost::asio::ip::tcp::socket socket_;
    std::optional<boost::asio::ssl::stream<boost::asio::ip::tcp::socket&>> tls_;
    boost::beast::flat_buffer buffer_;
    std::unique_ptr<ResponseParser> proxyRefusal_;
    bool tunnelled_ = false;
    int useCount_ = 0;
};
