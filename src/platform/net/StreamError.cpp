// StreamError: socket errors keep their errno value; OpenSSL errors their packed code with the
// library's text (a failed certificate check says why); resolver errors their getaddrinfo code.
#include "platform/net/StreamError.h"

#include <boost/asio/error.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/beast/http/error.hpp>

#include <cerrno>

namespace {

Error withDescription(const QString& domain, long code, const std::string& message)
{
    // The library's message becomes the localized description.
    return Error(domain, code, {{Error::localizedDescriptionKey, QString::fromStdString(message)}});
}

bool isLostConnection(int value)
{
    // errno values meaning the peer closed or reset the connection; they make the error Lost.
    return value == EPIPE || value == ENOTCONN || value == ECONNRESET || value == ECONNABORTED;
}

} // namespace

StreamError StreamError::fromErrorCode(const boost::system::error_code& code)
{
    const auto& category = code.category();
    // Checked by category first, so TLS and resolver failures keep their own domains whatever
    // their numeric value.
    if (category == boost::asio::error::get_ssl_category() ||
        category == boost::asio::ssl::error::get_stream_category())
        return {Category::Tls, withDescription(kOpenSslDomain, code.value(), code.message())};
    if (category == boost::asio::error::get_netdb_category() ||
        category == boost::asio::error::get_addrinfo_category())
        return {Category::Other,
                withDescription(kHostResolutionDomain, code.value(), code.message())};
    // Tested before the HTTP category below, which partial_message also belongs to and would
    // otherwise report as MalformedResponse.
    if (code == boost::beast::http::error::partial_message || code == boost::asio::error::eof)
        return protocol(ResponseCutShort,
                        QStringLiteral("The connection closed in the middle of the response"));
    // Any other Beast HTTP error; the category is taken from a sample code.
    if (category ==
        boost::beast::http::make_error_code(boost::beast::http::error::bad_version).category())
        return protocol(MalformedResponse, QString::fromStdString(code.message()));
    // Everything else keeps its raw value in the POSIX domain; the Lost category depends on that
    // value alone.
    const Category kind = isLostConnection(code.value()) ? Category::Lost : Category::Other;
    return {kind, withDescription(Error::posixDomain, code.value(), code.message())};
}

StreamError StreamError::protocol(ProtocolCode code, const QString& description, Category category)
{
    return {category,
            Error(kHttpStreamDomain, code, {{Error::localizedDescriptionKey, description}})};
}
