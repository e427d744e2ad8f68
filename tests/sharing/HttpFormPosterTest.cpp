// The program's form poster against the scripted server: what goes out, which answers count, a
// server that never answers and one that is not there; then the newsletter sign-up going out
// through it end to end.
#include "RequestTestSupport.h"

#include "kit/NewsletterSubscription.h"
#include "kit/ServiceUtils.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/http/HttpFormPoster.h"
#include "support/net/ScriptedServer.h"

#include <future>

using namespace std::chrono_literals;
using testsupport::ScriptedServer;
using testsupport::ServerScript;

namespace {

class HttpFormPosterTest : public RequestTest {
protected:
    // Posts from a worker thread, as the poster's callers do.
    static std::optional<QByteArray> postFromWorker(const QUrl& url, const QByteArray& form,
                                                    std::chrono::milliseconds timeout)
    {
        // The lambda captures by reference; this holds because get() blocks the test thread until
        // the worker's post returns.
        return std::async(std::launch::async,
                          [&] { return HttpFormPoster().post(url, form, timeout); })
            .get();
    }
};

TEST_F(HttpFormPosterTest, TheAnswerOfASuccessStatusOnly)
{
    struct Case {
        const char* name;
        std::optional<ServerScript> script; // nothing: no server listens
        std::chrono::milliseconds timeout;
        std::optional<QByteArray> reply;
    };
    // Only 2xx answers yield a body, and a gzip-encoded body comes back decoded. A 500 yields
    // nothing even with a success body. A server silent for 20 s is cut off by the 300 ms timeout.
    const std::vector<Case> cases{
        {"200", ServerScript::respond(200, "{\"status\":\"success\"}"), 20s,
         "{\"status\":\"success\"}"},
        {"201", ServerScript::respond(201, "made"), 20s, "made"},
        {"gzip-encoded", ServerScript::gzipped(200, "packed"), 20s, "packed"},
        {"an error status", ServerScript::respond(500, "{\"status\":\"success\"}"), 20s,
         std::nullopt},
        {"a server that never answers", ServerScript::silence(20s), 300ms, std::nullopt},
        {"nothing listening", std::nullopt, 20s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        // The URL is taken before the server stops, so in the last case it names a port where
        // nothing listens.
        const QUrl url = urlOf(server.url("/subscribe"));
        if (c.script) {
            server.enqueue("/subscribe", *c.script);
        } else {
            server.stop();
        }
        // The form contains an empty pair and a percent escape; 654 checks that it goes out as the
        // body unaltered.
        EXPECT_EQ(postFromWorker(url, "a=1&&b=%20", c.timeout), c.reply);
        if (!c.script)
            continue;
        ASSERT_TRUE(server.waitForRequests(1));
        const auto sent = server.requests().at(0);
        EXPECT_EQ(sent.requestLine, "POST /subscribe HTTP/1.1");
        EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(sent.body, "a=1&&b=%20");
    }
}

TEST_F(HttpFormPosterTest, TheNewsletterSignUpGoesOutThroughIt)
{
    ScriptedServer server;
    server.enqueue("/", ServerScript::respond(200, R"({"status": "success"})"));
    // The stored URL has the path /ignored/path, yet the request line expected at 674 is "POST /".
    // So only the URL's host and port decide where the sign-up goes.
    UserDefaults::standard().setString(NewsletterSubscription::serviceUrlKey,
                                       QString::fromStdString(server.url("/ignored/path")));
    ServiceUtils::setFormPoster(std::make_unique<HttpFormPoster>());
    std::optional<bool> subscribed;
    ServiceUtils::subscribeUserWithEmail("reader+news@example.com",
                                         [&](bool ok) { subscribed = ok; });
    EXPECT_TRUE(waitUntil([&] { return subscribed.has_value(); }));
    // The poster and the setting are cleared before the checks, so the ASSERT at 673, which
    // returns early on failure, cannot leave them set for later tests.
    ServiceUtils::setFormPoster(nullptr);
    UserDefaults::standard().removeObject(NewsletterSubscription::serviceUrlKey);

    EXPECT_EQ(subscribed, true);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].requestLine, "POST / HTTP/1.1");
    // '+' and '@' in the address are percent-encoded as %2B and %40, and the body carries an empty
    // pair before approved=1.
    EXPECT_EQ(server.requests()[0].body, "version=1.1&type=subscribeMac&app=QuorvelAppstore&email="
                                         "reader%2Bnews%40example.com&&approved=1");
}

} // namespace
