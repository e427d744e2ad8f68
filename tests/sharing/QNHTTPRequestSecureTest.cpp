// HTTPS: a certificate of the test authority is trusted through the ordinary trust store, others
// fail with an SSL problem unless the request asked not to check, and a connection made without
// checking never serves a request that checks.
#include "RequestTestSupport.h"

#include "support/net/ScriptedServer.h"
#include "support/net/TestCertificateAuthority.h"

using testsupport::ScriptedServer;
using testsupport::ServerScript;
using testsupport::TestCertificateAuthority;

namespace {

class QNHTTPRequestSecureTest : public RequestTest {};

TEST_F(QNHTTPRequestSecureTest, CertificatesAreCheckedUnlessTheRequestSaysNot)
{
    const auto& authority = TestCertificateAuthority::shared();
    // The description every failing case must give, whatever the certificate's problem.
    const QString sslProblem = "A connection failure occurred: SSL problem (possibly a "
                               "bad/expired/self-signed certificate)";
    struct Case {
        const char* name;
        const TestCertificateAuthority::Identity* identity;
        const char* host;
        bool validates;
        bool succeeds;
    };
    const std::vector<Case> cases{
        {"signed by the authority, by name", &authority.localhost(), "localhost", true, true},
        {"signed by the authority, by address", &authority.localhost(), "127.0.0.1", true, true},
        {"self-signed", &authority.selfSigned(), "localhost", true, false},
        {"self-signed, not checked", &authority.selfSigned(), "localhost", false, true},
        {"expired", &authority.expired(), "localhost", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server({.tls = c.identity});
        server.enqueue("/secure", ServerScript::respond(200, "private"));
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(
            "https://" + std::string(c.host) + ":" + std::to_string(server.port()) + "/secure"));
        request->setValidatesSecureCertificate(c.validates);
        run(request, delegate);
        if (c.succeeds) {
            // The streamed message shows the failure description, when there is one, if the
            // request did not finish.
            ASSERT_EQ(delegate.count("finished"), 1)
                << (delegate.failures.empty()
                        ? ""
                        : delegate.failures[0].localizedDescription().toStdString());
            EXPECT_EQ(request->responseString(), "private");
        } else {
            ASSERT_EQ(delegate.failures.size(), 1u);
            // A certificate failure uses code 1, with an underlying error from the OpenSSL domain.
            EXPECT_EQ(delegate.failures[0].code(), 1);
            EXPECT_EQ(delegate.failures[0].localizedDescription(), sslProblem);
            const Error underlying =
                delegate.failures[0].userInfo().value(Error::underlyingErrorKey).value<Error>();
            EXPECT_EQ(underlying.domain(), "OpenSSLErrorDomain");
        }
    }
}

TEST_F(QNHTTPRequestSecureTest, ACheckingRequestNeverSharesAnUncheckedConnection)
{
    // The server presents the authority's localhost identity, so checked and unchecked requests
    // both succeed against it.
    ScriptedServer server({.tls = &TestCertificateAuthority::shared().localhost()});
    server.on("/secure", [](const auto&) { return ServerScript::respond(200, "ok"); });
    std::vector<std::uint64_t> connections;
    // One unchecked request, then two checked ones on the same server.
    for (const bool validates : {false, true, true}) {
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/secure")));
        request->setValidatesSecureCertificate(validates);
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        connections.push_back(request->connectionID());
    }
    // The first checked request cannot use the unchecked connection and opens a second one, which
    // the next checked request reuses.
    EXPECT_NE(connections[0], connections[1]);
    EXPECT_EQ(connections[1], connections[2]) << "two checking requests share one";
    EXPECT_EQ(server.connectionCount(), 2);
}

} // namespace
