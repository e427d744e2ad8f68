// What the engine makes of the service's answers: the order of the reports, 304 and requests that
// want no body ending at the head, statuses of 400 and more as "HTTP" errors with the body,
// unreadable bodies as failures, pictures, and closing connections from anywhere.
#include "TwitterEngineTest.h"

#include "sharing/json/PJSONDeserializer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

using testsupport::ServerScript;

namespace {

// The fixture is shared with the calls test: the engine, the fake service and the recorder that
// logs each connection's reports.
class BXTwitterEngineRepliesTest : public TwitterEngineTest {};

// The image is filled red and written as PNG into memory, so the fake can serve a real picture
// whose size the engine reports as "image WxH".
std::string pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

TEST_F(BXTwitterEngineRepliesTest, EachAnswerIsReportedInItsOrder)
{
    // The deserializer's error domain, converted to std::string so it can be built into expected
    // event texts.
    const std::string deserializerError = s(PJSONDeserializer::errorDomain);
    struct Case {
        const char* name;
        std::string path;
        std::function<QString(BXTwitterEngine&)> call;
        ServerScript answer;
        std::vector<std::string> events;
        QString failureBody;
    };
    const auto getUpdate = [](BXTwitterEngine& e) { return e.getUpdate(7); };
    const auto endSession = [](BXTwitterEngine& e) { return e.endUserSession(); };
    // A 304 still counts as success and reports zero statuses. A status of 400 or more fails as
    // "HTTP" with the body attached. An unparseable 200 first reports success and then a failure.
    // end_session reports no parse event even when a body comes, and a body that is not a picture
    // fails under the engine's own domain.
    const std::vector<Case> cases{
        {"one status",
         "/1/statuses/show/7.json",
         getUpdate,
         ServerScript::respond(200, R"({"id":7,"text":"hi"})"),
         {"started", "succeeded", "statuses 1", "finished"},
         {}},
        {"not modified",
         "/1/statuses/show/7.json",
         getUpdate,
         ServerScript::respond(304),
         {"started", "succeeded", "statuses 0", "finished"},
         {}},
        {"not found",
         "/1/statuses/show/7.json",
         getUpdate,
         ServerScript::respond(404, R"({"error":"Not found"})"),
         {"started", "failed HTTP 404", "finished"},
         R"({"error":"Not found"})"},
        {"unreadable body",
         "/1/statuses/show/7.json",
         getUpdate,
         ServerScript::respond(200, "{\"id\": 7, oops"),
         {"started", "succeeded", "failed " + deserializerError + " " + std::to_string(-1),
          "finished"},
         {}},
        {"no body wanted",
         "/1/account/end_session",
         endSession,
         ServerScript::respond(200, "ignored body"),
         {"started", "succeeded", "finished"},
         {}},
        {"no body wanted, but refused",
         "/1/account/end_session",
         endSession,
         ServerScript::respond(500, "down"),
         {"started", "failed HTTP 500", "finished"},
         "down"},
        {"picture",
         "/pic.png",
         [&](BXTwitterEngine& e) { return e.getImageAtURL(q(fake.server().url("/pic.png"))); },
         ServerScript::respond(200, pngOf(3, 2)),
         {"started", "succeeded", "image 3x2", "finished"},
         {}},
        {"not a picture",
         "/pic.png",
         [&](BXTwitterEngine& e) { return e.getImageAtURL(q(fake.server().url("/pic.png"))); },
         ServerScript::respond(200, "<html>moved</html>"),
         {"started", "succeeded", "failed BXTwitterEngineErrorDomain 2", "finished"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case queues its own answer before the call, so the engine's one request meets it.
        fake.server().enqueue(c.path, c.answer);
        const QString id = c.call(*engine);
        ASSERT_FALSE(id.isEmpty());
        ASSERT_TRUE(recorder.waitForFinish(id));
        auto events = recorder.events(id);
        // The deserializer's code is not part of the contract: compare the domain only.
        if (c.events.size() == events.size() &&
            c.events[2].rfind("failed " + deserializerError, 0) == 0)
            events[2] = c.events[2];
        EXPECT_EQ(events, c.events);
        // Only cases that name a failure body check the body kept in the recorder's last error.
        if (!c.failureBody.isEmpty()) {
            EXPECT_EQ(recorder.lastError.userInfo().value("body").toString(), c.failureBody);
        }
        // After the finish report, the engine holds no connection for the finished request.
        EXPECT_EQ(engine->numberOfConnections(), 0);
    }
}

TEST_F(BXTwitterEngineRepliesTest, DeliveryOptionsDecideHowParsedObjectsArrive)
{
    const std::string threeStatuses = R"([{"id":1},{"id":2},{"id":3}])";
    // What the events show is this: option 1 delivers the three statuses as one list, option 2
    // delivers each one as an object and then an empty list, and option 3 does both.
    const std::vector<std::pair<int, std::vector<std::string>>> cases{
        {1, {"started", "succeeded", "statuses 3", "finished"}},
        {2, {"started", "succeeded", "object", "object", "object", "statuses 0", "finished"}},
        {3, {"started", "succeeded", "object", "object", "object", "statuses 3", "finished"}},
    };
    for (const auto& [options, events] : cases) {
        SCOPED_TRACE(options);
        engine->setDeliveryOptions(options);
        fake.server().enqueue("/1/statuses/public_timeline.json",
                              ServerScript::respond(200, threeStatuses));
        const QString id = engine->getPublicTimeline();
        ASSERT_TRUE(recorder.waitForFinish(id));
        EXPECT_EQ(recorder.events(id), events);
    }
    // lastResults holds the last case's list, where the third status must be id 3.
    ASSERT_EQ(recorder.lastResults.size(), 3u);
    EXPECT_EQ(recorder.lastResults[2]["id"].toDouble(), 3) << "in the order of the reply";
}

TEST_F(BXTwitterEngineRepliesTest, ClosingConnectionsStopsThemAtOnce)
{
    // The server stays silent for five seconds, so both requests remain open while they are
    // closed.
    fake.server().on("/1/help/test.json",
                     [](const auto&) { return ServerScript::silence(std::chrono::seconds(5)); });
    const QString first = engine->testService();
    const QString second = engine->testService();
    EXPECT_NE(first, second);
    EXPECT_EQ(engine->numberOfConnections(), 2);
    EXPECT_EQ(engine->connectionIdentifiers().size(), 2);
    // Waiting until both requests reached the server means the closing acts on connections that
    // are in flight.
    ASSERT_TRUE(fake.server().waitForRequests(2));

    // Closing one connection reports its finish at once and neither success nor failure.
    engine->closeConnection(first);
    EXPECT_EQ(recorder.events(first), (std::vector<std::string>{"started", "finished"}));
    // An unknown identifier is ignored and leaves the second connection open.
    engine->closeConnection("not a connection");
    // Closing all drops the second connection without any report, and processEvents then shows
    // that no late report was queued either.
    engine->closeAllConnections();
    EXPECT_EQ(engine->numberOfConnections(), 0);
    EXPECT_EQ(recorder.events(second), (std::vector<std::string>{"started"}))
        << "closing all tells nobody";
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.events(second), (std::vector<std::string>{"started"}));
}

TEST_F(BXTwitterEngineRepliesTest, ADelegateMayDestroyTheEngineInsideAReport)
{
    // The engine is destroyed once right after the success report and once right after the parsed
    // statuses.
    for (const std::string when : {"succeeded", "statuses 1"}) {
        SCOPED_TRACE(when);
        // A new engine replaces the one destroyed in the previous round and must be pointed at the
        // fake again.
        engine = BXTwitterEngine::twitterEngineWithDelegate(&recorder);
        engine->setAPIDomain(q(fake.APIDomain()));
        fake.server().enqueue("/1/statuses/show/1.json", ServerScript::respond(200, R"({"id":1})"));
        const QString id = engine->getUpdate(1);
        // The handler destroys the engine from inside the report that matches when.
        recorder.onEvent = [&](const std::string& event, const QString&) {
            if (event == when)
                engine.reset();
        };
        ASSERT_TRUE(waitUntil([&] { return !engine; }));
        // The handler captures this round's when by reference, so it is removed before the
        // variable goes away.
        recorder.onEvent = nullptr;
        // The last report is the one during which the engine was destroyed, so "finished" never
        // follows it.
        EXPECT_EQ(recorder.events(id).back(), when)
            << "nothing is reported after the engine has gone";
    }
}

} // namespace
