// Requests against real server programs started by the tests: a web server over HTTP and HTTPS,
// an HTTP proxy (named by the request or by the environment) and a SOCKS proxy.
#include "RequestTestSupport.h"

#include "support/TestData.h"
#include "support/net/ExternalServer.h"
#include "support/net/ScriptedServer.h"
#include "support/net/TestCertificateAuthority.h"

#include <QFile>

#include <fstream>

using testsupport::ExternalServer;
using testsupport::ScriptedServer;
using testsupport::ServerScript;
using testsupport::TestCertificateAuthority;

namespace {

class QNHTTPRequestRealPeersTest : public RequestTest {};

std::string local(const char* scheme, unsigned short port, const char* path)
{
    return std::string(scheme) + "://localhost:" + std::to_string(port) + path;
}

TEST_F(QNHTTPRequestRealPeersTest, AFileFromAWebServerOverHttpAndHttpsOnOneConnectionEach)
{
    testsupport::ScratchDir root;
    std::ofstream(root.file("hello.txt")) << "hello from a real server";
    const auto server = ExternalServer::lighttpd(root.path(), &TestCertificateAuthority::shared().localhost());
    ASSERT_TRUE(server) << "lighttpd did not start";
    for (const std::string& url : {local("http", server->port(), "/hello.txt"), local("https", server->tlsPort(), "/hello.txt")}) {
        SCOPED_TRACE(url);
        std::vector<std::uint64_t> connections;
        for (int i = 0; i < 2; ++i) {
            RecordingDelegate delegate;
            auto request = QNHTTPRequest::requestWithURL(urlOf(url));
            run(request, delegate);
            ASSERT_EQ(delegate.count("finished"), 1) << server->log();
            EXPECT_EQ(request->responseStatusCode(), 200);
            EXPECT_EQ(request->responseString(), "hello from a real server");
            connections.push_back(request->connectionID());
        }
        EXPECT_EQ(connections[0], connections[1]);
    }
}

TEST_F(QNHTTPRequestRealPeersTest, AFiftyMegabytePhotoGoesOverHttpsThroughAnHttpProxy)
{
    testsupport::ScratchDir folder;
    const QString photo = QString::fromStdString(folder.file("photo.jpg").string());
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(50 << 20, 'j'));
    file.close();
    const auto proxy = ExternalServer::tinyproxy();
    ASSERT_TRUE(proxy) << "tinyproxy did not start";
    ScriptedServer server({.tls = &TestCertificateAuthority::shared().localhost()});
    server.enqueue("/photos", ServerScript::respond(200, "{\"stored\":true}"));

    RecordingDelegate delegate;
    auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/photos")));
    request->setProxyHost("127.0.0.1");
    request->setProxyPort(proxy->port());
    request->setShouldStreamPostDataFromDisk(true);
    request->appendPostDataFromFile(photo);
    run(request, delegate);
    ASSERT_EQ(delegate.count("finished"), 1) << proxy->log();
    EXPECT_TRUE(delegate.allOnMainThread);
    EXPECT_EQ(request->responseString(), "{\"stored\":true}");
    EXPECT_EQ(server.requests().at(0).body.size(), 50u << 20);
}

TEST_F(QNHTTPRequestRealPeersTest, TheEnvironmentsProxyIsUsedExceptForHostsItExempts)
{
    const auto proxy = ExternalServer::tinyproxy();
    ASSERT_TRUE(proxy) << "tinyproxy did not start";
    ScriptedServer server;
    server.on("/where", [](const auto&) { return ServerScript::respond(200, "here"); });
    ::setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy->port())).c_str(), 1);
    ::setenv("no_proxy", "localhost,.example.org", 1);
    struct Case {
        const char* host;
        bool throughProxy;
    };
    for (const Case& c : {Case{"127.0.0.1", true}, Case{"localhost", false}}) {
        SCOPED_TRACE(c.host);
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(
            urlOf("http://" + std::string(c.host) + ":" + std::to_string(server.port()) + "/where"));
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        EXPECT_EQ(server.requests().back().hasHeader("Via"), c.throughProxy);
        EXPECT_EQ(request->proxyHost().isEmpty(), !c.throughProxy);
    }
    ::unsetenv("http_proxy");
    ::unsetenv("no_proxy");
}

TEST_F(QNHTTPRequestRealPeersTest, ASocksProxyCarriesPlainAndSecureRequests)
{
    const auto socks = ExternalServer::microsocks();
    ASSERT_TRUE(socks) << "microsocks did not start";
    ScriptedServer plain;
    ScriptedServer secure({.tls = &TestCertificateAuthority::shared().localhost()});
    for (ScriptedServer* server : {&plain, &secure}) {
        server->enqueue("/s", ServerScript::respond(200, "via socks"));
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server->url("/s")));
        request->setProxyHost("127.0.0.1");
        request->setProxyPort(socks->port());
        request->setProxyType(QNHTTPRequest::proxyTypeSOCKS);
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1) << socks->log();
        EXPECT_EQ(request->responseString(), "via socks");
        EXPECT_EQ(server->requests().at(0).requestLine, "GET /s HTTP/1.1");
    }
}

} // namespace
