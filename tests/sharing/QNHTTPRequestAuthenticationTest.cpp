// Requests against servers and proxies that want credentials (checked by the test server's own
// code): what is sent before any challenge and from the session, each scheme's answer to its
// challenge with right, wrong and missing credentials, the delegate's question, proxies plain
// and tunnelled, credentials that stay with their origin, and the keyring (in memory here).
#include "RequestTestSupport.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/MemorySecretStore.h"
#include "sharing/fakes/ChallengingServer.h"
#include "sharing/http/QNHTTPRequestError.h"
#include "support/TestData.h"
#include "support/net/TestCertificateAuthority.h"

#include <QFile>

using testsupport::ChallengingServer;
using testsupport::RecordedRequest;
using testsupport::ScriptedServer;
using testsupport::ServerScript;
using testsupport::TestCertificateAuthority;
using Scheme = ChallengingServer::Scheme;

namespace {

// The account has a user, a password and a domain. Its domain is not empty, so tests that must not
// look like NTLM copy it without the domain.
const ChallengingServer::Account ann{"ann", "right p@ss: word", "QUORVEL"};

class QNHTTPRequestAuthenticationTest : public RequestTest {
protected:
    void SetUp() override
    {
        // Each test gets a fresh in-memory secret store and a cleared session, so no credentials
        // from an earlier test are presented.
        RequestTest::SetUp();
        auto store = std::make_unique<MemorySecretStore>();
        secrets = store.get();
        SecretStore::setShared(std::move(store));
        QNHTTPRequest::clearSession();
    }
    // secrets points at the store handed to setShared, so it is valid only between SetUp and this
    // reset.
    void TearDown() override { SecretStore::setShared(nullptr); }

    static std::shared_ptr<QNHTTPRequest> requestTo(const std::string& url,
                                                    const ChallengingServer::Account& account = {})
    {
        // The default account is empty, which leaves the user, password and domain empty: the
        // request starts with no credentials.
        auto request = QNHTTPRequest::requestWithURL(urlOf(url));
        request->setUsername(QString::fromStdString(account.user));
        request->setPassword(QString::fromStdString(account.password));
        request->setDomain(QString::fromStdString(account.domain));
        return request;
    }

    static void expectAuthenticationFailure(const RecordingDelegate& delegate)
    {
        ASSERT_EQ(delegate.failures.size(), 1u);
        EXPECT_EQ(delegate.failures[0].domain(), QNHTTPRequestError::domain);
        EXPECT_EQ(delegate.failures[0].code(), QNHTTPRequestError::Authentication);
        EXPECT_EQ(delegate.failures[0].localizedDescription(), "Authentication needed");
    }

    MemorySecretStore* secrets = nullptr;
};

std::string authorizationOf(const RecordedRequest& request)
{
    return request.header("Authorization");
}

TEST_F(QNHTTPRequestAuthenticationTest, CredentialsGoAtOnceAndTheSessionPresentsThemAgain)
{
    ChallengingServer server(Scheme::Basic, ann);
    server.protect("/a");
    server.protect("/b");
    struct Step {
        const char* name;
        std::string path;
        bool withCredentials;
        bool clearSessionFirst;
        bool finished;
    };
    // The first step sends its credentials before any challenge. The next two get them from the
    // session, for the same URL and then another path on the same origin. Once the session is
    // cleared, a bare request meets the 401 with nothing to answer it.
    const std::vector<Step> steps{
        {"given to the request", "/a", true, false, true},
        {"the same URL, from the session", "/a", false, false, true},
        {"the same origin, from the session", "/b", false, false, true},
        {"after the session is cleared", "/a", false, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.clearSessionFirst)
            QNHTTPRequest::clearSession();
        const std::size_t before = server.requests().size();
        RecordingDelegate delegate;
        // A pair without a domain: one with a domain is for NTLM, which is never sent ahead.
        const ChallengingServer::Account pair{ann.user, ann.password, ""};
        run(requestTo(server.url(step.path),
                      step.withCredentials ? pair : ChallengingServer::Account{}),
            delegate);
        EXPECT_EQ(delegate.count("finished"), step.finished ? 1 : 0);
        const auto requests = server.requests();
        // Every step makes exactly one request. Credentials sent ahead need no challenge, and a
        // request with none cannot answer the 401.
        ASSERT_EQ(requests.size(), before + 1)
            << "no challenge was needed, or none could be answered";
        // An Authorization header is present exactly when the step finished.
        EXPECT_EQ(!authorizationOf(requests.back()).empty(), step.finished);
        if (!step.finished)
            expectAuthenticationFailure(delegate);
    }
}

TEST_F(QNHTTPRequestAuthenticationTest, EachSchemeAnswersItsChallenge)
{
    struct Case {
        Scheme scheme;
        const char* credentials; // "right", "wrong" or "none"
        bool finished;
        int applications;
        std::size_t requests;
        QString method;
        QString realm;
    };
    const QString realm = QString::fromStdString(ChallengingServer::realm);
    // Traced: Basic and Digest take one 401 and then one answered request, giving 2 requests and 1
    // application. NTLM needs two answered legs after the first 401, giving 3 requests and 2
    // applications. With no credentials, every scheme stops after 1 request and 0 applications.
    // NTLM reports an empty realm.
    const std::vector<Case> cases{
        {Scheme::Basic, "right", true, 1, 2, "Basic", realm},
        {Scheme::Basic, "wrong", false, 1, 2, "Basic", realm},
        {Scheme::Basic, "none", false, 0, 1, "Basic", realm},
        {Scheme::Digest, "right", true, 1, 2, "Digest", realm},
        {Scheme::Digest, "wrong", false, 1, 2, "Digest", realm},
        {Scheme::DigestSha256, "right", true, 1, 2, "Digest", realm},
        {Scheme::DigestSha256, "none", false, 0, 1, "Digest", realm},
        {Scheme::Ntlm, "right", true, 2, 3, "NTLM", ""},
        {Scheme::Ntlm, "wrong", false, 2, 3, "NTLM", ""},
        {Scheme::Ntlm, "none", false, 0, 1, "NTLM", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.toStdString() + " " + c.credentials);
        ChallengingServer server(c.scheme, ann);
        server.protect("/photos");
        ChallengingServer::Account account = ann;
        if (c.credentials == std::string("wrong"))
            account.password = "wrong";
        if (c.credentials == std::string("none"))
            account = {};
        auto request = requestTo(server.url("/photos"), account);
        // Turning off sending ahead makes every scheme start from a challenge, so the counts
        // include it.
        request->setShouldPresentCredentialsBeforeChallenge(false);
        RecordingDelegate delegate;
        run(request, delegate);
        EXPECT_EQ(delegate.count("finished"), c.finished ? 1 : 0);
        if (!c.finished)
            expectAuthenticationFailure(delegate);
        EXPECT_EQ(request->authenticationRetryCount(), c.applications);
        EXPECT_EQ(server.requests().size(), c.requests);
        EXPECT_EQ(request->authenticationScheme(), c.method);
        EXPECT_EQ(request->authenticationRealm(), c.realm);
        if (c.scheme == Scheme::Ntlm && c.applications == 2) {
            const auto legs = server.ntlmLegs();
            ASSERT_EQ(legs.size(), 2u);
            // Each leg's text begins with its connection before the ":", so equal prefixes mean
            // both answers came on one connection.
            EXPECT_EQ(legs[0].substr(0, legs[0].find(':')), legs[1].substr(0, legs[1].find(':')))
                << "both legs on one connection";
        }
    }
}

TEST_F(QNHTTPRequestAuthenticationTest, ADelegateAskedForCredentialsCancelsOrRetries)
{
    enum class Answer { CancelAuthentication, Retry, CancelRequest };
    struct Case {
        const char* name;
        Answer answer;
        long failureCode; // 0: finished
    };
    const std::vector<Case> cases{
        {"cancel the authentication", Answer::CancelAuthentication,
         QNHTTPRequestError::Authentication},
        {"retry with credentials", Answer::Retry, 0},
        {"cancel the request while it waits", Answer::CancelRequest,
         QNHTTPRequestError::RequestCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChallengingServer server(Scheme::Basic, ann);
        server.protect("/photos");
        auto request = requestTo(server.url("/photos"));
        // A person answering takes longer than the time-out: none runs meanwhile.
        request->setTimeOutSeconds(0.25);
        RecordingDelegate delegate;
        delegate.answersQuestions = true;
        delegate.onAuthentication = [&, answer = c.answer](QNHTTPRequest& asked) {
            // Retry is answered 750 ms later, three times the 0.25 s time-out, so a finished
            // request shows the time-out stayed off while waiting. The two cancels answer at once.
            const auto later = std::chrono::milliseconds(answer == Answer::Retry ? 750 : 0);
            // The answer runs after the callback has returned, so the request is waiting on the
            // delegate when it is cancelled or retried.
            Dispatch::after(later, [&asked, answer] {
                if (answer == Answer::CancelAuthentication)
                    asked.cancelAuthentication();
                if (answer == Answer::CancelRequest)
                    asked.cancel();
                if (answer != Answer::Retry)
                    return;
                asked.setUsername(QString::fromStdString(ann.user));
                asked.setPassword(QString::fromStdString(ann.password));
                asked.retryUsingSuppliedCredentials();
            });
        };
        run(request, delegate);
        EXPECT_EQ(delegate.count("authentication"), 1);
        EXPECT_TRUE(delegate.allOnMainThread);
        EXPECT_EQ(delegate.count("finished"), c.failureCode == 0 ? 1 : 0);
        if (c.failureCode != 0) {
            ASSERT_EQ(delegate.failures.size(), 1u);
            EXPECT_EQ(delegate.failures[0].code(), c.failureCode);
        }
        // After either cancel, the request must still reach isFinished, or its slot in the queue
        // stays taken.
        EXPECT_TRUE(waitUntil([&] { return request->isFinished(); }))
            << "the queue's slot is freed";
    }
}

TEST_F(QNHTTPRequestAuthenticationTest,
       TheQueueAnswersWhenThereIsNoDelegateAndASynchronousRunWaitsForIt)
{
    struct Case {
        const char* name;
        bool synchronous;
    };
    for (const Case& c : std::vector<Case>{{"asynchronous, asked through the queue", false},
                                           {"synchronous on the main thread", true}}) {
        SCOPED_TRACE(c.name);
        ChallengingServer server(Scheme::Digest, ann);
        server.protect("/photos");
        auto request = requestTo(server.url("/photos"));
        RecordingDelegate queue;
        queue.answersQuestions = true;
        // Answered later, from the main thread's queue, as a dialog would.
        queue.onAuthentication = [](QNHTTPRequest& asked) {
            Dispatch::main().async([&asked] {
                asked.setUsername(QString::fromStdString(ann.user));
                asked.setPassword(QString::fromStdString(ann.password));
                asked.retryUsingSuppliedCredentials();
            });
        };
        // The request has no delegate, so the question about credentials goes to the queue.
        request->setQueue(&queue);
        if (c.synchronous)
            request->startSynchronous();
        else
            request->startAsynchronous();
        // The test waits for the queue to see the end, because an asynchronous start returns at
        // once.
        ASSERT_TRUE(waitUntil([&] { return queue.ended(); }));
        EXPECT_EQ(queue.count("authentication"), 1);
        EXPECT_EQ(queue.count("finished"), 1);
        EXPECT_EQ(request->responseString(), "welcome");
    }
}

TEST_F(QNHTTPRequestAuthenticationTest, TheBodyOfAnAnsweredChallengeIsNobodysData)
{
    testsupport::ScratchDir folder;
    struct Case {
        const char* name;
        bool toFile;
    };
    for (const Case& c :
         std::vector<Case>{{"downloaded to a file", true}, {"taken by the delegate", false}}) {
        SCOPED_TRACE(c.name);
        ChallengingServer server(Scheme::Basic, ann);
        server.protect("/photo");
        auto request = requestTo(server.url("/photo"), ann);
        // Not sending ahead forces a 401 first. Only the final "welcome" body may reach the file
        // or the delegate; the challenge's body must not.
        request->setShouldPresentCredentialsBeforeChallenge(false);
        const QString destination = QString::fromStdString(folder.file(c.name).string());
        if (c.toFile)
            request->setDownloadDestinationPath(destination);
        RecordingDelegate delegate;
        delegate.takesData = !c.toFile;
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        if (c.toFile) {
            QFile file(destination);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "welcome");
        } else {
            EXPECT_EQ(delegate.data, "welcome");
        }
    }
}

TEST_F(QNHTTPRequestAuthenticationTest, AChallengeNoSchemeHereCanAnswerFails)
{
    ScriptedServer server;
    // A bare "Negotiate" challenge names no scheme the request can answer. It fails with the
    // credentials error, not the authentication one.
    server.enqueue("/photos", ServerScript::respond(401, "", {{"WWW-Authenticate", "Negotiate"}}));
    RecordingDelegate delegate;
    run(requestTo(server.url("/photos"), ann), delegate);
    ASSERT_EQ(delegate.failures.size(), 1u);
    EXPECT_EQ(delegate.failures[0].code(),
              QNHTTPRequestError::InternalErrorWhileApplyingCredentials);
    EXPECT_EQ(delegate.failures[0].localizedDescription(),
              "Failed to get authentication object from response headers");
}

TEST_F(QNHTTPRequestAuthenticationTest,
       ARefusedDigestPasswordGoesToTheDelegateAndAStaleNonceDoesNot)
{
    struct Case {
        const char* name;
        std::string password;
        int staleNonces;
        int questions;
        int applications;
    };
    // With a wrong password, the Digest answer is refused and the delegate is asked once; its
    // right password makes the second application. A stale nonce is retried once with the same
    // credentials without asking. Both cases end in one acceptance.
    const std::vector<Case> cases{
        {"wrong password, then the delegate's", "wrong", 0, 1, 2},
        {"a stale nonce is one quiet retry", ann.password, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChallengingServer server(Scheme::Digest, ann);
        server.protect("/photos");
        server.answerStaleNonces(c.staleNonces);
        auto request = requestTo(server.url("/photos"), {ann.user, c.password, ""});
        RecordingDelegate delegate;
        delegate.answersQuestions = true;
        delegate.onAuthentication = [](QNHTTPRequest& asked) {
            asked.setPassword(QString::fromStdString(ann.password));
            asked.retryUsingSuppliedCredentials();
        };
        run(request, delegate);
        EXPECT_EQ(delegate.count("finished"), 1);
        EXPECT_EQ(delegate.count("authentication"), c.questions);
        EXPECT_EQ(request->authenticationRetryCount(), c.applications);
        EXPECT_EQ(server.acceptances(), 1);
    }
}

TEST_F(QNHTTPRequestAuthenticationTest, AnNtlmConnectionIsNotReusedForAnotherUser)
{
    ChallengingServer server(Scheme::Ntlm, ann);
    server.protect("/private");
    // /public needs no credentials.
    server.server().on("/public",
                       [](const RecordedRequest&) { return ServerScript::respond(200, "open"); });

    RecordingDelegate signedIn;
    run(requestTo(server.url("/private"), ann), signedIn);
    ASSERT_EQ(signedIn.count("finished"), 1);
    const int signedInConnection = server.requests().back().connection;

    RecordingDelegate anonymous;
    run(requestTo(server.url("/public")), anonymous);
    ASSERT_EQ(anonymous.count("finished"), 1);
    // NTLM signs in a connection rather than a request, so the anonymous request must arrive on a
    // different one.
    EXPECT_NE(server.requests().back().connection, signedInConnection)
        << "the signed-in connection acts as ann for whoever uses it";
}

TEST_F(QNHTTPRequestAuthenticationTest, ProxiesAskTooPlainAndTunnelled)
{
    struct Case {
        const char* name;
        Scheme scheme;
        bool tunnel;
    };
    const std::vector<Case> cases{
        {"plain, Basic", Scheme::Basic, false},
        {"plain, Digest", Scheme::Digest, false},
        {"tunnel, Basic", Scheme::Basic, true},
        {"tunnel, Digest", Scheme::DigestSha256, true},
        // Both legs on one connection: the second CONNECT goes on the connection refused first.
        {"tunnel, NTLM", Scheme::Ntlm, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChallengingServer proxy(c.scheme, ann);
        // The target speaks TLS with a certificate for localhost. The tunnel's CONNECT names
        // localhost and the target's port.
        ScriptedServer target({.tls = &TestCertificateAuthority::shared().localhost()});
        target.enqueue("/photos", ServerScript::respond(200, "welcome through the proxy"));
        std::string url = "http://127.0.0.1:9/photos"; // the proxy answers it itself
        if (c.tunnel) {
            url = target.url("/photos");
            proxy.tunnelAsProxy("localhost:" + std::to_string(target.port()));
        } else {
            proxy.protectAsProxy("/photos");
        }
        auto request = requestTo(url);
        request->setProxyHost("127.0.0.1");
        request->setProxyPort(proxy.server().port());
        request->setProxyUsername(QString::fromStdString(ann.user));
        request->setProxyPassword(QString::fromStdString(ann.password));
        request->setProxyDomain(QString::fromStdString(ann.domain));
        RecordingDelegate delegate;
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        EXPECT_EQ(request->responseString(), "welcome through the proxy");
        const bool ntlm = c.scheme == Scheme::Ntlm;
        // NTLM through the proxy takes two answered legs; Basic and Digest take one.
        EXPECT_EQ(request->proxyAuthenticationRetryCount(), ntlm ? 2 : 1);
        EXPECT_EQ(request->proxyAuthenticationScheme(), ntlm                        ? "NTLM"
                                                        : c.scheme == Scheme::Basic ? "Basic"
                                                                                    : "Digest");
        EXPECT_EQ(proxy.acceptances(), 1);
        if (ntlm) {
            const auto legs = proxy.ntlmLegs();
            ASSERT_EQ(legs.size(), 2u);
            EXPECT_EQ(legs[0].substr(0, legs[0].find(':')), legs[1].substr(0, legs[1].find(':')));
        }
        // The target must never see the proxy's credentials, whichever scheme was used.
        for (const RecordedRequest& seen : target.requests())
            EXPECT_FALSE(seen.hasHeader("Proxy-Authorization"))
                << "the proxy's credentials stay with the proxy";
    }
}

TEST_F(QNHTTPRequestAuthenticationTest, CredentialsStayWithTheirOrigin)
{
    struct Case {
        const char* name;
        int status;
        bool sameOrigin;
    };
    const std::vector<Case> cases{
        {"302 to another port", 302, false},
        {"307 to another port", 307, false},
        {"302 on the same origin", 302, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChallengingServer first(Scheme::Basic, ann);
        ChallengingServer elsewhere(Scheme::Basic, ann);
        elsewhere.protect("/next");
        first.protect("/next");
        const std::string next = c.sameOrigin ? first.url("/next") : elsewhere.url("/next");
        // /start is protected and answers with a redirect to /next, either on the same server or
        // on the other one.
        first.protect("/start", ServerScript::respond(c.status, "", {{"Location", next}}));
        auto request = requestTo(first.url("/start"), ann);
        request->setRequestMethod("POST");
        request->appendPostData("caption");
        RecordingDelegate delegate;
        run(request, delegate);
        if (c.sameOrigin) {
            EXPECT_EQ(delegate.count("finished"), 1);
            EXPECT_FALSE(authorizationOf(first.requests().back()).empty());
            continue;
        }
        // Across origins, the redirected request reaches the other server once, without
        // Authorization. Its 401 is left unanswered, so the request fails.
        expectAuthenticationFailure(delegate);
        const auto seen = elsewhere.requests();
        ASSERT_EQ(seen.size(), 1u)
            << "its challenge is not answered with the first origin's credentials";
        EXPECT_FALSE(seen[0].hasHeader("Authorization"));
    }
}

TEST_F(QNHTTPRequestAuthenticationTest, SessionCredentialsOfHttpsAreNeverPresentedOverHttp)
{
    // The session entry is stored with the scheme of this round, while the request always goes to
    // the plain-http server. The entry is presented only when its scheme is http as well.
    for (const char* scheme : {"https", "http"}) {
        SCOPED_TRACE(scheme);
        QNHTTPRequest::clearSession();
        ScriptedServer server;
        server.enqueue("/x", ServerScript::respond(200, "ok"));
        const std::string origin =
            std::string(scheme) + "://127.0.0.1:" + std::to_string(server.port()) + "/";
        QNHTTPRequest::SessionCredentials entry;
        entry.credentials =
            std::make_shared<const HTTPCredentials>(HTTPCredentials{"ann", "secret", ""});
        entry.url = urlOf(origin);
        entry.authenticationScheme = "Basic";
        QNHTTPRequest::storeAuthenticationCredentialsInSessionStore(entry);
        RecordingDelegate delegate;
        run(requestTo(server.url("/x")), delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        EXPECT_EQ(server.requests().at(0).hasHeader("Authorization"),
                  scheme == std::string("http"));
    }
}

TEST_F(QNHTTPRequestAuthenticationTest, TheKeyringKeepsCredentialsAcrossSessions)
{
    ChallengingServer server(Scheme::Basic, ann);
    server.protect("/photos");
    auto first = requestTo(server.url("/photos"), ann);
    first->setUseKeychainPersistence(true);
    first->setShouldPresentCredentialsBeforeChallenge(false);
    RecordingDelegate delegate;
    run(first, delegate);
    ASSERT_EQ(delegate.count("finished"), 1);
    // Saving to the keyring is asynchronous, so the test waits until the store holds one entry
    // before reading it back.
    ASSERT_TRUE(waitUntil([&] { return secrets->count() == 1; }));
    const QString key =
        QString("http-credentials http://127.0.0.1:%1 Quorvel tests").arg(server.server().port());
    std::optional<HTTPCredentials> saved;
    // The lookup uses host, port, scheme and realm, and reports through a callback. saved stays
    // empty if no entry matches.
    QNHTTPRequest::savedCredentialsForHost(
        "127.0.0.1", server.server().port(), "http", "Quorvel tests",
        [&](std::optional<HTTPCredentials> found) { saved = found; });
    EXPECT_EQ(saved, (HTTPCredentials{QString::fromStdString(ann.user),
                                      QString::fromStdString(ann.password), ""}))
        << "saved under " << key.toStdString();

    struct Case {
        const char* name;
        bool keychain;
        bool finished;
    };
    // After clearing the session, only a request that uses the keyring finds ann's credentials.
    // Without it, the request has none and the challenge fails.
    for (const Case& c : std::vector<Case>{{"a new session keeping credentials", true, true},
                                           {"a new session not using the keyring", false, false}}) {
        SCOPED_TRACE(c.name);
        QNHTTPRequest::clearSession();
        auto request = requestTo(server.url("/photos"));
        request->setUseKeychainPersistence(c.keychain);
        RecordingDelegate later;
        run(request, later);
        EXPECT_EQ(later.count("finished"), c.finished ? 1 : 0);
    }
}

TEST_F(QNHTTPRequestAuthenticationTest, SavedProxyCredentialsAreAlwaysLookedUp)
{
    ChallengingServer proxy(Scheme::Basic, ann);
    proxy.protectAsProxy("/photos");
    bool saved = false;
    // The proxy credentials are saved first, and the test waits for the callback to confirm the
    // save before building the request.
    QNHTTPRequest::saveCredentialsForProxy(
        {QString::fromStdString(ann.user), QString::fromStdString(ann.password), ""}, "127.0.0.1",
        proxy.server().port(), "Quorvel tests", [&](bool ok, QString) { saved = ok; });
    ASSERT_TRUE(waitUntil([&] { return saved; }));
    auto request = requestTo("http://127.0.0.1:9/photos");
    request->setProxyHost("127.0.0.1");
    request->setProxyPort(proxy.server().port());
    RecordingDelegate delegate;
    run(request, delegate);
    EXPECT_EQ(delegate.count("finished"), 1);
    // The request never turned on keyring use, yet it still found the saved proxy credentials, and
    // the flag stays off.
    EXPECT_FALSE(request->useKeychainPersistence());
    EXPECT_EQ(request->proxyCredentials()->user, QString::fromStdString(ann.user));
}

} // namespace
