// Socks5Handshake: RFC 1928, method "no authentication" only. A reply's bound address is read
// and dropped; nothing after the reply belongs to the handshake.
#include "platform/net/Socks5Handshake.h"

#include <QHostAddress>

#include <boost/asio/read.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>

#include <array>

namespace {

namespace asio = boost::asio;

constexpr unsigned char kVersion = 5;
constexpr unsigned char kNoAuthentication = 0;
constexpr unsigned char kConnectCommand = 1;
constexpr unsigned char kIpv4Address = 1, kDomainName = 3, kIpv6Address = 4;

// Failures the proxy itself reports get the ProxyRefused code, in category Other.
StreamError refused(const QString& why)
{
    return StreamError::protocol(StreamError::ProxyRefused, QStringLiteral("SOCKS proxy: ") + why);
}

// Bytes of the bound address and port that follow a reply of the given address type.
std::size_t boundAddressLength(unsigned char type, unsigned char firstByte)
{
    switch (type) {
    case kIpv4Address:
        return 4 + 2;
    case kIpv6Address:
        return 16 + 2;
    default:
        // For a domain name the first byte is its length, and the name and port follow it: a
        // length of 11 gives 13 bytes.
        return std::size_t(firstByte) + 2;
    }
}

} // namespace

std::vector<unsigned char> Socks5Handshake::connectRequest(const QString& host, quint16 port)
{
    std::vector<unsigned char> request{kVersion, kConnectCommand, 0};
    const QHostAddress address(host);
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        request.push_back(kIpv4Address);
        const quint32 value = address.toIPv4Address();
        for (int shift : {24, 16, 8, 0})
            request.push_back((unsigned char)(value >> shift));
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        request.push_back(kIpv6Address);
        const Q_IPV6ADDR value = address.toIPv6Address();
        request.insert(request.end(), value.c, value.c + 16);
    } else {
        // The length travels in one byte, so the name is cut to 255 bytes.
        const QByteArray name = host.toUtf8().left(255);
        request.push_back(kDomainName);
        request.push_back((unsigned char)name.size());
        request.insert(request.end(), name.begin(), name.end());
    }
    // Port high byte first: 443 becomes 01 BB.
    request.push_back((unsigned char)(port >> 8));
    request.push_back((unsigned char)(port & 0xff));
    return request;
}

asio::awaitable<std::optional<StreamError>> Socks5Handshake::run(asio::ip::tcp::socket& socket,
                                                                 const QString& host, quint16 port)
{
    // redirect_error stores failures in error instead of throwing, and each read is skipped once
    // the write before it has failed.
    boost::system::error_code error;
    // Gives nothing when error is clear, which is also the success result at the end.
    const auto failed = [&] {
        return error ? std::optional(StreamError::fromErrorCode(error)) : std::nullopt;
    };
    // Version, one method offered, and that method.
    const std::array<unsigned char, 3> greeting{kVersion, 1, kNoAuthentication};
    co_await asio::async_write(socket, asio::buffer(greeting),
                               asio::redirect_error(asio::use_awaitable, error));
    std::array<unsigned char, 2> choice{};
    if (!error)
        co_await asio::async_read(socket, asio::buffer(choice),
                                  asio::redirect_error(asio::use_awaitable, error));
    if (error)
        co_return failed();
    // The proxy must echo version 5 and pick the one method offered; any other choice ends the
    // handshake.
    if (choice[0] != kVersion || choice[1] != kNoAuthentication)
        co_return refused(QStringLiteral("no acceptable authentication method"));

    const std::vector<unsigned char> request = connectRequest(host, port);
    co_await asio::async_write(socket, asio::buffer(request),
                               asio::redirect_error(asio::use_awaitable, error));
    // Five bytes: version, reply code, reserved, address type and the first byte of the bound
    // address, so a domain name's length arrives with the header.
    std::array<unsigned char, 5> reply{};
    if (!error)
        co_await asio::async_read(socket, asio::buffer(reply),
                                  asio::redirect_error(asio::use_awaitable, error));
    if (error)
        co_return failed();
    // Reply code 0 is success; any other code is quoted in the error.
    if (reply[0] != kVersion || reply[1] != 0)
        co_return refused(QStringLiteral("connection refused with code %1").arg(reply[1]));
    // Four bytes of the reply header came with the first of the address; read the rest.
    std::vector<unsigned char> rest(boundAddressLength(reply[3], reply[4]) -
                                    (reply[3] == kDomainName ? 0 : 1));
    // All of the bound address and port is consumed so the socket is left at the first byte after
    // the reply; an IPv4 reply leaves 5 bytes to read, as one came with the header.
    co_await asio::async_read(socket, asio::buffer(rest),
                              asio::redirect_error(asio::use_awaitable, error));
    co_return failed();
}
