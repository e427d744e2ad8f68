// The engine's REST calls: the request each one makes (method, path and query, body), the request
// type it is filed under, signatures on all of them, calls refused for a missing argument, and the
// picture upload's multipart body.
#include "TwitterEngineTest.h"

#include "support/TestData.h"

#include <fstream>

using testsupport::RecordedRequest;
using testsupport::ServerScript;
using testsupport::TwitterFake;

namespace {

// The fixture sets up the engine, the fake service and the recorder, which is the engine's
// delegate.
class BXTwitterEngineCallsTest : public TwitterEngineTest {};

TEST_F(BXTwitterEngineCallsTest, EachCallMakesItsRequest)
{
    // target is the path with its query, requestType is the number the engine files in each
    // result's "source_api_request_type", and body is the form-encoded POST body, empty for GET.
    struct Case {
        std::function<QString(BXTwitterEngine&)> call;
        std::string method;
        std::string target;
        std::string body;
        int requestType;
    };
    // Zero or empty arguments are left out of the query, while given ones are percent-encoded
    // (comma as %2C, slash as %2F, space as %20, & as %26). An empty delivery method is sent as
    // "none", and a 40-character location is sent as only 30 characters.
    const std::vector<Case> cases{
        {[](auto& e) { return e.getUpdate(0); }, "GET", "/1/statuses/show/0.json", "", 5},
        {[](auto& e) { return e.getUserTimelineFor("", 0, 0, 0); }, "GET",
         "/1/statuses/user_timeline.json", "", 3},
        {[](auto& e) { return e.getUserTimelineFor("ann", 0, 0, 0); }, "GET",
         "/1/statuses/user_timeline/ann.json", "", 4},
        {[](auto& e) { return e.getHomeTimelineSinceID(0, 0, 0); }, "GET",
         "/1/statuses/home_timeline.json", "", 1},
        {[](auto& e) { return e.getHomeTimelineSinceID(5, 9, 2, 20); }, "GET",
         "/1/statuses/home_timeline.json?since_id=5&max_id=9&page=2&count=20", "", 1},
        {[](auto& e) { return e.getBulkUserInformationFor("12,34"); }, "GET",
         "/1/users/lookup.json?user_id=12%2C34", "", 15},
        {[](auto& e) { return e.getUserInformationFor("a/b?c d"); }, "GET",
         "/1/users/show/a%2Fb%3Fc%20d.json", "", 14},
        {[](auto& e) { return e.getFollowersIncludingCurrentStatus(false); }, "GET",
         "/1/statuses/followers.json?lite=true", "", 13},
        {[](auto& e) { return e.isUser("a", "b&c"); }, "GET",
         "/1/friendships/exists.json?user_a=a&user_b=b%26c", "", 22},
        {[](auto& e) { return e.getFriendIDsFor("", -1); }, "GET", "/1/friends/ids.json?cursor=-1",
         "", 36},
        {[](auto& e) { return e.getSearchResultsForQuery("q r", 0, 2, 15, "1,2,3km"); }, "GET",
         "/search.json?q=q%20r&page=2&rpp=15&geocode=1%2C2%2C3km", "", 40},
        {[](auto& e) { return e.setNotificationsDeliveryMethod(""); }, "POST",
         "/1/account/update_delivery_device.json", "device=none", 25},
        {[](auto& e) { return e.sendDirectMessage("hi there", "bob"); }, "POST",
         "/1/direct_messages/new.json", "text=hi%20there&user=bob", 18},
        {[](auto& e) { return e.setLocation(QString(40, 'x')); }, "POST",
         "/1/account/update_location.json", "location=" + std::string(30, 'x'), 24},
        {[](auto& e) { return e.markUpdate(5, false); }, "POST", "/1/favorites/destroy/5.json", "",
         30},
        {[](auto& e) {
             return e.createListForUser("ann", "trips",
                                        {{"description", "d"}, {"mode", "private"}});
         },
         "POST", "/1/ann/lists.json", "mode=private&description=d&name=trips", 39},
    };
    // Signing in first gives every request an access token, so the signature check below covers
    // signed calls.
    signIn();
    std::set<QString> identifiers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The lambda records the index of the request list before the call, so the request this
        // call sent is the first new one.
        const RecordedRequest sent = [&] {
            const std::size_t before = fake.requests().size();
            // The fake queues answers by path without the query, and find returning npos keeps a
            // target with no query whole.
            const std::string path = c.target.substr(0, c.target.find('?'));
            fake.server().enqueue(path, ServerScript::respond(200, "true"));
            const QString id = c.call(*engine);
            // The identifiers are collected across all cases to check after the loop that each
            // connection got its own.
            identifiers.insert(id);
            // Clearing before the wait means lastResults holds only this call's results when the
            // size check runs.
            recorder.lastResults.clear();
            EXPECT_TRUE(recorder.waitForFinish(id));
            // If nothing reached the fake, an empty request is returned so the comparisons below
            // fail instead of at() throwing.
            return fake.requests().size() > before ? fake.requests().at(before) : RecordedRequest();
        }();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.target, c.target);
        EXPECT_EQ(sent.body, c.body);
        ASSERT_EQ(recorder.lastResults.size(), 1u);
        EXPECT_EQ(recorder.lastResults[0]["source_api_request_type"].toDouble(), c.requestType);
        // Each request must verify against the secret the fake issued at sign-in.
        const auto verdict = fake.verify(sent, TwitterFake::issuedSecret);
        EXPECT_TRUE(verdict.valid) << verdict.error;
    }
    EXPECT_EQ(identifiers.size(), cases.size()) << "no two connections share an identifier";
}

TEST_F(BXTwitterEngineCallsTest, CallsWithoutTheirArgumentSendNothing)
{
    // Each call lacks a value it needs, has an address that is not http(s), or points at a missing
    // file, and must return a null identifier without opening a connection.
    const std::vector<std::function<QString(BXTwitterEngine&)>> calls{
        [](auto& e) { return e.getUserInformationFor(""); },
        [](auto& e) { return e.sendDirectMessage("", "bob"); },
        [](auto& e) { return e.sendDirectMessage("hi", ""); },
        [](auto& e) { return e.getFriendIDsFor("ann", 0); },
        [](auto& e) { return e.updateListForUser("ann", 0, {}); },
        [](auto& e) { return e.getImageAtURL("not an address"); },
        [](auto& e) { return e.getImageAtURL("ftp://example.org/a.png"); },
        [](auto& e) { return e.setProfileImageWithImageAtPath("/nonexistent/photo.png"); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_TRUE(calls[i](*engine).isNull()) << "call " << i;
    EXPECT_EQ(engine->numberOfConnections(), 0);
    // The delegate hears nothing either: a refused call reports neither a start nor a failure.
    EXPECT_TRUE(recorder.allEvents().empty());
}

TEST_F(BXTwitterEngineCallsTest, PictureUploadsTravelAsMultipartWithTheirFields)
{
    testsupport::ScratchDir folder;
    const std::string boundary = "0xKhTmLbOuNdArY";
    // The first file starts with the PNG signature and holds NUL bytes, so the body must be
    // written as binary. The second holds the usual boundary with its leading dashes, so the
    // engine must choose another one.
    const std::vector<std::pair<std::string, bool>> cases{
        {std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3, '\0') + "pixels", true},
        {"bytes that hold --" + boundary + " inside", false},
    };
    signIn();
    for (const auto& [bytes, usualBoundary] : cases) {
        SCOPED_TRACE(usualBoundary);
        const auto file = folder.file("back.png");
        // The temporary stream is destroyed at the end of this statement, which closes the file,
        // so the bytes are on disk before the engine reads them.
        std::ofstream(file, std::ios::binary) << bytes;
        const std::size_t before = fake.requests().size();
        fake.server().enqueue("/1/account/update_profile_background_image.json",
                              ServerScript::respond(200));
        // The title holds double quotes, and it must go into its part unescaped.
        const QString id =
            engine->setProfileBackgroundImageWithImageAtPath(q(file.string()), "My \"title\"");
        ASSERT_TRUE(recorder.waitForFinish(id));
        EXPECT_EQ(recorder.events(id),
                  (std::vector<std::string>{"started", "succeeded", "finished"}));
        const RecordedRequest sent = fake.requests().at(before);
        const std::string contentType = sent.header("Content-Type");
        ASSERT_EQ(contentType.rfind("multipart/form-data; boundary=", 0), 0u) << contentType;
        // The boundary is everything after the first '=', which here is the one in "boundary=".
        const std::string used = contentType.substr(contentType.find('=') + 1);
        // The usual boundary is kept only when the file does not contain it, and whichever
        // boundary is used never occurs in the file's bytes.
        EXPECT_EQ(used == boundary, usualBoundary);
        EXPECT_EQ(bytes.find("--" + used), std::string::npos);
        // The exact layout is a title part, then an image part named after the file with type
        // image/png and binary transfer encoding, and then the closing boundary, with CRLF
        // everywhere.
        EXPECT_EQ(
            sent.body,
            "--" + used +
                "\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nMy \"title\"\r\n--" +
                used +
                "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"back.png\"\r\n"
                "Content-Type: image/png\r\nContent-Transfer-Encoding: binary\r\n\r\n" +
                bytes + "\r\n--" + used + "--\r\n");
        const auto verdict = fake.verify(sent, TwitterFake::issuedSecret);
        EXPECT_TRUE(verdict.valid) << verdict.error;
    }
}

} // namespace
