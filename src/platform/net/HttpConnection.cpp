// HttpConnection: coroutines on the connection's io_context. Errors come back as values, so that
// each step can say what failed without exceptions crossing the event loop.
#include "platform/net/HttpConnection.h"

#include "platform/net/HttpRequestMessage.h"

#include "platform/net/Socks5Handshake.h"
#include "platform/net/TlsContext.h"

#include <QHostAddress>

#include <boost/asio/connect.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>

#include <openssl/x509v3.h>

#include <sys/socket.h>

#include <limits>

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;

// An unset error_code means success and gives no error; any set code is wrapped as a StreamError.
std::optional<StreamError> failure(const error_code& error)
{
    return error ? std::optional(StreamError::fromErrorCode(error)) : std::nullopt;
}

// A failed certificate check names its reason ("certificate has expired") rather than OpenSSL's
// generic "certificate verify failed".
StreamError handshakeFailure(const error_code& error, SSL* ssl)
{
    // When the certificate check itself passed (X509_V_OK), the handshake failed for another
    // reason, and the asio error is reported unchanged.
    const long verification = SSL_get_verify_result(ssl);
    if (verification == X509_V_OK)
        return StreamError::fromErrorCode(error);
    // OpenSSL's text for the verification code becomes part of the description, while the Error
    // keeps the handshake's own error value.
    const QString reason = QString::fromUtf8(X509_verify_cert_error_string(verification));
    return {StreamError::Category::Tls,
            Error(StreamError::kOpenSslDomain, error.value(),
                  {{Error::localizedDescriptionKey,
                    QStringLiteral("certificate verify failed: ") + reason}})};
}

} // namespace

HttpConnection::HttpConnection(asio::io_context& context, Target target)
    : context_(context), target_(std::move(target)), socket_(context)
{
    // The parser reads no more than the buffer's free room (at least 512 bytes) at a time: without
    // room set aside a large answer would arrive in pieces of half a kilobyte.
    buffer_.reserve(readBufferSize);
}

bool HttpConnection::needsTunnel() const
{
    // Only TLS through an HTTP proxy needs a CONNECT tunnel; plain HTTP through an HTTP proxy is
    // sent on the proxy connection without one.
    return target_.proxy.type == ProxySettings::Type::Http && target_.tls;
}

bool HttpConnection::needsOpening() const
{
    // A socket that is open but not tunnelled, as after a proxy refused the CONNECT and kept the
    // connection alive, still needs opening.
    return !socket_.is_open() || (needsTunnel() && !tunnelled_);
}

asio::awaitable<std::optional<StreamError>> HttpConnection::open(QString tunnelAuthorization)
{
    // Connecting and the SOCKS5 handshake happen once per socket; reopening a kept socket goes
    // straight to the tunnel or TLS step.
    if (!socket_.is_open()) {
        if (auto error = co_await connectSocket())
            co_return error;
        if (target_.proxy.type == ProxySettings::Type::Socks) {
            if (auto error = co_await Socks5Handshake::run(socket_, target_.host, target_.port))
                co_return error;
        }
    }
    if (needsTunnel() && !tunnelled_) {
        if (auto error = co_await openTunnel(tunnelAuthorization))
            co_return error;
        // A refusal is no error: open succeeds with the refusal kept, tunnelled_ stays false and
        // no TLS handshake is made, so needsOpening() stays true and the caller must take the
        // refusal.
        if (proxyRefusal_)
            co_return std::nullopt;
        tunnelled_ = true;
    }
    // The handshake runs once per connection; tls_ is set only by prepareTls().
    if (target_.tls && !tls_)
        co_return co_await handshake();
    co_return std::nullopt;
}

asio::awaitable<std::optional<StreamError>> HttpConnection::connectSocket()
{
    // With any proxy (SOCKS or HTTP), the TCP connection goes to the proxy, and the real target is
    // named later in the handshake or CONNECT.
    const bool direct = target_.proxy.isDirect();
    const QString host = direct ? target_.host : target_.proxy.host;
    const quint16 port = direct ? target_.port : target_.proxy.port;
    error_code error;
    asio::ip::tcp::resolver resolver(context_);
    // Errors land in error instead of being thrown; each later step runs only when the earlier
    // ones succeeded, so error holds the first failure.
    const auto endpoints = co_await resolver.async_resolve(
        host.toStdString(), std::to_string(port), asio::redirect_error(asio::use_awaitable, error));
    if (!error)
        co_await asio::async_connect(socket_, endpoints,
                                     asio::redirect_error(asio::use_awaitable, error));
    if (!error)
        socket_.set_option(asio::ip::tcp::no_delay(true), error);
    co_return failure(error);
}

asio::awaitable<std::optional<StreamError>> HttpConnection::openTunnel(const QString& authorization)
{
    // The CONNECT line and its Host field both name the server in authority form, not the proxy.
    const std::string target =
        HttpRequestMessage::authority(target_.host, target_.port).toStdString();
    std::string request = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
    // The proxy's credentials go on the CONNECT alone, never into the tunnel to the server.
    if (!authorization.isEmpty() && HttpHeaders::isValidValue(authorization))
        request += "Proxy-Authorization: " + authorization.toStdString() + "\r\n";
    request += "\r\n";
    error_code error;
    co_await asio::async_write(socket_, asio::buffer(request),
                               asio::redirect_error(asio::use_awaitable, error));
    // The parser lives on the heap so that, on refusal, it can be kept in proxyRefusal_ after this
    // coroutine ends, with its body still to be read.
    auto parser = std::make_unique<ResponseParser>();
    parser->body_limit(
        std::numeric_limits<std::uint64_t>::max()); // no limit: a none here trips the parser
    // Only the header is read here; any body bytes stay in buffer_ or on the socket for readSome()
    // with the kept parser.
    if (!error)
        co_await http::async_read_header(socket_, buffer_, *parser,
                                         asio::redirect_error(asio::use_awaitable, error));
    if (error)
        co_return failure(error);
    // Any status outside 2xx is a refusal: 407 / 100 is 4, so it is kept; 200 / 100 is 2, so the
    // tunnel is open.
    if (parser->get().result_int() / 100 != 2)
        proxyRefusal_ = std::move(parser);
    co_return std::nullopt;
}

void HttpConnection::prepareTls()
{
    // The TLS stream wraps the socket by reference, so the same socket first carries the plain
    // CONNECT and then TLS.
    tls_.emplace(socket_, TlsContext::shared(target_.validatesCertificate));
    SSL* ssl = tls_->native_handle();
    const QByteArray host = target_.host.toUtf8();
    // A literal IP address parses to a non-null QHostAddress; SNI carries host names only, so an
    // address is never sent there.
    const bool isAddress = !QHostAddress(target_.host).isNull();
    if (!isAddress)
        SSL_set_tlsext_host_name(ssl, host.constData());
    // Without validation no name or address check is set, so any certificate name is accepted.
    if (!target_.validatesCertificate)
        return;
    // The certificate must match the IP address for a literal address and the host name otherwise.
    if (isAddress)
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.constData());
    else
        SSL_set1_host(ssl, host.constData());
}

asio::awaitable<std::optional<StreamError>> HttpConnection::handshake()
{
    prepareTls();
    error_code error;
    co_await tls_->async_handshake(asio::ssl::stream_base::client,
                                   asio::redirect_error(asio::use_awaitable, error));
    if (error)
        co_return handshakeFailure(error, tls_->native_handle());
    co_return std::nullopt;
}

asio::awaitable<error_code> HttpConnection::write(asio::const_buffer bytes)
{
    error_code error;
    // onStream uses the TLS stream once the handshake has begun and the raw socket before it;
    // error is captured by reference, which holds because the operation is awaited here.
    co_await onStream([&](auto& stream) {
        return asio::async_write(stream, bytes, asio::redirect_error(asio::use_awaitable, error));
    });
    co_return error;
}

asio::awaitable<error_code> HttpConnection::readHeader(ResponseParser& parser)
{
    error_code error;
    co_await onStream([&](auto& stream) {
        // buffer_ is shared by every read, so bytes read past one message, such as a refusal's
        // body, are used by the next read.
        return http::async_read_header(stream, buffer_, parser,
                                       asio::redirect_error(asio::use_awaitable, error));
    });
    co_return error;
}

asio::awaitable<error_code> HttpConnection::readSome(ResponseParser& parser)
{
    error_code error;
    co_await onStream([&](auto& stream) {
        return http::async_read_some(stream, buffer_, parser,
                                     asio::redirect_error(asio::use_awaitable, error));
    });
    co_return error;
}

void HttpConnection::close()
{
    // Errors are ignored so that closing a socket already reset or closed by the peer neither
    // throws nor fails.
    error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

bool HttpConnection::looksReusable() const
{
    // Unread bytes in buffer_ or a kept refusal mean the connection is not at a clean boundary, so
    // it cannot take a new request.
    if (!socket_.is_open() || buffer_.size() > 0 || proxyRefusal_)
        return false;
    // SSL_pending counts decrypted bytes waiting inside OpenSSL, which the socket peek below
    // cannot see; native_handle() is not const, hence the cast.
    if (tls_ && SSL_pending(const_cast<HttpConnection*>(this)->tls_->native_handle()) > 0)
        return false;
    char byte;
    // A non-blocking peek returns 0 when the peer has closed and 1 when it sent data unasked; only
    // "would block" means the connection is open and silent.
    const ssize_t peeked = ::recv(const_cast<asio::ip::tcp::socket&>(socket_).native_handle(),
                                  &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}
