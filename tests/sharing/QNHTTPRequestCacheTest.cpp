// The response cache as a request uses it, against a fake cache: a stored copy instead of the
// network, revalidation, a copy when the network fails, and storing after every download.
#include "RequestTestSupport.h"

#include "support/TestData.h"
#include "support/net/ScriptedServer.h"

#include <QFile>

using testsupport::ScriptedServer;
using testsupport::ServerScript;

namespace {

// Answers every question from fields each case sets, and records what the request asks it to do:
// removals as a count, stored responses as status codes plus the last max age, and cleared
// policies in order.
class FakeCache : public QNCacheDelegate {
public:
    int defaultCachePolicy() const override { return defaultPolicy; }
    std::optional<HttpHeaders> cachedHeadersForRequest(QNHTTPRequest&) override { return headers; }
    QString pathToCachedResponseDataForRequest(QNHTTPRequest&) override
    {
        // The body path is offered only when headers exist, so a case without a copy has neither
        // headers nor a body.
        return headers ? bodyPath : QString();
    }
    bool isCachedDataCurrentForRequest(QNHTTPRequest&) override { return current; }
    void removeCachedDataForRequest(QNHTTPRequest&) override { ++removed; }
    void storeResponseForRequest(QNHTTPRequest& request, double maxAge) override
    {
        stored.push_back(request.responseStatusCode());
        storedMaxAge = maxAge;
    }
    void clearCachedResponsesForStoragePolicy(int policy) override { cleared.push_back(policy); }

    // Defaults to ignoring cached data; the policy test sets this to OnlyLoadIfNotCached so that
    // policy 0 resolves to it.
    int defaultPolicy = QNCacheDelegate::IgnoreCachedDataPolicy;
    std::optional<HttpHeaders> headers;
    QString bodyPath;
    bool current = true;
    int removed = 0;
    std::vector<int> stored;
    double storedMaxAge = 0;
    std::vector<int> cleared;
};

class QNHTTPRequestCacheTest : public RequestTest {
protected:
    // The default cache is reset after every test so that a cache installed by one test is not
    // handed to requests in another.
    void TearDown() override { QNHTTPRequest::setDefaultCache(nullptr); }
};

TEST_F(QNHTTPRequestCacheTest, PoliciesChooseBetweenTheStoredCopyAndTheNetwork)
{
    using Policy = QNCacheDelegate::CachePolicy;
    struct Case {
        const char* name;
        int policy;
        bool hasCopy;
        bool current;
        const char* method;
        std::optional<ServerScript> answer; // nothing: the network must not be asked
        const char* expectedText;
        bool usedCopy;
        int removed;
    };
    // Each row sets the policy, whether a copy exists and is current, the method, and the server's
    // reply, if any. For example "2, out of date": the cache reports the copy is not current, the
    // request removes it (removed 1) and returns the fresh body.
    const std::vector<Case> cases{
        {"3 with a copy: no network", Policy::OnlyLoadIfNotCachedCachePolicy, true, true, "GET",
         std::nullopt, "stored", true, 0},
        {"3 without a copy", Policy::OnlyLoadIfNotCachedCachePolicy, false, true, "GET",
         ServerScript::respond(200, "fresh"), "fresh", false, 0},
        {"0 takes the cache's default (3)", Policy::DefaultCachePolicy, true, true, "GET",
         std::nullopt, "stored", true, 0},
        {"2, still current", Policy::ReloadIfDifferentCachePolicy, true, true, "GET",
         ServerScript::respond(304, ""), "stored", true, 0},
        {"2, out of date", Policy::ReloadIfDifferentCachePolicy, true, false, "GET",
         ServerScript::respond(200, "fresh"), "fresh", false, 1},
        {"4, the network fails", Policy::AskServerIfModifiedCachePolicy, true, true, "GET",
         ServerScript::closeBeforeAnswering(), "stored", true, 0},
        {"4, the network answers", Policy::AskServerIfModifiedCachePolicy, true, true, "GET",
         ServerScript::respond(200, "fresh"), "fresh", false, 0},
        {"1 ignores the copy", Policy::IgnoreCachedDataPolicy, true, true, "GET",
         ServerScript::respond(200, "fresh"), "fresh", false, 0},
        {"a POST never uses it", Policy::OnlyLoadIfNotCachedCachePolicy, true, true, "POST",
         ServerScript::respond(200, "fresh"), "fresh", false, 0},
    };
    testsupport::ScratchDir folder;
    const QString body = QString::fromStdString(folder.file("body").string());
    QFile file(body);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("stored");
    file.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cache = std::make_shared<FakeCache>();
        cache->defaultPolicy = Policy::OnlyLoadIfNotCachedCachePolicy;
        if (c.hasCopy) {
            // A copy is headers whose length of 6 matches "stored", plus the Etag and
            // Last-Modified validators that revalidation sends back.
            cache->headers.emplace();
            cache->headers->set("Content-Length", "6");
            cache->headers->set("Etag", "\"v1\"");
            cache->headers->set("Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT");
        }
        cache->bodyPath = body;
        cache->current = c.current;
        ScriptedServer server;
        // When no reply is queued the test then expects the server to have seen no request at all.
        if (c.answer)
            server.enqueue("/albums", *c.answer);
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/albums")), cache, c.policy);
        request->setRequestMethod(c.method);
        // The 30 seconds set here must reach storeResponseForRequest as its maxAge.
        request->setSecondsToCache(30);
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        EXPECT_EQ(request->responseString(), c.expectedText);
        EXPECT_EQ(request->didUseCachedResponse(), c.usedCopy);
        EXPECT_EQ(server.requests().size(), c.answer ? 1u : 0u);
        EXPECT_EQ(cache->removed, c.removed);
        // With policy 2 the server is always asked, and the request must carry the copy's
        // validators as If-None-Match and If-Modified-Since.
        if (c.policy == Policy::ReloadIfDifferentCachePolicy) {
            EXPECT_EQ(server.requests().at(0).header("If-None-Match"), "\"v1\"");
            EXPECT_EQ(server.requests().at(0).header("If-Modified-Since"),
                      "Sun, 06 Nov 1994 08:49:37 GMT");
        }
        // A download counts only when the server answered, the copy was not used, and the method
        // was GET; a 304 that falls back to the copy, or any POST, must store nothing.
        const bool downloaded = c.answer && !c.usedCopy && std::string(c.method) == "GET";
        EXPECT_EQ(cache->stored.size(), downloaded ? 1u : 0u)
            << "every download of a GET is handed to the cache";
        if (downloaded) {
            EXPECT_EQ(cache->storedMaxAge, 30);
        }
    }
}

TEST_F(QNHTTPRequestCacheTest, NewRequestsTakeTheDefaultCacheAndClearingTheSessionClearsIt)
{
    auto cache = std::make_shared<FakeCache>();
    QNHTTPRequest::setDefaultCache(cache);
    EXPECT_EQ(QNHTTPRequest::requestWithURL(QUrl("http://example.org/"))->downloadCache(), cache);
    QNHTTPRequest::clearSession();
    // clearSession must ask the default cache to clear exactly once, with policy 0.
    EXPECT_EQ(cache->cleared, std::vector<int>{0});
}

} // namespace
