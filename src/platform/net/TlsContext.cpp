// TlsContext: TLS 1.2 and later; the name or address of the server is checked per connection.
#include "platform/net/TlsContext.h"

#include <openssl/ssl.h>

namespace {

boost::asio::ssl::context makeContext(bool validatesCertificate)
{
    boost::asio::ssl::context context(boost::asio::ssl::context::tls_client);
    // Refuses any protocol version below TLS 1.2 in the handshake.
    SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
    if (validatesCertificate) {
        SSL_CTX_set_default_verify_paths(context.native_handle());
        context.set_verify_mode(boost::asio::ssl::verify_peer);
    } else {
        // With verify_none the handshake succeeds whatever certificate the server presents.
        context.set_verify_mode(boost::asio::ssl::verify_none);
    }
    return context;
}

} // namespace

boost::asio::ssl::context& TlsContext::shared(bool validatesCertificate)
{
    // Function-local statics are built once, thread-safely, on the first call; both are built
    // then, whichever flag was asked for.
    static boost::asio::ssl::context checking = makeContext(true);
    static boost::asio::ssl::context trusting = makeContext(false);
    return validatesCertificate ? checking : trusting;
}
