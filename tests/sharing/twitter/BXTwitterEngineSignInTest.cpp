// Signing in by name and password (xAuth) and posting status updates, against the Twitter fake:
// what goes over the wire, the signatures (checked by oauthlib), and what the delegate hears.
#include "TwitterEngineTest.h"

#include "platform/net/CookieJar.h"

using testsupport::RecordedRequest;
using testsupport::TwitterFake;

namespace {

// Uses the fixture's engine, recorder and Twitter fake unchanged.
class BXTwitterEngineSignInTest : public TwitterEngineTest {};

// Each case must end in "finished" and leave no open connection. Only the right password yields a
// "token" report, and the failures are told apart by the body the server sent.
TEST_F(BXTwitterEngineSignInTest, XAuthSendsSignedCredentialsInTheBodyAndHandsOverTheToken)
{
    struct Case {
        const char* name;
        std::string username;
        std::string password;
        std::string consumerSecret;
        std::vector<std::string> events;
        QString failureBody;
    };
    const std::string secret = TwitterFake::consumerSecret;
    // A cookie for localhost is stored first so that the header check below can show the engine's
    // request goes out without it.
    CookieJar::shared().setCookie(Cookie("session", "kept by the jar", "localhost"));
    const std::vector<Case> cases{
        {"right password",
         TwitterFake::username,
         TwitterFake::password,
         secret,
         {"started", "succeeded", "token", "finished"},
         ""},
        {"wrong password",
         TwitterFake::username,
         "wrong",
         secret,
         {"started", "failed HTTP 401", "finished"},
         "Invalid user name or password"},
        {"empty name",
         "",
         TwitterFake::password,
         secret,
         {"started", "failed HTTP 401", "finished"},
         "Invalid user name or password"},
        {"signed with another secret",
         TwitterFake::username,
         TwitterFake::password,
         "other",
         {"started", "failed HTTP 401", "finished"},
         "Invalid signature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared on each case so that the recorder only holds a token the current case produced.
        recorder.lastToken.reset();
        // Set on every case because the consumer secret is what the signature case changes.
        engine->setConsumerKey(q(TwitterFake::consumerKey), q(c.consumerSecret));
        const QString id = engine->getXAuthAccessTokenForUsername(q(c.username), q(c.password));
        // An empty identifier would mean nothing was sent, so waiting on it would prove nothing.
        ASSERT_FALSE(id.isEmpty());
        ASSERT_TRUE(recorder.waitForFinish(id));
        EXPECT_EQ(recorder.events(id), c.events);
        // Connections are released on failure as well as on success.
        EXPECT_EQ(engine->numberOfConnections(), 0);
        // All three failures are HTTP 401. Only the body kept in the error's userInfo under "body"
        // separates a bad password from a bad signature.
        if (!c.failureBody.isEmpty()) {
            EXPECT_EQ(recorder.lastError.userInfo().value("body").toString(), c.failureBody);
        }
    }
    // The fake refuses only a signature that does not verify. The wrong password and the empty
    // name pass that check and are answered with 401 afterwards.
    ASSERT_EQ(fake.refusals().size(), 1u)
        << "only the request signed with another secret is refused";

    // The first request is the right-password case. Its body shows the xAuth escaping: a space
    // becomes %20, @ becomes %40, & becomes %26 and = becomes %3D.
    const RecordedRequest request = fake.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/oauth/access_token");
    EXPECT_EQ(
        request.body,
        "x_auth_mode=client_auth&x_auth_username=ann&x_auth_password=right%20p%40ss%20word%26%3D");
    // The sign-in carries no client header, whereas status updates do (see the update test below).
    EXPECT_FALSE(request.hasHeader("X-Twitter-Client"));
    EXPECT_FALSE(request.hasHeader("Cookie")) << "the engine's requests go without stored cookies";
    // The jar is emptied here so that the localhost cookie stored above does not outlive this
    // test.
    CookieJar::shared().removeAll();
    // This is verified with no token secret, since none had been issued yet.
    const auto verdict = fake.verify(request, "");
    EXPECT_EQ(verdict.oauthValue("oauth_token"), "") << "no token is sent before there is one";
}

// The token the fake issues must reach the delegate unchanged. Handed back to the engine, that
// token must then sign the next status update.
TEST_F(BXTwitterEngineSignInTest, TheIssuedTokenReachesTheDelegateAndSignsTheNextUpdate)
{
    const QString signInID =
        engine->getXAuthAccessTokenForUsername(q(TwitterFake::username), q(TwitterFake::password));
    ASSERT_TRUE(recorder.waitForFinish(signInID));
    ASSERT_TRUE(recorder.lastToken);
    EXPECT_EQ(*recorder.lastToken,
              OAToken(q(TwitterFake::issuedToken), q(TwitterFake::issuedSecret)));

    // The recorder's token is given to the engine as a delegate would give it. The update's
    // signature below depends on it.
    engine->setAccessToken(recorder.lastToken);
    const QString updateID = engine->sendUpdate("Erased the crowd: https://pic.example/x1");
    ASSERT_TRUE(recorder.waitForFinish(updateID));
    // "statuses 1" means the update's reply was parsed into a single status.
    EXPECT_EQ(recorder.events(updateID),
              (std::vector<std::string>{"started", "succeeded", "statuses 1", "finished"}));
    EXPECT_EQ(recorder.lastResults.at(0)["text"].toString(),
              "Erased the crowd: https://pic.example/x1");
    EXPECT_TRUE(fake.refusals().empty()) << fake.refusals().front();
    const RecordedRequest update = onlyRequestFor("/1/statuses/update.json");
    // Verification with the issued secret passes only when the update was signed with the token
    // the sign-in returned.
    EXPECT_EQ(fake.verify(update, TwitterFake::issuedSecret).oauthValue("oauth_token"),
              TwitterFake::issuedToken);
}

// Every case builds one update body, with or without a token, and compares it byte for byte. Empty
// text sends nothing at all.
TEST_F(BXTwitterEngineSignInTest, UpdateBodyEscapesTheTextAndKeepsTheRules)
{
    // Each "e" plus a combining acute accent is two UTF-16 units, giving 200 units. Composed, they
    // are 100 characters, so the whole text fits and is sent in precomposed form.
    const QString decomposed = QString("e\u0301").repeated(100); // 200 units, 100 when composed
    const QString precomposed = QString("\u00e9").repeated(100);
    // 139 "a"s followed by a surrogate pair that fills units 140 and 141. A cut at 140 would split
    // the pair, so the whole emoji is dropped.
    const QString emojiAtTheCut = QString("a").repeated(139) + QString::fromUtf8("😀");
    struct Case {
        const char* name;
        bool signedIn;
        QString text;
        quint64 replyTo;
        double latitude;
        double longitude;
        QString body;
    };
    // An engine constant meaning "no coordinate"; updates that carry it get no lat or long fields.
    const double none = BXTwitterEngine::noCoordinate;
    // Without a token the body gains source=bxtwitterengine. Coordinates are written with eight
    // decimals, and both are dropped when either is out of range (91, -181). 141 x's are cut to
    // 140.
    const std::vector<Case> cases{
        {"reserved characters, no token", false, "a&b=c+d/e,f g", 0, none, none,
         "status=a%26b%3Dc%2Bd%2Fe%2Cf%20g&source=bxtwitterengine"},
        {"signed in: no source", true, "hello", 0, none, none, "status=hello"},
        {"reply and location", true, "hi", 12345, 45.5, -122.25,
         "status=hi&in_reply_to_status_id=12345&lat=45.50000000&long=-122.25000000"},
        {"latitude 91", true, "hi", 0, 91, 10, "status=hi"},
        {"longitude -181", true, "hi", 0, 10, -181, "status=hi"},
        {"141 characters", true, QString(141, 'x'), 0, none, none, "status=" + QString(140, 'x')},
        {"fits once composed", true, decomposed, 0, none, none,
         "status=" + QUrl::toPercentEncoding(precomposed)},
        {"a pair at the cut", true, emojiAtTheCut, 0, none, none, "status=" + QString(139, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The token is cleared on each case so unsigned cases really go unsigned; signIn sets one
        // again where the case needs it.
        engine->setAccessToken(std::nullopt);
        if (c.signedIn)
            signIn();
        // The request count is taken before sending, so the request at that index is this case's
        // update and not an earlier sign-in.
        const std::size_t before = fake.requests().size();
        const QString id = engine->sendUpdate(c.text, c.replyTo, c.latitude, c.longitude);
        ASSERT_TRUE(recorder.waitForFinish(id));
        const RecordedRequest request = fake.requests().at(before);
        EXPECT_EQ(request.target, "/1/statuses/update.json");
        EXPECT_EQ(request.body, s(c.body));
        EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(request.header("X-Twitter-Client"), "BXTwitterEngine");
        // An Authorization header appears only when a token is set.
        EXPECT_EQ(request.hasHeader("Authorization"), c.signedIn);
        EXPECT_EQ(recorder.events(id).back(), "finished");
    }
    EXPECT_TRUE(fake.refusals().empty()) << fake.refusals().front();
    EXPECT_TRUE(engine->sendUpdate("").isEmpty()) << "no text, nothing sent";
}

} // namespace
