// An HTTP exchange against the scripted server: what arrives of the many shapes an answer can
// take, what goes out, how kept-alive connections are shared, and how failures are classified.
#include "StreamFixture.h"

#include "platform/net/HttpConnectionCache.h"
#include "platform/net/MemoryBodySource.h"
#include "support/net/ScriptedServer.h"

#include <gtest/gtest.h>

using testsupport::ScriptedServer;
using testsupport::ServerScript;
using Category = StreamError::Category;
using namespace std::chrono_literals;

namespace {

// Returns 1001, 1002 and so on. Streams share a kept-alive connection only when a test
// deliberately passes the same id again.
std::uint64_t nextConnectionId()
{
    static std::uint64_t id = 1000;
    return ++id;
}

// Each case checks that the body arrives as bytes on the wire, whatever shape the answer takes.
// Gzip is compared with ServerScript::gzip("packed"), so Content-Encoding is not undone. Without a
// length, an HTTP/1.0 body or one marked Connection: close ends when the server closes or
// half-closes. The 100 and 102 interim answers are skipped and only the 201 is reported. HEAD with
// Content-Length 5000 still ends with no body. 9 << 20 is 9437184 bytes.
TEST(HttpReadStreamTest, AnswersOfEveryShapeArriveAsTheirBodyBytes)
{
    const std::string gzipped = ServerScript::gzip("packed");
    struct Case {
        const char* name;
        ServerScript script;
        const char* method;
        int status;
        std::string body;
    };
    const std::vector<Case> cases{
        {"content length", ServerScript::respond(200, "hello"), "GET", 200, "hello"},
        {"chunked with trailers",
         ServerScript::chunked(200, {"he", "llo", " world"}, {{"X-Sum", "11"}}), "GET", 200,
         "hello world"},
        {"gzip stays encoded", ServerScript::gzipped(200, "packed"), "GET", 200, gzipped},
        {"HTTP/1.0 body ends at the close",
         ServerScript::raw("HTTP/1.0 200 OK\r\n\r\nuntil close").thenClose(), "GET", 200,
         "until close"},
        {"body ends at a half-close",
         ServerScript::raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nhalf").thenHalfClose(),
         "GET", 200, "half"},
        {"interim answers passed over",
         ServerScript::raw("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n"
                           "HTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok"),
         "POST", 201, "ok"},
        {"HEAD has no body", ServerScript::raw("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n"),
         "HEAD", 200, ""},
        {"trickled", ServerScript::respond(200, std::string(3000, 'x')).trickle(700, 1ms), "GET",
         200, std::string(3000, 'x')},
        {"empty", ServerScript::respond(204), "GET", 204, ""},
        {"larger than a parser's usual limit",
         ServerScript::respond(200, std::string(9 << 20, 'b')), "GET", 200,
         std::string(9 << 20, 'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        server.enqueue("/answer", c.script);
        StreamFixture fixture;
        const StreamOutcome outcome = fixture.exchange(request(server.url("/answer"), 0, c.method));
        ASSERT_TRUE(outcome.ended())
            << (outcome.error ? outcome.error->underlying().localizedDescription().toStdString()
                              : "");
        ASSERT_TRUE(outcome.head);
        EXPECT_EQ(outcome.head->statusCode, c.status);
        EXPECT_EQ(outcome.body, c.body);
        // Whatever the shape, the first event delivered is always OpenCompleted.
        EXPECT_EQ(outcome.events.front(), HttpReadStream::Event::OpenCompleted);
    }
}

// The reason phrase "Fine Thanks" is kept in the status line as sent. Repeated fields in another
// case fold into the first spelling, as in HttpHeaders itself.
TEST(HttpReadStreamTest, ResponseHeadersKeepSpellingOrderAndEveryLine)
{
    ScriptedServer server;
    server.enqueue(
        "/h", ServerScript::raw("HTTP/1.1 200 Fine Thanks\r\nSet-Cookie: a=1\r\nX-Thing: one\r\n"
                                "set-cookie: b=2\r\nx-thing: two\r\nContent-Length: 0\r\n\r\n"));
    StreamFixture fixture;
    const StreamOutcome outcome = fixture.exchange(request(server.url("/h")));
    ASSERT_TRUE(outcome.head);
    EXPECT_EQ(outcome.head->statusLine, "HTTP/1.1 200 Fine Thanks");
    const HttpHeaders& headers = outcome.head->headers;
    EXPECT_EQ(headers.fields()[0].name, "Set-Cookie");
    EXPECT_EQ(headers.value("SET-COOKIE"), "a=1, b=2");
    EXPECT_EQ(headers.lines("set-cookie"), (QStringList{"a=1", "b=2"}));
    EXPECT_EQ(headers.value("X-Thing"), "one, two");
}

// Every broken answer falls in Category::Other and the stream's own domain. The code tells them
// apart: a close before any reply is ClosedBeforeAnswering, and a close after the head or partway
// through the body is ResponseCutShort. A status line "HTTP/9 what" or a chunk size "zz" is
// MalformedResponse.
TEST(HttpReadStreamTest, BrokenAnswersFailWithTheirKind)
{
    struct Case {
        const char* name;
        ServerScript script;
        Category category;
        long code;
    };
    const std::vector<Case> cases{
        {"closed before answering", ServerScript::closeBeforeAnswering(), Category::Other,
         StreamError::ClosedBeforeAnswering},
        {"cut after the head", ServerScript::respond(200, "hello").cutAfterHeaders(),
         Category::Other, StreamError::ResponseCutShort},
        {"cut inside the body", ServerScript::respond(200, "hello world").cutAfter(40),
         Category::Other, StreamError::ResponseCutShort},
        {"broken status line", ServerScript::raw("HTTP/9 what\r\n\r\n").thenClose(),
         Category::Other, StreamError::MalformedResponse},
        {"broken chunk",
         ServerScript::raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n")
             .thenClose(),
         Category::Other, StreamError::MalformedResponse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        server.enqueue("/broken", c.script);
        StreamFixture fixture;
        const StreamOutcome outcome = fixture.exchange(request(server.url("/broken")));
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->category(), c.category);
        EXPECT_EQ(outcome.error->underlying().domain(), StreamError::kHttpStreamDomain);
        EXPECT_EQ(outcome.error->underlying().code(), c.code);
    }
}

TEST(HttpReadStreamTest, RequestGoesOutHostFirstInOrderWithItsWholeBody)
{
    ScriptedServer server;
    server.enqueue("/up", ServerScript::respond(200, "thanks"));
    // The body is 200 * 1024 + 17 = 204817 bytes of letters cycling a to z. A dropped, repeated or
    // reordered piece would then break the equality below, where a body of one repeated byte would
    // not.
    std::string body(200 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = char('a' + i % 26);
    HttpReadStream::Settings settings = request(server.url("/up?x=1"), 0, "PUT");
    settings.message.setHeader("X-Second", "2");
    settings.message.setHeader("X-First", "1");
    // This Content-Length of 3 is untrue; the stream must send the body's own length, 204817,
    // instead.
    settings.message.setHeader("Content-Length", "3");
    settings.body = std::make_shared<MemoryBodySource>(QByteArray::fromStdString(body));
    StreamFixture fixture;
    const StreamOutcome outcome = fixture.exchange(std::move(settings));
    ASSERT_TRUE(outcome.ended());
    // Waits until the server has recorded one request before requests() is read.
    ASSERT_TRUE(server.waitForRequests(1));
    const auto recorded = server.requests().at(0);
    EXPECT_EQ(recorded.requestLine, "PUT /up?x=1 HTTP/1.1");
    // The four headers are Host, X-Second, X-First and the replaced Content-Length. No other
    // fields are added.
    ASSERT_EQ(recorded.headers.size(), 4u);
    EXPECT_EQ(recorded.headers[0], (std::pair<std::string, std::string>(
                                       "Host", "127.0.0.1:" + std::to_string(server.port()))));
    EXPECT_EQ(recorded.headers[1].first, "X-Second");
    EXPECT_EQ(recorded.headers[2].first, "X-First");
    EXPECT_EQ(recorded.header("Content-Length"), std::to_string(body.size()))
        << "the length tells the truth";
    EXPECT_EQ(recorded.body, body);
    // bytesWritten counts body bytes only, not the request head.
    EXPECT_EQ(outcome.bytesWritten, body.size());
}

// Announces 100 bytes but fails every read with -1. The exchange must then end in BodyUnreadable
// rather than send a short body.
class FailingBody : public BodySource {
public:
    std::uint64_t length() const override { return 100; }
    std::int64_t read(char*, std::size_t) override { return -1; }
};

TEST(HttpReadStreamTest, UnreadableBodyFailsTheExchange)
{
    ScriptedServer server;
    server.enqueue("/up", ServerScript::respond(200));
    HttpReadStream::Settings settings = request(server.url("/up"), 0, "POST");
    settings.body = std::make_shared<FailingBody>();
    StreamFixture fixture;
    const StreamOutcome outcome = fixture.exchange(std::move(settings));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->underlying().code(), StreamError::BodyUnreadable);
}

// One server and one fixture serve every step, so kept-alive connections persist between steps.
// connectionsAfter is the total the server has accepted so far. The second answer carries
// Connection: close, so the third step must open a second connection. A new id in the fourth step
// opens a third, even with a connection for the first id still open.
TEST(HttpReadStreamTest, StreamsOfOneIdShareAKeptAliveConnection)
{
    struct Step {
        const char* name;
        ServerScript script;
        bool sameId;
        bool expectReused;
        int connectionsAfter;
    };
    ScriptedServer server;
    StreamFixture fixture;
    const std::uint64_t id = nextConnectionId();
    const std::vector<Step> steps{
        {"first opens", ServerScript::respond(200, "1"), true, false, 1},
        {"second reuses", ServerScript::respond(200, "2", {{"Connection", "close"}}), true, true,
         1},
        {"after Connection: close a new one", ServerScript::respond(200, "3"), true, false, 2},
        {"another id, another connection", ServerScript::respond(200, "4"), false, false, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        server.enqueue("/k", step.script);
        const StreamOutcome outcome =
            fixture.exchange(request(server.url("/k"), step.sameId ? id : nextConnectionId()));
        ASSERT_TRUE(outcome.ended());
        EXPECT_EQ(outcome.reused, step.expectReused);
        EXPECT_EQ(server.connectionCount(), step.connectionsAfter);
    }
}

TEST(HttpReadStreamTest, ConnectionClosedWhileIdleIsReplacedAndOneLostOnReuseSaysSo)
{
    ScriptedServer server;
    StreamFixture fixture;
    const std::uint64_t id = nextConnectionId();
    // closeWhenIdleFor(0ms) has the server close the connection as soon as the answer is done. The
    // wait below ensures that the close has happened before the next exchange looks for a
    // connection to reuse.
    server.enqueue("/k", ServerScript::respond(200, "1").closeWhenIdleFor(0ms));
    ASSERT_TRUE(fixture.exchange(request(server.url("/k"), id)).ended());
    ASSERT_TRUE(server.waitForClosedConnections(1));
    server.enqueue("/k", ServerScript::respond(200, "2"));
    const StreamOutcome replaced = fixture.exchange(request(server.url("/k"), id));
    EXPECT_TRUE(replaced.ended());
    EXPECT_FALSE(replaced.reused) << "a connection the server closed is not handed out";

    // On a reused connection, a close before any reply is reported as Category::Lost in the POSIX
    // domain, with reused true. On a new connection the same script gives
    // Other/ClosedBeforeAnswering.
    server.enqueue("/k", ServerScript::closeBeforeAnswering());
    const StreamOutcome lost = fixture.exchange(request(server.url("/k"), id));
    ASSERT_TRUE(lost.error);
    EXPECT_TRUE(lost.reused);
    EXPECT_EQ(lost.error->category(), Category::Lost);
    EXPECT_EQ(lost.error->underlying().domain(), Error::posixDomain);
}

TEST(HttpReadStreamTest, UnscheduledStreamNeitherReadsNorReports)
{
    // Thirty pieces, so the first report comes long before the last piece even on a busy machine.
    const std::string body(300000, 'y');
    ScriptedServer server;
    server.enqueue("/slow", ServerScript::respond(200, body).trickle(10000, 1ms).thenClose());
    StreamFixture fixture;
    auto recorder = std::make_shared<StreamRecorder>();
    std::shared_ptr<HttpReadStream> stream =
        HttpReadStream::create(fixture.context, request(server.url("/slow")));
    // Unscheduling from within the first HasBytesAvailable event stops the stream partway through
    // the answer.
    recorder->onEvent = [](HttpReadStream& s, HttpReadStream::Event event) {
        if (event == HttpReadStream::Event::HasBytesAvailable)
            s.unschedule();
    };
    stream->setClient(recorder);
    stream->schedule();
    stream->open();
    ASSERT_TRUE(fixture.runUntil([&] { return !stream->isScheduled(); }));
    // Once the server has closed, every byte is waiting on the socket, so any further reading or
    // reporting could only come from the stream.
    ASSERT_TRUE(server.waitForClosedConnections(1)) << "the whole answer has been sent";
    const std::size_t events = recorder->outcome.events.size();
    const std::size_t bytes = recorder->outcome.body.size();
    // poll() runs ready handlers until none remain. Nothing recorded may change while the stream
    // is unscheduled.
    while (fixture.context.poll() > 0) {
    }
    EXPECT_EQ(recorder->outcome.events.size(), events);
    EXPECT_EQ(recorder->outcome.body.size(), bytes);
    EXPECT_LT(bytes, body.size());
    // The handler is cleared first; otherwise the next HasBytesAvailable would unschedule the
    // stream again.
    recorder->onEvent = nullptr;
    stream->schedule();
    ASSERT_TRUE(fixture.runUntil([&] { return recorder->done; }));
    // After rescheduling, the rest arrives and the whole body matches, so no bytes were lost while
    // the stream was unscheduled.
    EXPECT_EQ(recorder->outcome.body, body);
    stream->close(false);
}

} // namespace
