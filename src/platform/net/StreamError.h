#pragma once
// Why an HTTP stream failed. The category is what the request layer acts on: a connection that
// was lost (the peer closed or reset it, which a kept-alive connection does when it times out), a
// TLS failure (handshake, certificate), or anything else. The underlying error keeps the system's
// own domain and code: an errno value, an OpenSSL error, a name-resolution failure, or one of
// this layer's own protocol errors.
#include "platform/foundation/Error.h"

#include <boost/system/error_code.hpp>

class StreamError {
public:
    enum class Category { Lost, Tls, Other };

    static inline const QString kOpenSslDomain = QStringLiteral("OpenSSLErrorDomain");
    static inline const QString kHostResolutionDomain = QStringLiteral("HostResolutionErrorDomain");
    static inline const QString kHttpStreamDomain = QStringLiteral("HTTPStreamErrorDomain");

    // Codes of this layer's own errors.
    enum ProtocolCode {
        ClosedBeforeAnswering = 1, // the peer closed before sending any status byte
        MalformedResponse = 2,
        BodyUnreadable = 3, // the request body could not be read
        ProxyRefused = 4,   // a SOCKS proxy refused or broke the handshake
        ResponseCutShort = 5,
    };

    StreamError(Category category, Error underlying)
        : category_(category), underlying_(std::move(underlying))
    {
    }

    // The error of a failed socket, TLS or parser operation.
    static StreamError fromErrorCode(const boost::system::error_code& code);
    // An error of this layer's own.
    static StreamError protocol(ProtocolCode code, const QString& description,
                                Category category = Category::Other);

    Category category() const { return category_; }
    const Error& underlying() const { return underlying_; }

private:
    Category category_;
    Error underlying_;
};
