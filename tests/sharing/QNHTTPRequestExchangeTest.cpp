// Requests against the scripted server: what goes out, what comes back, and which connection
// carries it.
#include "RequestTestSupport.h"

#include "support/TestData.h"
#include "support/net/ScriptedServer.h"

#include <QFile>

using testsupport::ScriptedServer;
using testsupport::ServerScript;

namespace {

// Holds no extra state; each test builds its own ScriptedServer.
class QNHTTPRequestExchangeTest : public RequestTest {};

TEST_F(QNHTTPRequestExchangeTest, TheMessageGoesOutAsBuiltAndTheAnswerComesBack)
{
    ScriptedServer server;
    server.enqueue("/upload", ServerScript::respond(201, "{\"id\":7}",
                                                    {{"Content-Type", "application/json"}}));
    RecordingDelegate delegate;
    auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/upload?via=test")));
    request->addRequestHeader("Authorization", "OAuth abc");
    request->addRequestHeader("X-Order", "second");
    // Appended post data turns the request into a POST with an 11-byte body.
    request->appendPostData("photo bytes");
    run(request, delegate);

    // Exactly these three callbacks arrive, in this order, and every one of them on the main
    // thread.
    ASSERT_EQ(delegate.calls, (std::vector<std::string>{"started", "headers", "finished"}));
    EXPECT_TRUE(delegate.allOnMainThread);
    EXPECT_EQ(request->responseStatusCode(), 201);
    EXPECT_EQ(request->responseStatusMessage(), "HTTP/1.1 201 Created");
    // The lookup uses a lower-case name while the server sent "Content-Type", so header lookup
    // ignores case.
    EXPECT_EQ(request->responseHeaders().value("content-type"), "application/json");
    EXPECT_EQ(request->responseString(), "{\"id\":7}");
    EXPECT_EQ(request->totalBytesSent(), 11u);
    // There was no redirect, so the current URL still equals the original.
    EXPECT_EQ(request->originalURL(), request->url());

    const auto sent = server.requests().at(0);
    EXPECT_EQ(sent.requestLine, "POST /upload?via=test HTTP/1.1");
    std::vector<std::string> names;
    for (const auto& field : sent.headers)
        names.push_back(field.first);
    // The caller's headers keep their order right after Host, and Content-Length, User-Agent and
    // Accept-Encoding follow them.
    EXPECT_EQ(names, (std::vector<std::string>{"Host", "Authorization", "X-Order", "Content-Length",
                                               "User-Agent", "Accept-Encoding"}));
    EXPECT_EQ(sent.header("Content-Length"), "11");
    EXPECT_EQ(sent.body, "photo bytes");
}

TEST_F(QNHTTPRequestExchangeTest, KeptAliveConnectionsServeTheSamePlaceOnly)
{
    ScriptedServer first, second;
    for (ScriptedServer* server : {&first, &second})
        server->on("/k", [](const auto&) { return ServerScript::respond(200, "ok"); });
    struct Step {
        const char* name;
        ScriptedServer* server;
        double keepAliveSeconds;
        bool sameConnectionAsBefore;
    };
    // The steps run in order, and each compares its connection with the last one used for the same
    // server. Step four sets a keep-alive of 0 yet still reuses the connection left by step two.
    // Step five must then get a new connection, because the idle time in force after step four has
    // run out.
    const std::vector<Step> steps{
        {"first request", &first, 60, false},
        {"same host and port again", &first, 60, true},
        {"another port", &second, 60, false},
        {"back to the first, idle time not yet over", &first, 0, true},
        {"the first once its idle time is over", &first, 60, false},
    };
    std::uint64_t previous = 0;
    // A server not yet in the map reads as 0. Since no connection ID is 0 (checked on each step),
    // a server's first step never counts as the same connection.
    std::map<ScriptedServer*, std::uint64_t> lastOf;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(step.server->url("/k")));
        request->setPersistentConnectionTimeoutSeconds(step.keepAliveSeconds);
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        EXPECT_NE(request->connectionID(), 0u);
        EXPECT_EQ(request->connectionID() == lastOf[step.server], step.sameConnectionAsBefore);
        lastOf[step.server] = previous = request->connectionID();
    }
    // first has two connections (steps one and five); second has one.
    EXPECT_EQ(first.connectionCount(), 2);
    EXPECT_EQ(second.connectionCount(), 1);
}

TEST_F(QNHTTPRequestExchangeTest, AHostlessURLGetsNoKeptAliveConnection)
{
    RecordingDelegate delegate;
    // This URL has no host, so there is nothing to key a kept connection on. The request fails as
    // a connection failure with ID 0.
    auto request = QNHTTPRequest::requestWithURL(QUrl("http:///nowhere"));
    run(request, delegate);
    EXPECT_EQ(request->connectionID(), 0u);
    EXPECT_FALSE(request->shouldAttemptPersistentConnection());
    ASSERT_EQ(delegate.failures.size(), 1u);
    EXPECT_EQ(delegate.failures[0].code(), 1);
}

TEST_F(QNHTTPRequestExchangeTest, AFiftyMegabyteFileIsStreamedFromDisk)
{
    testsupport::ScratchDir folder;
    const QString photo = QString::fromStdString(folder.file("large.jpg").string());
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray expected;
    // Fifty 1 MiB blocks, each filled with a letter and with byte i set to i. A misplaced or
    // repeated block therefore differs from the expected body.
    for (int i = 0; i < 50; ++i) {
        QByteArray block(1 << 20, char('A' + i % 26));
        block[i] = char(i);
        expected += block;
    }
    file.write(expected);
    file.close();

    ScriptedServer server;
    server.enqueue("/photo", ServerScript::respond(200, "stored"));
    RecordingDelegate delegate;
    auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/photo")));
    // The body is read from the file while sending rather than held in memory.
    request->setShouldStreamPostDataFromDisk(true);
    request->appendPostDataFromFile(photo);
    run(request, delegate);
    ASSERT_EQ(delegate.count("finished"), 1);
    // 50 << 20 is 52428800 bytes.
    EXPECT_EQ(request->totalBytesSent(), 50u << 20);
    const auto requests = server.requests();
    const std::string& received = requests.at(0).body;
    EXPECT_EQ(received.size(), 50u << 20);
    EXPECT_TRUE(received == expected.toStdString()) << "the body arrives intact";
    EXPECT_FALSE(QFile::exists(request->postBodyFilePath()))
        << "the request's own body file is removed";
}

TEST_F(QNHTTPRequestExchangeTest, ResponseStringDecodesAsTheAnswerSays)
{
    struct Case {
        const char* name;
        ServerScript script;
        bool delegateTakesData;
        std::optional<QString> expected;
    };
    // Without a charset, or with an unknown one, bytes decode as Latin-1. JSON types
    // (application/json or a +json suffix) default to UTF-8, but a named charset still wins.
    // Invalid UTF-8 becomes the replacement character, and concatenated gzip members decode as one
    // text. A body that cannot be ungzipped gives no string at all.
    const std::vector<Case> cases{
        {"gzip", ServerScript::gzipped(200, "packed reply"), false, QString("packed reply")},
        {"utf-8 charset",
         ServerScript::respond(200, "caf\xc3\xa9", {{"Content-Type", "text/plain; charset=utf-8"}}),
         false, QString::fromUtf8("caf\xc3\xa9")},
        {"latin-1 by default", ServerScript::respond(200, "caf\xe9"), false,
         QString::fromUtf8("caf\xc3\xa9")},
        {"unknown charset keeps latin-1",
         ServerScript::respond(200, "caf\xe9", {{"Content-Type", "text/plain; charset=x-nope"}}),
         false, QString::fromUtf8("caf\xc3\xa9")},
        {"json without a charset is utf-8",
         ServerScript::respond(200, "caf\xc3\xa9", {{"Content-Type", "application/json"}}), false,
         QString::fromUtf8("caf\xc3\xa9")},
        {"a +json type too",
         ServerScript::respond(200, "caf\xc3\xa9",
                               {{"Content-Type", "application/vnd.api+json; v=2"}}),
         false, QString::fromUtf8("caf\xc3\xa9")},
        {"json naming latin-1",
         ServerScript::respond(200, "caf\xe9",
                               {{"Content-Type", "application/json; charset=ISO-8859-1"}}),
         false, QString::fromUtf8("caf\xc3\xa9")},
        {"quoted shift_jis",
         ServerScript::respond(200, "\x93\xfa\x96\x7b",
                               {{"Content-Type", "text/plain; charset=\"Shift_JIS\""}}),
         false, QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac")},
        {"bad bytes in utf-8",
         ServerScript::respond(200,
                               "a\xff"
                               "b",
                               {{"Content-Type", "text/plain; charset=utf-8"}}),
         false,
         QString::fromUtf8("a\xef\xbf\xbd"
                           "b")},
        {"two gzip members",
         ServerScript::respond(200, ServerScript::gzip("first ") + ServerScript::gzip("second"),
                               {{"Content-Encoding", "gzip"}}),
         false, QString("first second")},
        {"broken gzip", ServerScript::respond(200, "not gzip", {{"Content-Encoding", "gzip"}}),
         false, std::nullopt},
        {"delegate took the data", ServerScript::respond(200, "for the delegate"), true,
         QString("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        server.enqueue("/text", c.script);
        RecordingDelegate delegate;
        // When the delegate takes the data the request keeps none, so responseString is an empty
        // string rather than an empty optional.
        delegate.takesData = c.delegateTakesData;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/text")));
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        EXPECT_EQ(request->responseString(), c.expected);
        if (c.delegateTakesData) {
            EXPECT_EQ(delegate.data, "for the delegate");
        }
    }
}

TEST_F(QNHTTPRequestExchangeTest, ConnectionFailuresAreCode1)
{
    struct Case {
        const char* name;
        ServerScript script;
    };
    // Both cases end as code 1, whether nothing was answered or the body stopped short.
    const std::vector<Case> cases{
        {"closed before answering", ServerScript::closeBeforeAnswering()},
        {"cut inside the body", ServerScript::respond(200, "a longer body").cutAfter(45)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        server.enqueue("/x", c.script);
        RecordingDelegate delegate;
        run(QNHTTPRequest::requestWithURL(urlOf(server.url("/x"))), delegate);
        ASSERT_EQ(delegate.failures.size(), 1u);
        EXPECT_EQ(delegate.failures[0].code(), 1);
        EXPECT_EQ(delegate.failures[0].localizedDescription(), "A connection failure occurred");
        // The socket-level cause is kept under underlyingErrorKey.
        EXPECT_TRUE(delegate.failures[0].userInfo().contains(Error::underlyingErrorKey));
    }
}

} // namespace
