// The Flickr requests against the Flickr fake: the whole sign-in as a panel drives it (the
// browser's part played by a plain request to the authorisation page), what goes over the wire
// (every signature checked by oauthlib), the errors of each kind, and stopping an exchange.
#include "FlickrRequestTest.h"

#include "sharing/OAuthCallbackCheck.h"
#include "sharing/flickr/OFExtractURLQueryParameter.h"
#include "sharing/flickr/OFFlickrAPIRequestError.h"
#include "sharing/http/QNHTTPRequestError.h"
#include "support/QtPrinters.h"

#include <QUrlQuery>

using testsupport::FlickrFake;
using testsupport::RecordedRequest;
using testsupport::ServerScript;

namespace {

// Adds browser and witness helpers to the Flickr fixture.
class OFFlickrAPIRequestTest : public FlickrRequestTest {
protected:
    // What the browser does with the authorisation page: the address it is sent on to.
    QString followAuthorizationPage(const QUrl& page)
    {
        // Redirects are off, so the 302 and its Location header can be read instead of being
        // followed to the callback address.
        auto browser = QNHTTPRequest::requestWithURL(page);
        browser->setShouldRedirect(false);
        RecordingDelegate delegate;
        run(browser, delegate);
        EXPECT_EQ(browser->responseStatusCode(), 302);
        return browser->responseHeaders().value("Location");
    }

    // A request of its own that runs an API call to its end, so that whatever an earlier
    // exchange would still have said has had its chance.
    void runWitnessCall()
    {
        // The witness has its own recorder, so its "completed" never lands in the fixture's
        // recorder. Any line that appears there afterwards came from the earlier exchange.
        FlickrRequestRecorder witnessRecorder;
        OFFlickrAPIRequest witness(context);
        witness.setDelegate(&witnessRecorder);
        witness.callAPIMethodWithGET("flickr.test.login", {});
        ASSERT_TRUE(witnessRecorder.waitForEvents(1));
    }
};

// The panel's order: get the request token, switch the context to it, build the authorisation
// page, take the callback parameters from the browser's redirect, then fetch the access token with
// the returned token and verifier. The callback check confirms the redirect carried the request
// token it expected.
TEST_F(OFFlickrAPIRequestTest, SignsInThroughTheBrowserAndTestsTheToken)
{
    OAuthCallbackCheck check;
    const QString callback = check.begin();
    request->fetchOAuthRequestTokenWithCallbackURL(QUrl(callback));
    ASSERT_TRUE(recorder.waitForEvents(1));
    ASSERT_EQ(recorder.events.back(), "request token 72157-request request secret/+");
    context->setOAuthToken(q(FlickrFake::requestToken));
    context->setOAuthTokenSecret(q(FlickrFake::requestSecret));
    check.expectRequestToken(q(FlickrFake::requestToken));

    const QUrl page =
        context->userAuthorizationURLWithRequestToken(q(FlickrFake::requestToken), "write");
    EXPECT_EQ(page.path(), "/services/oauth/authorize");
    EXPECT_EQ(page.query(QUrl::FullyEncoded), "oauth_token=72157-request&perms=write");
    const QString location = followAuthorizationPage(page);
    const auto parameters = OAuthCallbackURL::extract(QUrl(location), OAuthCallbackURL::base,
                                                      OFExtractURLQueryParameter);
    ASSERT_TRUE(parameters) << location.toStdString();
    ASSERT_TRUE(check.accept(*parameters));

    // As a panel does: the token test starts from inside the access token's callback.
    recorder.afterEvent = [this](OFFlickrAPIRequest& current) {
        // `afterEvent` runs after every ending callback, including the third. Without this check
        // the "completed" callback would start another login, and so on without end.
        if (recorder.events.size() != 2)
            return;
        context->setOAuthToken(q(FlickrFake::accessToken));
        context->setOAuthTokenSecret(q(FlickrFake::accessSecret));
        current.callAPIMethodWithGET("flickr.test.login", {});
    };
    request->fetchOAuthAccessTokenWithRequestToken(parameters->requestToken, parameters->verifier);
    ASSERT_TRUE(recorder.waitForEvents(3));
    EXPECT_EQ(
        recorder.events.at(1),
        "access token 72157-access token access/secret=+ (Ann Example, ann, 12037949754@N01)");
    EXPECT_EQ(recorder.events.at(2), "completed");
    EXPECT_EQ(recorder.lastResponse["user"].toMap()["username"].toMap()["_text"].toString(), "ann");
    // The streamed message is evaluated only when the expectation fails, so `front()` never runs
    // on an empty list.
    EXPECT_TRUE(fake.refusals().empty()) << fake.refusals().front();

    // The wire is checked afterwards. The request token step is signed with an empty token secret
    // and carries the callback, and the access step is signed with the request secret and carries
    // the verifier.
    const RecordedRequest requestToken = fake.requestsFor("/services/oauth/request_token").at(0);
    const auto requestVerdict = fake.verify(requestToken, "");
    EXPECT_EQ(requestVerdict.oauthValue("oauth_callback"), callback.toStdString());
    EXPECT_EQ(requestVerdict.oauthValue("oauth_token"), "")
        << "no token is sent before there is one";
    const auto accessVerdict = fake.verify(fake.requestsFor("/services/oauth/access_token").at(0),
                                           FlickrFake::requestSecret);
    EXPECT_EQ(accessVerdict.oauthValue("oauth_verifier"), FlickrFake::verifier);
    const RecordedRequest call = fake.requestsFor("/services/rest/").at(0);
    // The address holds only the method, so no OAuth parameter travels in the query of a call
    // without arguments.
    EXPECT_EQ(call.target, "/services/rest/?method=flickr.test.login");
    for (const RecordedRequest& sent : fake.requests())
        EXPECT_FALSE(sent.hasHeader("Cookie")) << sent.target;
}

// A value with "&", "=" and "%" must survive query encoding and still verify against the access
// secret. A dummy scheme and host let `QUrlQuery` parse the recorded target.
TEST_F(OFFlickrAPIRequestTest, ArgumentsTravelInTheSignedQuery)
{
    signIn();
    request->callAPIMethodWithGET("flickr.test.login",
                                  {{"extras", "date_taken,tags"}, {"text", "sea & sand = 100%"}});
    ASSERT_TRUE(recorder.waitForEvents(1));
    EXPECT_EQ(recorder.events.back(), "completed");
    const RecordedRequest call = fake.requestsFor("/services/rest/").at(0);
    const QUrlQuery query(QUrl("https://x" + q(call.target)));
    EXPECT_EQ(query.queryItemValue("text", QUrl::FullyDecoded), "sea & sand = 100%");
    EXPECT_EQ(query.queryItemValue("extras", QUrl::FullyDecoded), "date_taken,tags");
    EXPECT_TRUE(fake.verify(call, FlickrFake::accessSecret).valid);
}

// HTTP refusals (401, 502) are our code 2 with the status in the description. Unreadable replies
// are code 1. The service's own errors keep its code and message, and transport failures keep the
// transport domain.
TEST_F(OFFlickrAPIRequestTest, EachKindOfFailureReachesTheDelegateWithItsError)
{
    const QString ours = OFFlickrAPIRequestError::domain;
    const QString service = OFFlickrAPIRequestError::serviceDomain;
    const QString transport = QNHTTPRequestError::domain;
    struct Case {
        const char* name;
        std::function<void(OFFlickrAPIContext&, testsupport::ScriptedServer&)> arrange;
        std::function<void(OFFlickrAPIRequest&)> call;
        QString domain;
        long code;
        QString description;
    };
    const auto requestToken = [](OFFlickrAPIRequest& r) {
        r.fetchOAuthRequestTokenWithCallbackURL(QUrl("quorvel://callback"));
    };
    const auto login = [](OFFlickrAPIRequest& r) {
        r.callAPIMethodWithGET("flickr.test.login", {});
    };
    const auto signedIn = [](OFFlickrAPIContext& c, testsupport::ScriptedServer&) {
        c.setOAuthToken(q(FlickrFake::accessToken));
        c.setOAuthTokenSecret(q(FlickrFake::accessSecret));
    };
    const std::vector<Case> cases{
        {"a wrong verifier",
         [](OFFlickrAPIContext& c, testsupport::ScriptedServer&) {
             c.setOAuthTokenSecret(q(FlickrFake::requestSecret));
         },
         [](OFFlickrAPIRequest& r) {
             r.fetchOAuthAccessTokenWithRequestToken(q(FlickrFake::requestToken), "guessed");
         },
         ours, 2, "Flickr refused the request (HTTP 401)"},
        {"a call without a token", {}, login, service, 98, "Invalid auth token"},
        {"a method the service does not know", signedIn,
         [](OFFlickrAPIRequest& r) { r.callAPIMethodWithGET("flickr.photos.nothing", {}); },
         service, 112, "Method \"flickr.photos.nothing\" not found"},
        {"an error page",
         [](OFFlickrAPIContext&, testsupport::ScriptedServer& s) {
             s.enqueue("/services/rest/", ServerScript::respond(502, "<html>Bad gateway</html>"));
         },
         login, ours, 2, "Flickr refused the request (HTTP 502)"},
        {"a reply that is not XML",
         [](OFFlickrAPIContext&, testsupport::ScriptedServer& s) {
             s.enqueue("/services/rest/", ServerScript::respond(200, "{}"));
         },
         login, ours, 1, "Flickr sent a reply that cannot be read"},
        {"a token reply without a token",
         [](OFFlickrAPIContext&, testsupport::ScriptedServer& s) {
             s.enqueue("/services/oauth/request_token",
                       ServerScript::respond(200, "oauth_callback_confirmed=true"));
         },
         requestToken, ours, 1, "Flickr sent a reply that cannot be read"},
        {"an address that cannot be sent to",
         [](OFFlickrAPIContext& c, testsupport::ScriptedServer&) {
             c.setRESTAPIEndpoint(QUrl("ftp://localhost/rest"));
         },
         login, transport, 5, "Unable to create request (bad url?)"},
        {"nobody listening",
         [](OFFlickrAPIContext& c, testsupport::ScriptedServer&) {
             c.setOAuthEndpoint(QUrl("https://127.0.0.1:1/oauth"));
         },
         requestToken,
         transport,
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.events.clear();
        // Each case works on a copy of the fixture's context, so its arrange step does not carry
        // into later cases. A response enqueued on the shared server is used up by the case's own
        // call.
        auto caseContext = std::make_shared<OFFlickrAPIContext>(*context);
        if (c.arrange)
            c.arrange(*caseContext, fake.server());
        OFFlickrAPIRequest caseRequest(caseContext);
        caseRequest.setDelegate(&recorder);
        c.call(caseRequest);
        // Even a failure known at once, such as a bad address, must reach the delegate only after
        // the call has returned.
        EXPECT_TRUE(recorder.events.empty()) << "the delegate hears nothing from inside the call";
        ASSERT_TRUE(recorder.waitForEvents(1));
        EXPECT_EQ(recorder.events, std::vector<std::string>{"failed " + c.domain.toStdString() +
                                                            " " + std::to_string(c.code)});
        ASSERT_TRUE(recorder.lastError);
        if (!c.description.isEmpty()) {
            EXPECT_EQ(recorder.lastError->localizedDescription(), c.description);
        }
        EXPECT_FALSE(caseRequest.isRunning());
    }
}

// The silent response holds a call open for 20 s. `sent` counts the requests the server has
// received, so each `waitForRequests` waits for the new one. The replacement call and the first
// witness each add one; the last witness needs no count because nothing waits after it.
TEST_F(OFFlickrAPIRequestTest, ACancelledReplacedOrDestroyedExchangeSaysNothing)
{
    signIn();
    const auto silent = [this] {
        fake.server().enqueue("/services/rest/", ServerScript::silence(std::chrono::seconds(20)));
    };
    std::size_t sent = 0;
    const auto startSilentCall = [&] {
        silent();
        request->callAPIMethodWithGET("flickr.test.login", {});
        ASSERT_TRUE(fake.server().waitForRequests(++sent));
        EXPECT_TRUE(request->isRunning());
    };

    // Starting a second call on a running request replaces the first; only the second's
    // "completed" is heard.
    startSilentCall();
    request->callAPIMethodWithGET("flickr.test.login", {});
    ++sent;
    ASSERT_TRUE(recorder.waitForEvents(1));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"completed"})
        << "the replaced call is dropped";

    startSilentCall();
    request->cancel();
    EXPECT_FALSE(request->isRunning());
    ASSERT_NO_FATAL_FAILURE(runWitnessCall());
    ++sent;

    startSilentCall();
    request.reset();
    ASSERT_NO_FATAL_FAILURE(runWitnessCall());
    // Still only the first part's "completed": neither the cancelled call nor the destroyed
    // request said anything.
    EXPECT_EQ(recorder.events.size(), 1u);
}

// A 0.5 s timeout against a 10 s silence is expected to fail with the transport domain's code 2.
TEST_F(OFFlickrAPIRequestTest, ASilentServiceTimesOut)
{
    signIn();
    fake.server().enqueue("/services/rest/", ServerScript::silence(std::chrono::seconds(10)));
    request->setRequestTimeoutInterval(0.5);
    request->callAPIMethodWithGET("flickr.test.login", {});
    ASSERT_TRUE(recorder.waitForEvents(1));
    EXPECT_EQ(recorder.events.back(), "failed QNHTTPRequestErrorDomain 2");
}

} // namespace
