// What a request makes of an answer: chunked bodies with trailers, cookies kept and sent back,
// answers too large for memory, challenges flagged, kept-alive connections and the download size.
#include "RequestTestSupport.h"

#include "platform/net/CookieJar.h"
#include "support/net/ScriptedServer.h"

using testsupport::ScriptedServer;
using testsupport::ServerScript;

namespace {

class QNHTTPRequestResponseTest : public RequestTest {
protected:
    // Clears both places cookies can live, the shared jar and the request's session list, since
    // the tests here fill either.
    void TearDown() override
    {
        CookieJar::shared().removeAll();
        QNHTTPRequest::setSessionCookies({});
    }
};

// A request that keeps at most 1,000 bytes in memory.
class SmallMemoryRequest : public QNHTTPRequest {
public:
    using QNHTTPRequest::QNHTTPRequest;

protected:
    // Caps the response kept in memory at 1000 bytes: the 2000-byte answer below exceeds it, and
    // so does the 100000-byte body once the gzip is decoded.
    std::uint64_t maximumResponseDataLength() const override { return 1000; }
};

// Records the sizes and amounts a request reports.
class SizeRecorder : public QNProgressDelegate {
public:
    // Keeps every increment in order, so the tests compare the whole sequence, not only its sum.
    void requestIncrementDownloadSizeBy(QNHTTPRequest&, long long amount) override
    {
        sizes.push_back(amount);
    }
    std::vector<long long> sizes;
};

TEST_F(QNHTTPRequestResponseTest, AChunkedAnswerWithTrailersArrivesWhole)
{
    ScriptedServer server;
    // The body comes in three chunks that join into one JSON text; one header set names X-Checksum
    // in a Trailer header and the other supplies it after the last chunk.
    server.enqueue("/list",
                   ServerScript::chunked(200, {"{\"albums\":", "[1,2,3]", "}"},
                                         {{"X-Checksum", "abc"}}, {{"Trailer", "X-Checksum"}}));
    // The second answer is read on the same connection only if the first answer's trailers were
    // consumed completely.
    server.enqueue("/list", ServerScript::respond(200, "after"));
    RecordingDelegate delegate;
    auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/list")));
    run(request, delegate);
    ASSERT_EQ(delegate.count("finished"), 1);
    EXPECT_EQ(request->responseString(), "{\"albums\":[1,2,3]}");

    RecordingDelegate next;
    auto after = QNHTTPRequest::requestWithURL(urlOf(server.url("/list")));
    run(after, next);
    EXPECT_EQ(after->responseString(), "after");
    EXPECT_EQ(server.connectionCount(), 1) << "the trailers were read to the end";
}

TEST_F(QNHTTPRequestResponseTest, CookiesOfTheAnswerAreKeptForTheSessionAndSentBack)
{
    // Runs with and without cookie persistence; both stores are emptied first so the second pass
    // cannot see cookies from the first.
    for (const bool persist : {true, false}) {
        SCOPED_TRACE(persist ? "kept" : "not kept");
        CookieJar::shared().removeAll();
        QNHTTPRequest::setSessionCookies({});
        ScriptedServer server;
        // Three Set-Cookie headers; the third is scoped to a domain other than the server's.
        server.enqueue("/login",
                       ServerScript::respond(200, "welcome",
                                             {{"Set-Cookie", "session=abc; Path=/"},
                                              {"Set-Cookie", "theme=dark"},
                                              {"Set-Cookie", "stolen=1; Domain=example.org"}}));
        server.enqueue("/me", ServerScript::respond(200, "you"));
        RecordingDelegate delegate;
        auto login = QNHTTPRequest::requestWithURL(urlOf(server.url("/login")));
        login->setUseCookiePersistence(persist);
        run(login, delegate);
        ASSERT_EQ(login->responseCookies().size(), 2) << "a cookie for another domain is refused";
        // Index 1 is theme, so the two accepted cookies keep the order the server sent them in.
        EXPECT_EQ(login->responseCookies()[1].name(), "theme");
        // Answer cookies reach the session list only when persistence is on.
        EXPECT_EQ(QNHTTPRequest::sessionCookies().size(), persist ? 2 : 0);

        RecordingDelegate again;
        run(QNHTTPRequest::requestWithURL(urlOf(server.url("/me"))), again);
        // The follow-up joins the kept cookies with "; " in the order received; without
        // persistence none are sent and the header reads empty.
        EXPECT_EQ(server.requests().at(1).header("Cookie"),
                  persist ? "session=abc; theme=dark" : "");
    }
    // clearSession empties the session cookie list that the persisting pass left behind.
    QNHTTPRequest::clearSession();
    EXPECT_TRUE(QNHTTPRequest::sessionCookies().isEmpty());
}

TEST_F(QNHTTPRequestResponseTest, SessionCookiesReplaceTheirNamesakesAndLeaveTheStorageWhenReplaced)
{
    const Cookie first("id", "1", "example.org");
    QNHTTPRequest::addSessionCookie(first);
    QNHTTPRequest::addSessionCookie(Cookie("other", "x", "example.org"));
    // A second "id" replaces the first and is placed last, which gives the order other, then id=2.
    QNHTTPRequest::addSessionCookie(Cookie("id", "2", "example.org"));
    const QList<Cookie> cookies = QNHTTPRequest::sessionCookies();
    ASSERT_EQ(cookies.size(), 2);
    EXPECT_EQ(cookies[0].name(), "other");
    EXPECT_EQ(cookies[1].value(), "2");

    // The jar now holds both session cookies; replacing the session list deletes those from the
    // jar and puts nothing new there, so the jar ends empty.
    CookieJar::shared().setCookies(cookies);
    QNHTTPRequest::setSessionCookies({Cookie("fresh", "y", "example.org")});
    EXPECT_TRUE(CookieJar::shared().cookies().isEmpty()) << "the old list's cookies are deleted";
    EXPECT_EQ(QNHTTPRequest::sessionCookies().size(), 1);
}

TEST_F(QNHTTPRequestResponseTest, AnswersTooLargeForMemoryFailAndBombsDecodeToNothing)
{
    ScriptedServer server;
    server.enqueue("/big", ServerScript::respond(200, std::string(2000, 'x')));
    server.enqueue("/bomb", ServerScript::gzipped(200, std::string(100000, 'x')));
    RecordingDelegate big;
    run(std::make_shared<SmallMemoryRequest>(urlOf(server.url("/big"))), big);
    ASSERT_EQ(big.failures.size(), 1u);
    // The oversized plain body fails with code 1, and the underlying POSIX error is EFBIG.
    EXPECT_EQ(big.failures[0].code(), 1);
    const Error underlying =
        big.failures[0].userInfo().value(Error::underlyingErrorKey).value<Error>();
    EXPECT_EQ(underlying.domain(), Error::posixDomain);
    EXPECT_EQ(underlying.code(), EFBIG);

    RecordingDelegate bomb;
    auto request = std::make_shared<SmallMemoryRequest>(urlOf(server.url("/bomb")));
    run(request, bomb);
    ASSERT_EQ(bomb.count("finished"), 1) << "the compressed body itself is small";
    // The decoded body would exceed the 1000-byte cap, yet the request still finishes rather than
    // fails; it simply keeps no data and no string.
    EXPECT_EQ(request->responseString(), std::nullopt);
    EXPECT_TRUE(request->responseData().isEmpty());
}

TEST_F(QNHTTPRequestResponseTest, ChallengesAreFlaggedAndTheAnswerStillArrives)
{
    struct Case {
        int status;
        int flag;
    };
    // 401 asks for server credentials and 407 for proxy credentials; authenticationNeeded reports
    // them as 1 and 2, and a plain 200 as 0.
    for (const Case& c : std::vector<Case>{{200, 0}, {401, 1}, {407, 2}}) {
        SCOPED_TRACE(c.status);
        ScriptedServer server;
        server.enqueue("/private", ServerScript::respond(c.status, "{\"error\":\"who?\"}"));
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/private")));
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        EXPECT_EQ(request->authenticationNeeded(), c.flag);
        // The challenge body is still delivered as the response.
        EXPECT_EQ(request->responseString(), "{\"error\":\"who?\"}");
    }
}

TEST_F(QNHTTPRequestResponseTest, TheAnswerSaysWhetherItsConnectionIsKept)
{
    struct Case {
        const char* name;
        ServerScript::Headers headers;
        bool sameConnectionNext;
        double keptSeconds;
    };
    // max=5 stops reuse even though the 15-second timeout is read; Connection: close and a missing
    // header both leave the timeout at 60, but only the missing header allows reuse.
    const std::vector<Case> cases{
        {"Keep-Alive timeout 15, max 100", {{"Keep-Alive", "timeout=15, max=100"}}, true, 15},
        {"Keep-Alive max 5", {{"Keep-Alive", "timeout=15, max=5"}}, false, 15},
        {"Connection: close", {{"Connection", "close"}}, false, 60},
        {"nothing said", {}, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        server.enqueue("/k", ServerScript::respond(200, "one", c.headers));
        server.enqueue("/k", ServerScript::respond(200, "two"));
        RecordingDelegate first, second;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/k")));
        run(request, first);
        EXPECT_EQ(request->connectionCanBeReused(), c.sameConnectionNext);
        EXPECT_EQ(request->persistentConnectionTimeoutSeconds(), c.keptSeconds);
        run(QNHTTPRequest::requestWithURL(urlOf(server.url("/k"))), second);
        ASSERT_EQ(second.count("finished"), 1);
        // Reuse shows as one accepted connection for both requests, no reuse as two.
        EXPECT_EQ(server.connectionCount(), c.sameConnectionNext ? 1 : 2);
    }
}

TEST_F(QNHTTPRequestResponseTest, AHeadRequestSizesItsMainRequestsDownload)
{
    struct Case {
        const char* name;
        const char* length; // nullptr: no Content-Length
        std::uint64_t contentLength;
        bool accurate;
        std::vector<long long> sizes;
    };
    // A Content-Length of 20, the size of an empty gzip body, is treated as no length:
    // contentLength stays 0, progress is inaccurate and the size grows by 1, exactly as with no
    // length at all.
    const std::vector<Case> cases{
        {"a length", "5000", 5000, true, {5000}},
        {"twenty: an empty gzip body", "20", 0, false, {1}},
        {"no length", nullptr, 0, false, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        // A hand-written HEAD answer with no body that closes the connection once sent.
        std::string head = "HTTP/1.1 200 OK\r\n";
        if (c.length)
            head += std::string("Content-Length: ") + c.length + "\r\n";
        server.enqueue("/photo.jpg",
                       ServerScript::raw(head + "Connection: close\r\n\r\n").thenClose());
        SizeRecorder sizes;
        auto main = QNHTTPRequest::requestWithURL(urlOf(server.url("/photo.jpg")));
        main->setDownloadProgressDelegate(&sizes);
        // The HEAD request derived from main writes its findings into main: contentLength, the
        // accuracy flag and size increments to main's download delegate.
        auto head_ = main->HEADRequest();
        RecordingDelegate delegate;
        head_->setDelegate(&delegate);
        head_->startAsynchronous();
        // Waits for a size report as well as for the finish, since the report can arrive after the
        // HEAD request has finished.
        ASSERT_TRUE(waitUntil([&] { return head_->isFinished() && !sizes.sizes.empty(); }));
        EXPECT_TRUE(delegate.calls.empty()) << "a HEAD request reports through its main request";
        EXPECT_EQ(server.requests().at(0).method, "HEAD");
        EXPECT_EQ(main->contentLength(), c.contentLength);
        EXPECT_EQ(main->showAccurateProgress(), c.accurate);
        EXPECT_EQ(sizes.sizes, c.sizes);
    }
}

} // namespace
