// Redirects against the scripted server: what the next request keeps (method, body, headers,
// cookies, credentials), where it goes, how many are followed, and which are refused.
#include "RequestTestSupport.h"

#include "platform/net/CookieJar.h"
#include "support/net/ScriptedServer.h"
#include "support/net/TestCertificateAuthority.h"

using testsupport::ScriptedServer;
using testsupport::ServerScript;

namespace {

class QNHTTPRequestRedirectTest : public RequestTest {
protected:
    // Runs after every test in this fixture and empties the shared cookie jar, so cookies set by
    // one test (the origin test puts two in it) never reach the requests of the next.
    void TearDown() override { CookieJar::shared().removeAll(); }
};

// Builds a one-answer script with the given status, the body "moved" and a Location header; the
// cases below pass both relative paths and absolute addresses as the location.
ServerScript redirectTo(int status, const std::string& location)
{
    return ServerScript::respond(status, "moved", {{"Location", location}});
}

TEST_F(QNHTTPRequestRedirectTest, ThePostIsRepeatedOrTurnedIntoAPlainGet)
{
    // One row per redirect: method is what the second request must use, and keepsBodyAndHeaders
    // says whether the body, its Content-Length and the custom X-Caption header travel with it.
    struct Case {
        int status;
        bool rfc2616;
        const char* method;
        bool keepsBodyAndHeaders;
    };
    // Without RFC 2616 behaviour, 301, 302 and 303 all become a bare GET and only 307 repeats the
    // POST; with it, 302 also repeats the POST while 303 still turns into a GET.
    const std::vector<Case> cases{
        {301, false, "GET", false}, {302, false, "GET", false}, {303, false, "GET", false},
        {307, false, "POST", true}, {302, true, "POST", true},  {303, true, "GET", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.status << (c.rfc2616 ? " with" : " without") << " RFC 2616 behaviour");
        // A fresh server for each case, so requests().at(0) is always this case's POST to /form
        // and at(1) the request that followed the redirect.
        ScriptedServer server;
        server.enqueue("/form", redirectTo(c.status, "/landing"));
        server.enqueue("/landing", ServerScript::respond(200, "landed"));
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/form")));
        request->setShouldUseRFC2616RedirectBehaviour(c.rfc2616);
        request->addRequestHeader("User-Agent", "Mine/1");
        request->addRequestHeader("X-Caption", "a lake");
        request->appendPostData("photo=1");
        run(request, delegate);

        ASSERT_EQ(delegate.count("finished"), 1);
        EXPECT_EQ(request->responseString(), "landed");
        EXPECT_EQ(request->redirectCount(), 1);
        EXPECT_EQ(request->originalURL(), urlOf(server.url("/form")));
        EXPECT_EQ(request->url(), urlOf(server.url("/landing")));
        // User-Agent is expected in every case, so a header added by the caller can be kept even
        // when X-Caption is dropped.
        const auto sent = server.requests().at(1);
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.header("User-Agent"), "Mine/1");
        EXPECT_EQ(sent.body, c.keepsBodyAndHeaders ? "photo=1" : "");
        EXPECT_EQ(sent.hasHeader("Content-Length"), c.keepsBodyAndHeaders);
        EXPECT_EQ(sent.hasHeader("X-Caption"), c.keepsBodyAndHeaders);
        EXPECT_EQ(sent.header("Accept-Encoding"), "gzip") << "standard headers are built again";
    }
}

TEST_F(QNHTTPRequestRedirectTest, RelativeLocationsResolveAgainstTheCurrentAddress)
{
    ScriptedServer server;
    // From /albums/new, the ../ climbs out of /albums/ to the root, giving /photos/7; the query
    // string survives the resolution.
    server.enqueue("/albums/new", redirectTo(302, "../photos/7?size=large"));
    server.enqueue("/photos/7", ServerScript::respond(200, "photo 7"));
    RecordingDelegate delegate;
    auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/albums/new")));
    run(request, delegate);
    ASSERT_EQ(delegate.count("finished"), 1);
    EXPECT_EQ(server.requests().at(1).target, "/photos/7?size=large");
    EXPECT_EQ(request->url(), urlOf(server.url("/photos/7?size=large")));
}

TEST_F(QNHTTPRequestRedirectTest, FiveRedirectsAreFollowedAndTheSixthFails)
{
    // With 5 redirects there are six responses and the trailing 200 is reached; with 6, the sixth
    // response is itself a redirect, it is refused, and the queued 200 is never fetched.
    for (const int redirects : {5, 6}) {
        SCOPED_TRACE(redirects);
        ScriptedServer server;
        for (int i = 0; i < redirects; ++i)
            server.enqueue("/hop", redirectTo(302, "/hop"));
        server.enqueue("/hop", ServerScript::respond(200, "arrived"));
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/hop")));
        run(request, delegate);
        if (redirects == 5) {
            ASSERT_EQ(delegate.count("finished"), 1);
            EXPECT_EQ(request->responseString(), "arrived");
            EXPECT_EQ(server.connectionCount(), 1) << "every hop on the kept-alive connection";
        } else {
            ASSERT_EQ(delegate.failures.size(), 1u);
            // The same code 9 is returned below for a redirect from HTTPS to HTTP, with a
            // different description.
            EXPECT_EQ(delegate.failures[0].code(), 9);
            EXPECT_EQ(delegate.failures[0].localizedDescription(),
                      "The request failed because it redirected too many times");
            // Six requests: the original and the five followed hops; the sixth Location is never
            // requested.
            EXPECT_EQ(server.requests().size(), 6u);
        }
        // Both runs count six starts, one for the first request and one for each followed
        // redirect.
        EXPECT_EQ(delegate.count("started"), 6) << "each attempt starts anew";
    }
}

TEST_F(QNHTTPRequestRedirectTest, OnlyWebAddressesAreFollowedAndNeverFromHttpsToHttp)
{
    ScriptedServer plain;
    // plain answers any request to /, so an empty request list at the end shows that the redirect
    // was refused, not that the server had nothing to answer.
    plain.on("/", [](const auto&) { return ServerScript::respond(200, "in clear"); });
    ScriptedServer secure({.tls = &testsupport::TestCertificateAuthority::shared().localhost()});
    // The Location is an absolute plain HTTP address, so following it would leave HTTPS.
    secure.enqueue("/down", redirectTo(302, plain.url("/")));
    RecordingDelegate refused;
    run(QNHTTPRequest::requestWithURL(urlOf(secure.url("/down"))), refused);
    ASSERT_EQ(refused.failures.size(), 1u);
    EXPECT_EQ(refused.failures[0].code(), 9);
    EXPECT_EQ(refused.failures[0].localizedDescription(),
              "The request was redirected from a secure to an insecure address");
    EXPECT_TRUE(plain.requests().empty());

    // A Location with a scheme other than HTTP or HTTPS is neither followed nor an error: the
    // request finishes with the 302 itself and a redirect count of zero.
    plain.enqueue("/elsewhere", redirectTo(302, "file:///etc/passwd"));
    RecordingDelegate notFollowed;
    auto request = QNHTTPRequest::requestWithURL(urlOf(plain.url("/elsewhere")));
    run(request, notFollowed);
    ASSERT_EQ(notFollowed.count("finished"), 1);
    EXPECT_EQ(request->responseStatusCode(), 302);
    EXPECT_EQ(request->redirectCount(), 0);
}

TEST_F(QNHTTPRequestRedirectTest,
       ARepeatedRequestCarriesTheNewAddressesCookiesAndCredentialsOnlyToTheirOrigin)
{
    ScriptedServer first, second;
    CookieJar::shared().setCookie(Cookie("first_session", "1", "127.0.0.1"));
    CookieJar::shared().setCookie(Cookie("second_pref", "2", "localhost"));
    // Differs from the first server in both host name and port, so it is another origin.
    const std::string otherHost = "http://localhost:" + std::to_string(second.port()) + "/next";
    struct Case {
        const char* name;
        ScriptedServer* target;
        std::string location;
        std::string cookie;
        bool keepsAuthorization;
    };
    const std::vector<Case> cases{
        {"same origin", &first, "/next", "first_session=1", true},
        {"another host and port", &second, otherHost, "second_pref=2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 307 keeps the POST and its body in both cases, so only cookies and Authorization
        // differ between them; first is shared and its queue grows by one /upload per case.
        first.enqueue("/upload", redirectTo(307, c.location));
        c.target->enqueue("/next", ServerScript::respond(200, "stored"));
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(first.url("/upload")));
        request->addRequestHeader("Authorization", "Bearer secret");
        request->appendPostData("photo bytes");
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        // back() is the redirected request on the target; for the same origin it follows that
        // case's /upload on first.
        const auto sent = c.target->requests().back();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.body, "photo bytes");
        EXPECT_EQ(sent.header("Cookie"), c.cookie);
        // The caller's Authorization header is carried only when the redirect stays on the same
        // origin.
        EXPECT_EQ(sent.hasHeader("Authorization"), c.keepsAuthorization);
    }
    // The very first request, before any redirect, already carried only the cookie scoped to the
    // first host.
    EXPECT_EQ(first.requests().front().header("Cookie"), "first_session=1");
}

} // namespace
