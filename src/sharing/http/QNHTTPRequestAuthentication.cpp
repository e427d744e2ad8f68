// QNHTTPRequest, authentication: credentials presented before any challenge (the request's own
// pair as Basic, or what the session used for the same place), and the answer to a 401 or 407.
// The answer takes the challenge into the side's authentication object; credentials refused are
// dropped and others looked for; credentials still in play are applied again (NTLM's second leg,
// a stale Digest nonce); otherwise they are looked for, in turn with other requests, in the
// session, the URL, the request (or the request it serves as HEAD), the desktop keyring, and last
// by asking the delegate on the main thread. Each application is counted and remembered in the
// session (and the keyring when asked). Runs on the request's network loop under its lock.
//
// Credentials stay with their origin: after a redirect to another scheme, host or port, the
// request's own pair is not presented and what was negotiated is forgotten. A connection signed in
// by NTLM carries the user's identity in its pool key, so no other user's request reuses it.
#include "sharing/http/QNHTTPRequest.h"

#include "platform/foundation/DataBase64.h"
#include "platform/foundation/Dispatch.h"
#include "platform/net/BasicAuthentication.h"
#include "sharing/http/DelegateAuthenticationLock.h"
#include "sharing/http/KeychainCredentials.h"
#include "sharing/http/QNHTTPRequestError.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

namespace {

using Target = QNHTTPRequest::AuthenticationTarget;

// Picks the process-wide session store for the side. Proxy entries in it are keyed by proxy host
// and port, server entries by URL, as applyCredentials shows; removals here go by the shared
// credentials pointer.
SessionCredentialStore& storeOf(Target target)
{
    return target == Target::Proxy ? SessionCredentialStore::proxies()
                                   : SessionCredentialStore::servers();
}

Error credentialsNotApplied(Target target)
{
    // Used when an authentication object yields no Authorization value for the credentials given;
    // only the message differs between the two sides.
    return QNHTTPRequestError::make(
        QNHTTPRequestError::InternalErrorWhileApplyingCredentials,
        target == Target::Proxy ? QStringLiteral("Failed to apply proxy credentials to request")
                                : QStringLiteral("Failed to apply credentials to request"));
}

Error noAuthenticationObject(const QString& reason)
{
    const Error error = QNHTTPRequestError::make(
        QNHTTPRequestError::InternalErrorWhileApplyingCredentials,
        QStringLiteral("Failed to get authentication object from response headers"));
    // The failure reason from createFromResponse is attached only when it is non-empty; otherwise
    // the plain error goes back as it is.
    if (reason.isEmpty())
        return error;
    // userInfo is taken as a local map, so the error is rebuilt with the same domain and code to
    // carry the added reason.
    QVariantMap userInfo = error.userInfo();
    userInfo.insert(QNHTTPRequestError::failureReasonKey, reason);
    return Error(error.domain(), error.code(), userInfo);
}

bool isCredentialsRefusal(const Error& reason)
{
    // Only a bad user name or a bad password counts as a refusal. Any other reason an object gives
    // for being invalid fails the request instead of starting a new search.
    return reason.domain() == HTTPAuthentication::errorDomain &&
           (reason.code() == HTTPAuthentication::BadUserName ||
            reason.code() == HTTPAuthentication::BadPassword);
}

bool answersFor(const QNHTTPRequestDelegate& delegate, Target target)
{
    // A delegate may answer one side and not the other. askDelegateForCredentials makes this check
    // twice: before it dispatches, and again on the main thread.
    return target == Target::Proxy ? delegate.answersProxyAuthentication()
                                   : delegate.answersAuthentication();
}

std::optional<HTTPCredentials> pairOf(const QString& user, const QString& password)
{
    // Both halves must be non-empty. A user with no password counts as no pair, so the search
    // moves on to the next source. The domain is left empty here and filled in by
    // accountDomainFor.
    if (user.isEmpty() || password.isEmpty())
        return std::nullopt;
    return HTTPCredentials{user, password, {}};
}

} // namespace

// --- Where things are ---

QNHTTPRequest::AuthenticationState& QNHTTPRequest::authenticationState(AuthenticationTarget target)
{
    // A reference to the member, so every step of one challenge reads and updates the same state.
    return target == AuthenticationTarget::Proxy ? proxyAuthentication_ : serverAuthentication_;
}

QNHTTPRequest::AuthenticationTarget QNHTTPRequest::challengedTarget() const
{
    // The value 2 marks a proxy challenge; any other value, 0 included, maps to the server.
    return authenticationNeeded_ == 2 ? AuthenticationTarget::Proxy : AuthenticationTarget::Server;
}

int QNHTTPRequest::statusOf(AuthenticationTarget target)
{
    // The status decides which challenge header field is read and which kind of authentication
    // object is created.
    return target == AuthenticationTarget::Proxy ? 407 : 401;
}

bool QNHTTPRequest::hasPendingChallenge() const
{
    // An answer without any challenge asks nothing that could be answered: it is the answer.
    return authenticationNeeded_ != 0 &&
           responseHeaders_.contains(
               HTTPAuthentication::challengeFieldName(statusOf(challengedTarget())));
}

bool QNHTTPRequest::mayPresentOwnCredentials() const
{
    // Before any redirect this is always true. After one, it is true only while the current URL
    // keeps the original origin.
    return redirectCount_ == 0 || RedirectRule::sameOrigin(originalURL_, url_);
}

QString QNHTTPRequest::connectionIdentity() const
{
    QStringList identities;
    for (const auto& [side, state] :
         {std::pair("server", &serverAuthentication_), std::pair("proxy", &proxyAuthentication_)}) {
        if (state->authentication && state->authentication->authenticatesConnection() &&
            state->credentials)
            identities.append(QStringLiteral("%1 %2\\%3")
                                  .arg(side, state->credentials->domain, state->credentials->user));
    }
    return identities.join(QLatin1Char(' '));
}

void QNHTTPRequest::forgetServerAuthentication()
{
    // The retry count survives the reset, so applications made before a cross-origin redirect
    // still count afterwards.
    const int retryCount = serverAuthentication_.retryCount;
    serverAuthentication_ = {};
    serverAuthentication_.retryCount = retryCount;
}

// --- Before any challenge ---

void QNHTTPRequest::addBasicAuthenticationHeaderWithUsername(const QString& user,
                                                             const QString& password)
{
    // Any earlier Authorization value is replaced or joined as addRequestHeader decides; here it
    // carries the Basic encoding of the pair.
    addRequestHeader(QStringLiteral("Authorization"),
                     BasicAuthentication::authorizationValue(user, password));
}

void QNHTTPRequest::applyAuthorizationHeader()
{
    // Proxy credentials come only from the session store, so without session persistence nothing
    // is presented to the proxy ahead of a challenge.
    if (!shouldPresentCredentialsBeforeChallenge_)
        return;
    applyServerCredentialsBeforeChallenge();
    if (useSessionPersistence_)
        applyProxyCredentialsBeforeChallenge();
}

void QNHTTPRequest::applyServerCredentialsBeforeChallenge()
{
    // A session entry is looked up only when the request uses session persistence.
    const auto entry =
        useSessionPersistence_ ? findSessionAuthenticationCredentials() : std::nullopt;
    // The request's own pair qualifies only without a domain, since Basic carries none, and only
    // while the origin is kept.
    const bool ownPair = !username_.isEmpty() && !password_.isEmpty() && domain_.isEmpty() &&
                         mayPresentOwnCredentials();
    // The own pair is sent as Basic when the session has no entry, or when its entry is also
    // Basic. A session Digest entry, for example, takes precedence over the own pair.
    if (ownPair && (!entry || entry->authenticationScheme == HTTPAuthentication::basic))
        addBasicAuthenticationHeaderWithUsername(username_, password_);
    // The session entry is presented only if no Authorization header is set yet, so a Basic own
    // pair just added wins. An entry that cannot produce a value is dropped from the store.
    if (entry && !requestHeaders_.contains(QStringLiteral("Authorization")) &&
        !presentBeforeChallenge(*entry, AuthenticationTarget::Server))
        SessionCredentialStore::servers().remove(entry->credentials);
}

void QNHTTPRequest::applyProxyCredentialsBeforeChallenge()
{
    // Proxy entries match on proxy host and port alone, so any request through the same proxy can
    // reuse them.
    const auto entry = findSessionProxyAuthenticationCredentials();
    if (entry && !presentBeforeChallenge(*entry, AuthenticationTarget::Proxy))
        SessionCredentialStore::proxies().remove(entry->credentials);
}

bool QNHTTPRequest::presentBeforeChallenge(const SessionCredentials& entry,
                                           AuthenticationTarget target)
{
    // An entry without an object, such as one stored by storeCredentialsThatGotThrough, is sent as
    // Basic from its stored pair.
    if (!entry.authentication) {
        setAuthorization(target, BasicAuthentication::authorizationValue(
                                     entry.credentials->user, entry.credentials->password));
        return true;
    }
    // A connection's sign-in takes its legs after a challenge; nothing is sent ahead of it.
    if (entry.authentication->authenticatesConnection())
        return true;
    // Without a value the caller removes the entry; with one, the object produces it for this
    // request's method and target.
    const auto value = authorizationFor(*entry.authentication, *entry.credentials, target);
    if (value)
        setAuthorization(target, *value);
    return value.has_value();
}

void QNHTTPRequest::storeCredentialsThatGotThrough()
{
    // Stores only after a response with no challenge pending and no server object negotiated, that
    // is, when a Basic own pair sent ahead of any challenge got through. The same origin and
    // no-domain conditions apply as when it was sent.
    if (authenticationNeeded_ != 0 || serverAuthentication_.authentication ||
        !useSessionPersistence_ || username_.isEmpty() || password_.isEmpty() ||
        !domain_.isEmpty() || !mayPresentOwnCredentials())
        return;
    SessionCredentials entry;
    entry.credentials =
        std::make_shared<const HTTPCredentials>(HTTPCredentials{username_, password_, {}});
    entry.url = url_;
    // The entry has no authentication object, so presentBeforeChallenge sends it as Basic next
    // time.
    entry.authenticationScheme = HTTPAuthentication::basic;
    SessionCredentialStore::servers().store(entry);
}

// --- The challenge ---

void QNHTTPRequest::attemptToApplyCredentialsAndResume()
{
    // The whole step runs under this lock, so a cancellation cannot land between the check and the
    // work that follows.
    std::lock_guard lock(cancelledLock_);
    if (error_ || isCancelled())
        return;
    const AuthenticationTarget target = challengedTarget();
    AuthenticationState& state = authenticationState(target);
    // takeChallenge has already failed the request when it returns false.
    if (!takeChallenge(state, target))
        return;
    Error invalid;
    // The object reports why it cannot go on, for example because the server refused the
    // credentials just sent.
    if (!state.authentication->isValid(&invalid)) {
        // The next application answers this challenge, with an object made from it.
        state.authentication =
            HTTPAuthentication::createFromResponse(responseHeaders_, statusOf(target));
        // A refusal takes a turn to drop the credentials and find others. Any other reason fails
        // the request at once.
        if (isCredentialsRefusal(invalid))
            takeAuthenticationTurn(target, &QNHTTPRequest::answerRefusedCredentials);
        else
            failAuthentication(QNHTTPRequestError::shared(QNHTTPRequestError::Authentication));
        return;
    }
    answerChallenge(target);
}

bool QNHTTPRequest::takeChallenge(AuthenticationState& state, AuthenticationTarget target)
{
    const int status = statusOf(target);
    if (state.authentication) {
        // An existing object takes the new challenge into itself, such as NTLM's second-leg token
        // or a fresh Digest nonce. Its scheme stays the one recorded when it was created.
        state.authentication->updateFromResponse(responseHeaders_, status);
    } else {
        QString reason;
        state.authentication =
            HTTPAuthentication::createFromResponse(responseHeaders_, status, &reason);
        // A challenge that yields no object ends the request with the reason, if the object
        // factory gave one.
        if (!state.authentication) {
            failAuthentication(noAuthenticationObject(reason));
            return false;
        }
        state.scheme = state.authentication->method();
    }
    // Schemes that need an account domain keep an empty realm, and that empty realm is what
    // session lookups and keyring keys then use for this side.
    state.realm =
        state.authentication->requiresAccountDomain() ? QString() : state.authentication->realm();
    return true;
}

void QNHTTPRequest::answerChallenge(AuthenticationTarget target)
{
    AuthenticationState& state = authenticationState(target);
    // Credentials still in play are the ones last applied for this side. A refusal has already
    // cleared them in answerRefusedCredentials.
    if (state.credentials) {
        // NTLM has two legs: a third application would start over on a signed-in connection.
        if (state.authentication->authenticatesConnection() &&
            state.authentication->applicationCount() >= 2)
            failAuthentication(QNHTTPRequestError::shared(QNHTTPRequestError::Authentication));
        else if (applyCredentials(target, state.credentials))
            restartWithCredentials();
        else
            failAuthentication(credentialsNotApplied(target));
        return;
    }
    // Nothing the request could supply would answer such a scheme; waiting would be for ever.
    if (!state.authentication->requiresUserNameAndPassword()) {
        failAuthentication(QNHTTPRequestError::shared(QNHTTPRequestError::Authentication));
        return;
    }
    // No credentials are in play, so a search starts, in turn with other requests.
    takeAuthenticationTurn(target, &QNHTTPRequest::lookForCredentials);
}

// --- Looking for credentials, one request at a time ---

void QNHTTPRequest::takeAuthenticationTurn(AuthenticationTarget target,
                                           void (QNHTTPRequest::*step)(AuthenticationTarget))
{
    // Meanwhile the request can be cancelled, and does not time out.
    complete_ = false;
    lastActivityTime_.reset();
    // The lock hands out turns one request at a time, and its callback may run on another thread.
    // So the step is posted back onto the request's own loop and runs under cancelledLock_ there.
    // Each step must end the turn: every path through the steps here calls
    // releaseAuthenticationTurn, or hands on to one that does.
    auto* context = context_;
    DelegateAuthenticationLock::shared().acquire(
        this, [self = shared_from_this(), context, keep = privateContext_, target, step] {
            boost::asio::post(*context, [self, target, step] {
                std::lock_guard lock(self->cancelledLock_);
                ((*self).*step)(target);
            });
        });
}

void QNHTTPRequest::releaseAuthenticationTurn()
{
    DelegateAuthenticationLock::shared().release(this);
}

bool QNHTTPRequest::stopsLooking()
{
    // Returns false and keeps the turn while the request is still live. Otherwise it gives the
    // turn back before reporting the stop.
    if (!error_ && !isCancelled())
        return false;
    releaseAuthenticationTurn();
    return true;
}

bool QNHTTPRequest::endedBySessionOrStop(AuthenticationTarget target)
{
    if (stopsLooking())
        return true;
    // The session is checked first on every turn because the request that held the turn before may
    // have stored credentials there.
    if (!useSessionPersistence_ || !applySessionCredentials(target))
        return false;
    // The turn is released before restarting, so the next request can go on to find the same
    // credentials in the session.
    releaseAuthenticationTurn();
    restartWithCredentials();
    return true;
}

void QNHTTPRequest::answerRefusedCredentials(AuthenticationTarget target)
{
    AuthenticationState& state = authenticationState(target);
    // Refused credentials leave the session so no other request presents them, and the state is
    // cleared so answerChallenge does not apply them again.
    storeOf(target).remove(state.credentials);
    state.credentials.reset();
    if (endedBySessionOrStop(target))
        return;
    // After a refusal only the session and the delegate are consulted, not the request's own pair
    // or the keyring. True means the delegate will answer later, through
    // retryUsingSuppliedCredentials or cancelAuthentication.
    const bool asked = askDelegateForCredentials(target);
    releaseAuthenticationTurn();
    if (!asked)
        failAuthentication(QNHTTPRequestError::shared(QNHTTPRequestError::Authentication));
}

void QNHTTPRequest::lookForCredentials(AuthenticationTarget target)
{
    if (endedBySessionOrStop(target))
        return;
    if (auto own = credentialsOfRequest(target)) {
        // The domain is filled in only for schemes that need an account domain; the domain is
        // empty otherwise.
        own->domain = accountDomainFor(target);
        continueWithFoundCredentials(target, own);
        return;
    }
    // Saved proxy credentials are always looked up; a server's only when the request keeps them.
    if (target == AuthenticationTarget::Server && !useKeychainPersistence_) {
        continueWithFoundCredentials(target, std::nullopt);
        return;
    }
    // The turn stays held during the keyring read, and awaitsMainThread reports true meanwhile.
    waitFor(Awaiting::Keyring);
    KeychainCredentials::read(keychainKey(target), [self = shared_from_this(), context = context_,
                                                    keep = privateContext_,
                                                    target](std::optional<HTTPCredentials> found) {
        // The reply is posted back onto the request's loop. The wait is cleared even if the
        // request was cancelled meanwhile; continueWithFoundCredentials then stops through
        // stopsLooking.
        boost::asio::post(*context, [self, target, found] {
            std::lock_guard lock(self->cancelledLock_);
            self->awaiting_ = Awaiting::Nothing;
            self->continueWithFoundCredentials(target, found);
        });
    });
}

void QNHTTPRequest::continueWithFoundCredentials(AuthenticationTarget target,
                                                 std::optional<HTTPCredentials> found)
{
    if (stopsLooking())
        return;
    // With nothing found, the delegate is the last source. The turn is released either way, and
    // the request fails only if no delegate takes the question.
    if (!found) {
        const bool asked = askDelegateForCredentials(target);
        releaseAuthenticationTurn();
        if (!asked)
            failAuthentication(QNHTTPRequestError::shared(QNHTTPRequestError::Authentication));
        return;
    }
    // Applied before the turn passes on, so that the next request finds them in the session.
    const bool applied = applyCredentials(target, std::make_shared<const HTTPCredentials>(*found));
    releaseAuthenticationTurn();
    if (applied)
        restartWithCredentials();
    else
        failAuthentication(credentialsNotApplied(target));
}

std::optional<HTTPCredentials>
QNHTTPRequest::credentialsOfRequest(AuthenticationTarget target) const
{
    // mainRequest is the request this one serves as HEAD, if any. For the proxy, its pair comes
    // first, then this request's own pair.
    const auto main = mainRequest();
    if (target == AuthenticationTarget::Proxy) {
        if (main) {
            if (auto pair = pairOf(main->proxyUsername(), main->proxyPassword()))
                return pair;
        }
        return pairOf(proxyUsername_, proxyPassword_);
    }
    // The URL's user info is for the URL's own host, so it is used even after a cross-origin
    // redirect. The main request's pair and this request's own pair, checked after it, are not
    // used after such a redirect.
    if (auto pair = pairOf(url_.userName(), url_.password()))
        return pair;
    if (!mayPresentOwnCredentials())
        return std::nullopt;
    if (main) {
        if (auto pair = pairOf(main->username(), main->password()))
            return pair;
    }
    return pairOf(username_, password_);
}

QString QNHTTPRequest::accountDomainFor(AuthenticationTarget target)
{
    // Gives an empty domain when there is no object, or when the scheme needs no account domain.
    const auto& authentication = authenticationState(target).authentication;
    if (!authentication || !authentication->requiresAccountDomain())
        return {};
    return target == AuthenticationTarget::Proxy ? proxyDomain_ : domain_;
}

std::optional<QNHTTPRequest::SessionCredentials>
QNHTTPRequest::findSessionAuthenticationCredentials() const
{
    // Matching takes into account whether any response status has arrived yet and the realm held
    // for the server side.
    return SessionCredentialStore::servers().findForURL(url_, responseStatusCode_ != 0,
                                                        serverAuthentication_.realm);
}

std::optional<QNHTTPRequest::SessionCredentials>
QNHTTPRequest::findSessionProxyAuthenticationCredentials() const
{
    return SessionCredentialStore::proxies().findForProxy(proxyHost_, proxyPort_);
}

bool QNHTTPRequest::applySessionCredentials(AuthenticationTarget target)
{
    // A session match is applied through applyCredentials, so it is counted and stored again like
    // credentials from any other source.
    const auto entry = target == AuthenticationTarget::Proxy
                           ? findSessionProxyAuthenticationCredentials()
                           : findSessionAuthenticationCredentials();
    return entry && applyCredentials(target, entry->credentials);
}

// --- Applying ---

bool QNHTTPRequest::applyCredentials(AuthenticationTarget target,
                                     const std::shared_ptr<const HTTPCredentials>& credentials)
{
    AuthenticationState& state = authenticationState(target);
    // The count rises before any check, so attempts that fail to apply are counted too.
    ++state.retryCount;
    if (!credentials || !state.authentication)
        return false;
    const auto value = authorizationFor(*state.authentication, *credentials, target);
    // Credentials that yield no value are dropped from the session store, whichever source they
    // came from.
    if (!value) {
        storeOf(target).remove(credentials);
        return false;
    }
    setAuthorization(target, *value);
    // The keyring write goes through keychainKey, which for the server side uses the current URL's
    // host, port and scheme with the realm held for that side.
    if (useKeychainPersistence_)
        saveCredentialsToKeychain(target, *credentials);
    if (useSessionPersistence_) {
        // The entry also keeps the authentication object, so presentBeforeChallenge can produce
        // the next value from it without a new challenge.
        SessionCredentials entry{credentials,         {}, {}, 0, state.scheme, state.realm,
                                 state.authentication};
        if (target == AuthenticationTarget::Proxy) {
            entry.host = proxyHost_;
            entry.port = proxyPort_;
            // Proxy entries match on host and port, so their realm is cleared; server entries are
            // found by URL, scheme and realm.
            entry.authenticationRealm.clear();
        } else {
            entry.url = url_;
        }
        storeOf(target).store(entry);
    }
    // Set last, so that only credentials that produced a value count as in play at the next
    // challenge.
    state.credentials = credentials;
    return true;
}

std::optional<QString> QNHTTPRequest::authorizationFor(HTTPAuthentication& authentication,
                                                       const HTTPCredentials& credentials,
                                                       AuthenticationTarget target)
{
    // Digest signs what the receiver sees on the request line: an https request reaches its
    // proxy as a CONNECT, a plain one as the whole URL, and its server as path and query.
    const HttpRequestMessage message(requestMethod_, url_);
    if (target == AuthenticationTarget::Server)
        return authentication.authorization(credentials, requestMethod_,
                                            message.requestTarget(false));
    if (message.usesTls())
        return authentication.authorization(credentials, QStringLiteral("CONNECT"),
                                            message.tunnelTarget());
    return authentication.authorization(credentials, requestMethod_, message.requestTarget(true));
}

void QNHTTPRequest::setAuthorization(AuthenticationTarget target, const QString& value)
{
    // The proxy value is kept apart from the request headers. The Authorization check in
    // applyServerCredentialsBeforeChallenge therefore sees only the server's value.
    if (target == AuthenticationTarget::Proxy)
        proxyAuthorization_ = value;
    else
        addRequestHeader(QStringLiteral("Authorization"), value);
}

void QNHTTPRequest::saveCredentialsToKeychain(AuthenticationTarget target,
                                              const HTTPCredentials& credentials)
{
    // No completion is passed, so the request does not wait for the write.
    KeychainCredentials::save(keychainKey(target), credentials);
}

QString QNHTTPRequest::keychainKey(AuthenticationTarget target) const
{
    // Proxy keys use the proxy's host and port with the proxy realm. Server keys use the URL's
    // host, scheme and RedirectRule's effective port with the server realm.
    if (target == AuthenticationTarget::Proxy)
        return KeychainCredentials::proxyKey(proxyHost_, proxyPort_, proxyAuthentication_.realm);
    return KeychainCredentials::serverKey(url_.host(), RedirectRule::effectivePort(url_),
                                          url_.scheme(), serverAuthentication_.realm);
}

void QNHTTPRequest::restartWithCredentials()
{
    // Clears any wait first, so awaitsMainThread is false once the request starts again.
    awaiting_ = Awaiting::Nothing;
    startAgain(true);
}

void QNHTTPRequest::failAuthentication(const Error& error)
{
    awaiting_ = Awaiting::Nothing;
    // The load is cancelled before the error is reported.
    cancelLoad();
    failWithError(error);
}

// --- Asking the delegate ---

bool QNHTTPRequest::askDelegateForCredentials(AuthenticationTarget target)
{
    // The delegate is asked first, then the queue. A false return lets the caller fail at once,
    // without dispatching anything.
    const QNHTTPRequestDelegate* asked = delegate() ? delegate() : queue();
    if (!asked || !answersFor(*asked, target))
        return false;
    waitFor(Awaiting::Delegate);
    // The captured shared pointer keeps the request alive until the main thread runs this. The
    // check is repeated there because either answerer may have changed in the meantime.
    Dispatch::main().asyncOrNow([self = shared_from_this(), target] {
        QNHTTPRequestDelegate* answerer = self->delegate() ? self->delegate() : self->queue();
        if (!answerer || !answersFor(*answerer, target)) {
            self->cancelAuthentication(); // nobody is left to answer
            return;
        }
        if (target == AuthenticationTarget::Proxy)
            answerer->proxyAuthenticationNeededForRequest(*self);
        else
            answerer->authenticationNeededForRequest(*self);
    });
    return true;
}

void QNHTTPRequest::waitFor(Awaiting answerer)
{
    awaiting_ = answerer;
    // Clearing complete_ and the activity time keeps the request from timing out while it waits.
    complete_ = false;
    lastActivityTime_.reset();
}

bool QNHTTPRequest::awaitsMainThread() const
{
    // True during a keyring read as well as while waiting for the delegate.
    return awaiting_ != Awaiting::Nothing;
}

void QNHTTPRequest::resumeAfterAnswer(std::function<void()> step)
{
    std::lock_guard lock(cancelledLock_);
    // Without a network context there is no loop to resume on, so the answer is dropped.
    if (!context_)
        return;
    boost::asio::post(*context_, [self = shared_from_this(), step = std::move(step)] {
        std::lock_guard lock(self->cancelledLock_);
        // Only the first answer acts: it clears awaiting_, so a second retry or cancel finds no
        // delegate wait and is ignored. A request that has already failed or been cancelled is
        // also left alone.
        if (self->awaiting_ != Awaiting::Delegate || self->error_ || self->isCancelled())
            return;
        self->awaiting_ = Awaiting::Nothing;
        step();
    });
}

void QNHTTPRequest::retryUsingSuppliedCredentials()
{
    // A new turn starts the search again with the session first, then the request's own pair.
    // Credentials the delegate set on the request or stored in the session are found that way.
    resumeAfterAnswer(
        [this] { takeAuthenticationTurn(challengedTarget(), &QNHTTPRequest::lookForCredentials); });
}

void QNHTTPRequest::cancelAuthentication()
{
    resumeAfterAnswer([this] {
        // Ends the request with the shared authentication error, through the same path a failed
        // search takes.
        failAuthentication(QNHTTPRequestError::shared(QNHTTPRequestError::Authentication));
    });
}

// --- The class's stores ---

std::vector<QNHTTPRequest::SessionCredentials> QNHTTPRequest::sessionCredentialsStore()
{
    // Returns the server entries by value, so the caller gets a snapshot of the store.
    return SessionCredentialStore::servers().entries();
}

std::vector<QNHTTPRequest::SessionCredentials> QNHTTPRequest::sessionProxyCredentialsStore()
{
    return SessionCredentialStore::proxies().entries();
}

void QNHTTPRequest::storeAuthenticationCredentialsInSessionStore(const SessionCredentials& entry)
{
    SessionCredentialStore::servers().store(entry);
}

void QNHTTPRequest::storeProxyAuthenticationCredentialsInSessionStore(
    const SessionCredentials& entry)
{
    SessionCredentialStore::proxies().store(entry);
}

void QNHTTPRequest::removeAuthenticationCredentialsFromSessionStore(
    const std::shared_ptr<const HTTPCredentials>& credentials)
{
    SessionCredentialStore::servers().remove(credentials);
}

void QNHTTPRequest::removeProxyAuthenticationCredentialsFromSessionStore(
    const std::shared_ptr<const HTTPCredentials>& credentials)
{
    SessionCredentialStore::proxies().remove(credentials);
}

void QNHTTPRequest::saveCredentials(const HTTPCredentials& credentials, const QString& host,
                                    int port, const QString& protocol, const QString& realm,
                                    SecretStore::WriteCompletion done)
{
    // Writes under the same server key layout that keychainKey builds, so the requests here can
    // find the saved credentials.
    KeychainCredentials::save(KeychainCredentials::serverKey(host, port, protocol, realm),
                              credentials, std::move(done));
}

void QNHTTPRequest::saveCredentialsForProxy(const HTTPCredentials& credentials, const QString& host,
                                            int port, const QString& realm,
                                            SecretStore::WriteCompletion done)
{
    KeychainCredentials::save(KeychainCredentials::proxyKey(host, port, realm), credentials,
                              std::move(done));
}

void QNHTTPRequest::savedCredentialsForHost(const QString& host, int port, const QString& protocol,
                                            const QString& realm, SavedCredentialsCompletion done)
{
    KeychainCredentials::read(KeychainCredentials::serverKey(host, port, protocol, realm),
                              std::move(done));
}

// The protocol parameter is unnamed and unused, because proxy keys carry no scheme.
void QNHTTPRequest::savedCredentialsForProxy(const QString& host, int port, const QString&,
                                             const QString& realm, SavedCredentialsCompletion done)
{
    KeychainCredentials::read(KeychainCredentials::proxyKey(host, port, realm), std::move(done));
}

void QNHTTPRequest::removeCredentialsForHost(const QString& host, int port, const QString& protocol,
                                             const QString& realm,
                                             SecretStore::WriteCompletion done)
{
    KeychainCredentials::remove(KeychainCredentials::serverKey(host, port, protocol, realm),
                                std::move(done));
}

void QNHTTPRequest::removeCredentialsForProxy(const QString& host, int port, const QString& realm,
                                              SecretStore::WriteCompletion done)
{
    KeychainCredentials::remove(KeychainCredentials::proxyKey(host, port, realm), std::move(done));
}

QString QNHTTPRequest::base64forData(const QByteArray& data)
{
    return DataBase64::base64EncodingWithLineLength(data, 0);
}
