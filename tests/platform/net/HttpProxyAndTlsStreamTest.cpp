// Exchanges through proxies and over TLS: the whole URL in the request line through an HTTP
// proxy, a CONNECT tunnel for TLS (and a refusal read as the answer), and kept-alive connections
// to a real web server over both.
#include "StreamFixture.h"

#include "support/TestData.h"
#include "support/net/ExternalServer.h"
#include "support/net/ScriptedServer.h"
#include "support/net/TestCertificateAuthority.h"

#include <gtest/gtest.h>

#include <fstream>

using testsupport::ExternalServer;
using testsupport::ScriptedServer;
using testsupport::ServerScript;
using testsupport::TestCertificateAuthority;

namespace {

// Returns 5001, 5002 and so on, one per call. Each scheme in the keep-alive test below therefore
// asks for its own connection id, so a connection opened for one scheme is never offered to the
// other.
std::uint64_t freshId()
{
    static std::uint64_t id = 5000;
    return ++id;
}

// Through an HTTP proxy the request line carries the whole target URL, port and query included.
// Host still names the target as host:port. The proxy's script is keyed by the path, /photos/1.
TEST(HttpProxyAndTlsStreamTest, AnHttpProxyGetsTheWholeURL)
{
    ScriptedServer proxy;
    proxy.enqueue("/photos/1", ServerScript::respond(200, "from the proxy"));
    HttpReadStream::Settings settings =
        request("http://photos.example.invalid:8080/photos/1?size=big");
    settings.proxy = ProxySettings::http("127.0.0.1", proxy.port());
    StreamFixture fixture;
    const StreamOutcome outcome = fixture.exchange(std::move(settings));
    ASSERT_TRUE(outcome.ended());
    EXPECT_EQ(outcome.body, "from the proxy");
    const auto seen = proxy.requests().at(0);
    EXPECT_EQ(seen.requestLine,
              "GET http://photos.example.invalid:8080/photos/1?size=big HTTP/1.1");
    EXPECT_EQ(seen.header("Host"), "photos.example.invalid:8080");
}

TEST(HttpProxyAndTlsStreamTest, TlsGoesThroughAConnectTunnelOrReadsTheRefusal)
{
    // The target speaks TLS with the shared test authority's localhost certificate. Both proxy
    // scripts are keyed by the CONNECT authority "localhost:<port>": the first relays the tunnel,
    // and the second answers 407 with a challenge.
    ScriptedServer target({.tls = &TestCertificateAuthority::shared().localhost()});
    target.enqueue("/secret", ServerScript::respond(200, "tunnelled"));
    ScriptedServer proxy;
    const std::string authority = "localhost:" + std::to_string(target.port());
    proxy.enqueue(authority, ServerScript::relay());
    proxy.enqueue(authority, ServerScript::respond(407, "who are you?",
                                                   {{"Proxy-Authenticate", "Basic realm=\"p\""}}));
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // In the refused case the proxy's 407 must reach the caller as an ended exchange with its own
    // status and body, not as an error.
    for (const Case& c :
         {Case{"relayed", 200, "tunnelled"}, Case{"refused", 407, "who are you?"}}) {
        SCOPED_TRACE(c.name);
        HttpReadStream::Settings settings = request(target.url("/secret"));
        settings.proxy = ProxySettings::http("127.0.0.1", proxy.port());
        StreamFixture fixture;
        const StreamOutcome outcome = fixture.exchange(std::move(settings));
        ASSERT_TRUE(outcome.ended())
            << (outcome.error ? outcome.error->underlying().localizedDescription().toStdString()
                              : "");
        EXPECT_EQ(outcome.head->statusCode, c.status);
        EXPECT_EQ(outcome.body, c.body);
        EXPECT_EQ(proxy.requests().back().requestLine, "CONNECT " + authority + " HTTP/1.1");
    }
    // The target saw only the relayed request, so after the 407 nothing was sent on toward it.
    EXPECT_EQ(target.requests().size(), 1u) << "nothing reaches the target past a refusal";
    // A CONNECT request's Host header is the same host:port authority as in its request line.
    EXPECT_EQ(proxy.requests().back().header("Host"), authority);
}

// A scratch directory holds a.txt, served by lighttpd on a plain port and a TLS port. For each
// scheme, two exchanges with one id must show the first opening a connection and the second
// reusing it.
TEST(HttpProxyAndTlsStreamTest, ARealServerKeepsItsConnectionsAlive)
{
    testsupport::ScratchDir root;
    std::ofstream(root.file("a.txt")) << "alpha";
    const auto server = ExternalServer::lighttpd(
        root.path(), {.tls = &TestCertificateAuthority::shared().localhost()});
    // The test fails rather than skips when lighttpd cannot be started.
    ASSERT_TRUE(server) << "lighttpd did not start";
    for (const std::string scheme : {"http", "https"}) {
        SCOPED_TRACE(scheme);
        const unsigned short port = scheme == "http" ? server->port() : server->tlsPort();
        const std::string url = scheme + "://localhost:" + std::to_string(port) + "/a.txt";
        const std::uint64_t id = freshId();
        StreamFixture fixture;
        const StreamOutcome first = fixture.exchange(request(url, id));
        const StreamOutcome second = fixture.exchange(request(url, id));
        ASSERT_TRUE(first.ended() && second.ended()) << server->log();
        EXPECT_EQ(second.body, "alpha");
        EXPECT_FALSE(first.reused);
        EXPECT_TRUE(second.reused);
    }
}

} // namespace
