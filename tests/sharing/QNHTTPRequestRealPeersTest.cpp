// Requests against real server programs started by the tests: a web server over HTTP and HTTPS
// (also asking for Basic and Digest credentials), an HTTP proxy (named by the request or by the
// environment, also asking for credentials) and a SOCKS proxy.
#include "RequestTestSupport.h"

#include "platform/foundation/MemorySecretStore.h"
#include "sharing/http/QNHTTPRequestError.h"
#include "support/TestData.h"
#include "support/net/ExternalServer.h"
#include "support/net/ScriptedServer.h"
#include "support/net/TestCertificateAuthority.h"

#include <QCryptographicHash>
#include <QFile>

#include <fstream>

using testsupport::ExternalServer;
using testsupport::ScriptedServer;
using testsupport::ServerScript;
using testsupport::TestCertificateAuthority;

namespace {

// Each test gets its own in-memory secret store, which is cleared afterwards.
class QNHTTPRequestRealPeersTest : public RequestTest {
protected:
    void SetUp() override
    {
        RequestTest::SetUp();
        // Saved proxy credentials are looked up on a 407: from memory here, not the desktop's
        // keyring.
        SecretStore::setShared(std::make_unique<MemorySecretStore>());
    }
    void TearDown() override { SecretStore::setShared(nullptr); }
};

// A line of an htdigest file: user, realm and the hash of "user:realm:password".
std::string htdigestLine(const std::string& user, const std::string& realm,
                         const std::string& password, QCryptographicHash::Algorithm algorithm)
{
    // The hex digest of "user:realm:password". The MD5 and SHA-256 lines differ only in this
    // field.
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray::fromStdString(user + ":" + realm + ":" + password), algorithm);
    return user + ":" + realm + ":" + hash.toHex().toStdString() + "\n";
}

std::string local(const char* scheme, unsigned short port, const char* path)
{
    return std::string(scheme) + "://localhost:" + std::to_string(port) + path;
}

TEST_F(QNHTTPRequestRealPeersTest, AFileFromAWebServerOverHttpAndHttpsOnOneConnectionEach)
{
    testsupport::ScratchDir root;
    std::ofstream(root.file("hello.txt")) << "hello from a real server";
    const auto server = ExternalServer::lighttpd(
        root.path(), {.tls = &TestCertificateAuthority::shared().localhost()});
    ASSERT_TRUE(server) << "lighttpd did not start";
    // The same file over the plain and TLS ports of one lighttpd.
    for (const std::string& url : {local("http", server->port(), "/hello.txt"),
                                   local("https", server->tlsPort(), "/hello.txt")}) {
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
        // Two requests in a row share one kept-alive connection, over HTTP and HTTPS alike.
        EXPECT_EQ(connections[0], connections[1]);
    }
}

TEST_F(QNHTTPRequestRealPeersTest, AFiftyMegabytePhotoGoesOverHttpsThroughAnHttpProxy)
{
    testsupport::ScratchDir folder;
    const QString photo = QString::fromStdString(folder.file("photo.jpg").string());
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 50 MiB of one byte value, streamed from disk rather than held in memory.
    file.write(QByteArray(50 << 20, 'j'));
    file.close();
    const auto proxy = ExternalServer::tinyproxy();
    ASSERT_TRUE(proxy) << "tinyproxy did not start";
    // The HTTPS target is scripted so its recorded body can be measured after crossing the proxy.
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
        auto request = QNHTTPRequest::requestWithURL(urlOf(
            "http://" + std::string(c.host) + ":" + std::to_string(server.port()) + "/where"));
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
        // Plain and TLS targets each get one request through the SOCKS proxy.
        request->setProxyType(QNHTTPRequest::proxyTypeSOCKS);
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1) << socks->log();
        EXPECT_EQ(request->responseString(), "via socks");
        // Through SOCKS the request line carries only the path, just as a direct request would.
        EXPECT_EQ(server->requests().at(0).requestLine, "GET /s HTTP/1.1");
    }
}

TEST_F(QNHTTPRequestRealPeersTest, AWebServerAsksForBasicAndDigestCredentials)
{
    testsupport::ScratchDir root;
    const std::string realm = "Quorvel tests";
    // Two lines for ann in one realm, one with an MD5 hash and one with SHA-256, so a digest area
    // may use either.
    std::ofstream(root.file("htdigest"))
        << htdigestLine("ann", realm, "right pass", QCryptographicHash::Md5)
        << htdigestLine("ann", realm, "right pass", QCryptographicHash::Sha256);
    for (const char* folder : {"basic", "digest", "md5"}) {
        std::filesystem::create_directory(root.file(folder));
        std::ofstream(root.file(folder) / "photo.txt") << "behind " << folder;
    }
    ExternalServer::LighttpdOptions options;
    options.htdigestFile = root.file("htdigest");
    options.realm = realm;
    // /basic/ asks for Basic. /digest/ offers Digest with SHA-256 or MD5, and /md5/ offers Digest
    // with MD5 only.
    options.protectedAreas = {{"/basic/", "basic", ""},
                              {"/digest/", "digest", "SHA-256|MD5"},
                              {"/md5/", "digest", "MD5"}};
    const auto server = ExternalServer::lighttpd(root.path(), options);
    ASSERT_TRUE(server) << "lighttpd with mod_auth did not start";
    struct Case {
        const char* folder;
        const char* password;
        bool finished;
        const char* scheme;
    };
    // lighttpd pauses a second before each refusal: one wrong password is enough.
    const std::vector<Case> cases{
        {"basic", "right pass", true, "Basic"},
        {"digest", "right pass", true, "Digest"},
        {"digest", "wrong", false, "Digest"},
        {"md5", "right pass", true, "Digest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.password);
        auto request = QNHTTPRequest::requestWithURL(
            urlOf(local("http", server->port(), "/") + c.folder + "/photo.txt"));
        request->setUsername("ann");
        request->setPassword(c.password);
        // Credentials wait for the challenge and no session credentials from earlier cases are
        // reused, so each case makes exactly one retry.
        request->setShouldPresentCredentialsBeforeChallenge(false);
        request->setUseSessionPersistence(false);
        RecordingDelegate delegate;
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), c.finished ? 1 : 0) << server->log();
        EXPECT_EQ(request->authenticationScheme(), c.scheme);
        // One retry even with the wrong password, after which the request fails with an
        // Authentication error.
        EXPECT_EQ(request->authenticationRetryCount(), 1);
        if (c.finished)
            EXPECT_EQ(request->responseString(), QString("behind ") + c.folder);
        else
            EXPECT_EQ(delegate.failures.at(0).code(), QNHTTPRequestError::Authentication);
    }
}

TEST_F(QNHTTPRequestRealPeersTest, AProxyAsksForCredentialsPlainAndTunnelled)
{
    // A proxy that accepts only ann with proxy-pass.
    const auto proxy = ExternalServer::tinyproxy("ann", "proxy-pass");
    ASSERT_TRUE(proxy) << "tinyproxy did not start";
    ScriptedServer plain;
    ScriptedServer secure({.tls = &TestCertificateAuthority::shared().localhost()});
    struct Case {
        ScriptedServer* server;
        int applications;
    };
    // The tunnel's CONNECT is asked (407) and let through; the session's proxy credentials then go
    // with the plain request at once.
    for (const Case& c : {Case{&secure, 1}, Case{&plain, 0}}) {
        ScriptedServer* server = c.server;
        SCOPED_TRACE(server->url());
        server->on("/photos", [](const auto&) { return ServerScript::respond(200, "through"); });
        auto request = QNHTTPRequest::requestWithURL(urlOf(server->url("/photos")));
        request->setProxyHost("127.0.0.1");
        request->setProxyPort(proxy->port());
        request->setProxyUsername("ann");
        request->setProxyPassword("proxy-pass");
        RecordingDelegate delegate;
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1) << proxy->log();
        EXPECT_EQ(request->responseString(), "through");
        // The order of the cases matters. The HTTPS case's CONNECT meets a 407 and is retried
        // once, which leaves proxy credentials in the session. The plain case then sends those
        // credentials at once and needs no retry.
        EXPECT_EQ(request->proxyAuthenticationRetryCount(), c.applications);
        // Proxy credentials never reach the target server.
        EXPECT_FALSE(server->requests().at(0).hasHeader("Proxy-Authorization"));
    }
}

} // namespace
