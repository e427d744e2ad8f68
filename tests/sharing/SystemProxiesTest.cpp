// Which proxy a request goes through when it names none: the environment's variables and their
// exemptions, proxy addresses, and auto-configuration scripts.
#include "RequestTestSupport.h"

#include "sharing/http/SystemProxies.h"
#include "support/TestData.h"
#include "support/net/ScriptedServer.h"

#include <fstream>

namespace {

// Reuses the request test fixture, whose run and RecordingDelegate the last two tests rely on.
class SystemProxiesTest : public RequestTest {};

// The environment holds only the given pairs and not the process's own variables, so proxy
// settings on the host cannot change a case.
QProcessEnvironment environment(std::initializer_list<std::pair<QString, QString>> variables)
{
    QProcessEnvironment result;
    for (const auto& [name, value] : variables)
        result.insert(name, value);
    return result;
}

// nullopt means the environment gives no answer, while an empty list means connect directly, as in
// the unusable-address and exempt cases.
TEST_F(SystemProxiesTest, TheEnvironmentNamesTheProxyByScheme)
{
    struct Case {
        const char* name;
        QString url;
        QProcessEnvironment environment;
        std::optional<QList<ProxySettings>> expected;
    };
    const auto proxy = ProxySettings::http("proxy.lan", 3128);
    const std::vector<Case> cases{
        {"nothing set", "http://example.org/", environment({}), std::nullopt},
        {"http_proxy for http", "http://example.org/",
         environment({{"http_proxy", "proxy.lan:3128"}}), QList{proxy}},
        {"http_proxy not for https", "https://example.org/",
         environment({{"http_proxy", "proxy.lan:3128"}}), std::nullopt},
        {"HTTPS_PROXY for https", "https://example.org/",
         environment({{"HTTPS_PROXY", "http://proxy.lan:3128"}}), QList{proxy}},
        {"HTTP_PROXY is not read", "http://example.org/",
         environment({{"HTTP_PROXY", "proxy.lan:3128"}}), std::nullopt},
        {"all_proxy as fallback", "https://example.org/",
         environment({{"all_proxy", "socks5h://s.lan"}}),
         QList{ProxySettings::socks("s.lan", 1080)}},
        {"exempt domain", "http://photos.example.org/",
         environment({{"http_proxy", "proxy.lan:3128"}, {"no_proxy", "localhost, .example.org"}}),
         QList<ProxySettings>{}},
        {"exempt all", "http://example.org/",
         environment({{"http_proxy", "proxy.lan:3128"}, {"no_proxy", "*"}}),
         QList<ProxySettings>{}},
        {"unusable address goes direct", "http://example.org/",
         environment({{"http_proxy", "ftp://x.lan"}}), QList<ProxySettings>{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemProxies::fromEnvironment(QUrl(c.url), c.environment), c.expected);
    }
}

// A bare domain covers itself and names below it but not longer names that merely end with it,
// such as badexample.org. An entry without a port matches any port, and :443 matches an https URL
// that gives no port. An empty list bypasses nothing, and matching ignores case.
TEST_F(SystemProxiesTest, ExemptionsCoverNamesBelowDomainsAndPorts)
{
    struct Case {
        const char* url;
        const char* noProxy;
        bool bypassed;
    };
    const std::vector<Case> cases{
        {"http://example.org/", "example.org", true},
        {"http://a.example.org/", "example.org", true},
        {"http://badexample.org/", "example.org", false},
        {"http://a.example.org/", ".example.org", true},
        {"http://127.0.0.1:8080/", "127.0.0.1", true},
        {"http://127.0.0.1:8080/", "127.0.0.1:8080", true},
        {"http://127.0.0.1:8081/", "127.0.0.1:8080", false},
        {"https://example.org/", "example.org:443", true},
        {"http://example.org/", "", false},
        {"http://EXAMPLE.org/", "Example.ORG", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " / " + c.noProxy);
        EXPECT_EQ(SystemProxies::isBypassed(QUrl(c.url), c.noProxy), c.bypassed);
    }
}

TEST_F(SystemProxiesTest, AnAutoConfigurationScriptIsReadButNotRun)
{
    testsupport::ScratchDir folder;
    // A minimal script that would answer DIRECT if it were run.
    std::ofstream(folder.file("proxy.pac"))
        << "function FindProxyForURL(url, host) { return \"DIRECT\"; }";
    const QUrl readable =
        QUrl::fromLocalFile(QString::fromStdString(folder.file("proxy.pac").string()));
    const QUrl missing =
        QUrl::fromLocalFile(QString::fromStdString(folder.file("missing.pac").string()));
    // A script that cannot be read gives an empty list, meaning a direct connection.
    EXPECT_EQ(SystemProxies::fromAutoConfiguration(missing), QList<ProxySettings>{})
        << "unreadable: direct";
    // A readable script gives no list at all, because its function is never evaluated.
    EXPECT_FALSE(SystemProxies::fromAutoConfiguration(readable)) << "readable: no list";

    RecordingDelegate delegate;
    auto request = QNHTTPRequest::requestWithURL(QUrl("http://127.0.0.1:9/"));
    request->setPACurl(readable);
    // Setting the PAC URL makes the request fail on the proxy lookup with code 6 and the message
    // below.
    run(request, delegate);
    ASSERT_EQ(delegate.failures.size(), 1u);
    EXPECT_EQ(delegate.failures[0].code(), 6);
    EXPECT_EQ(delegate.failures[0].localizedDescription(),
              "Unable to obtain information on proxy servers needed for request");
}

TEST_F(SystemProxiesTest, AScriptOnAWebServerIsFetchedByASynchronousRequest)
{
    using testsupport::ServerScript;
    testsupport::ScriptedServer server;
    server.enqueue("/proxy.pac",
                   ServerScript::respond(200, "function FindProxyForURL() { return \"DIRECT\"; }"));
    server.enqueue("/gone.pac", ServerScript::respond(404));
    // A script served with 200 gives no list, just like a readable local file.
    EXPECT_FALSE(SystemProxies::fromAutoConfiguration(urlOf(server.url("/proxy.pac"))))
        << "readable: no list";
    // A 404 for the script gives an empty list, meaning a direct connection.
    EXPECT_EQ(SystemProxies::fromAutoConfiguration(urlOf(server.url("/gone.pac"))),
              QList<ProxySettings>{});
    // Fresh answers are queued for the request run below, including another 404 for its script.
    server.enqueue("/answer", ServerScript::respond(200, "direct"));
    server.enqueue("/gone.pac", ServerScript::respond(404));

    RecordingDelegate delegate;
    auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/answer")));
    request->setPACurl(urlOf(server.url("/gone.pac")));
    run(request, delegate);
    // The request finishes once and reads the direct answer, so the failed script fetch does not
    // fail the request.
    ASSERT_EQ(delegate.count("finished"), 1)
        << "a script that cannot be had means a direct connection";
    EXPECT_EQ(request->responseString(), "direct");
}

} // namespace
