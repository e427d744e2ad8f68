#pragma once
// The TLS settings every client connection starts from: one context that checks the server's
// certificate against the system's trust store (or the file named by SSL_CERT_FILE, as OpenSSL
// reads it), and one that does not check it at all, for requests that ask for that.
#include <boost/asio/ssl/context.hpp>

class TlsContext {
public:
    TlsContext() = delete;
    // Made on first use and kept for the life of the process.
    static boost::asio::ssl::context& shared(bool validatesCertificate);
};
