// HTTPAuthentication: the choice among the offered schemes and the validity bookkeeping that every
// scheme shares; the schemes' own work lives in BasicAuthentication, DigestAuthentication and
// NtlmAuthentication.
#include "platform/net/HTTPAuthentication.h"

#include "platform/net/BasicAuthentication.h"
#include "platform/net/DigestAuthentication.h"
#include "platform/net/NtlmAuthentication.h"

namespace {

Error authenticationError(HTTPAuthentication::ErrorCode code, const QString& text)
{
    // The text becomes the error's localized description, under the class's error domain.
    return Error(HTTPAuthentication::errorDomain, code, {{Error::localizedDescriptionKey, text}});
}

// The offered challenge of the strongest scheme this client can answer.
struct Choice {
    const AuthenticationChallenge* ntlm = nullptr;
    const AuthenticationChallenge* digest = nullptr;
    const AuthenticationChallenge* basic = nullptr;
    // Set when an NTLM challenge was offered but MD4 is unavailable; it only picks the failure
    // reason.
    bool ntlmWithoutMd4 = false;
};

Choice choose(const QList<AuthenticationChallenge>& challenges, const Md4Digest& md4)
{
    Choice choice;
    // One pass keeps the first NTLM challenge, the strongest answerable Digest (the first among
    // equals) and the first Basic. The pointers point into challenges, so they are valid only
    // while that list lives.
    for (const AuthenticationChallenge& challenge : challenges) {
        if (challenge.isScheme(HTTPAuthentication::ntlm)) {
            if (!md4.isAvailable())
                choice.ntlmWithoutMd4 = true;
            else if (!choice.ntlm)
                choice.ntlm = &challenge;
        } else if (challenge.isScheme(HTTPAuthentication::digest) &&
                   DigestAuthentication::canAnswer(challenge)) {
            if (!choice.digest || DigestAuthentication::isStronger(challenge, *choice.digest))
                choice.digest = &challenge;
        } else if (challenge.isScheme(HTTPAuthentication::basic) && !choice.basic) {
            choice.basic = &challenge;
        }
    }
    return choice;
}

} // namespace

std::shared_ptr<HTTPAuthentication>
HTTPAuthentication::createFromResponse(const HttpHeaders& headers, int status,
                                       QString* failureReason, const Md4Digest& md4)
{
    const auto challenges =
        AuthenticationChallenge::parse(headers.lines(challengeFieldName(status)));
    const Choice choice = choose(challenges, md4);
    // NTLM beats Digest, and Digest beats Basic, whatever order the server listed them in. The
    // chosen challenge is copied into the new object before the list goes away.
    if (choice.ntlm)
        return std::make_shared<NtlmAuthentication>(*choice.ntlm, md4);
    if (choice.digest)
        return std::make_shared<DigestAuthentication>(*choice.digest);
    if (choice.basic)
        return std::make_shared<BasicAuthentication>(*choice.basic);
    // The MD4 reason is given only when nothing could be chosen; with Basic or Digest on offer,
    // NTLM is passed over without a word.
    if (failureReason && choice.ntlmWithoutMd4)
        *failureReason =
            QStringLiteral(
                "NTLM needs MD4 from OpenSSL's legacy provider, which could not be loaded: ") +
            md4.unavailableReason();
    return nullptr;
}

QString HTTPAuthentication::challengeFieldName(int status)
{
    // Only 407 (proxy) uses the proxy field; every other status uses WWW-Authenticate.
    return status == 407 ? QStringLiteral("Proxy-Authenticate")
                         : QStringLiteral("WWW-Authenticate");
}

QString HTTPAuthentication::authorizationFieldName(int status)
{
    return status == 407 ? QStringLiteral("Proxy-Authorization") : QStringLiteral("Authorization");
}

HTTPAuthentication::HTTPAuthentication(AuthenticationChallenge challenge)
    : challenge_(std::move(challenge))
{
}

QString HTTPAuthentication::realm() const
{
    // The lock is needed because updateFromResponse may replace challenge_ on another thread.
    std::lock_guard lock(mutex_);
    return challenge_.parameter(QStringLiteral("realm"));
}

bool HTTPAuthentication::isValid(Error* reason) const
{
    std::lock_guard lock(mutex_);
    // Nothing in this class clears invalidity_, so once set, every later authorization returns
    // nothing.
    if (invalidity_ && reason)
        *reason = *invalidity_;
    return !invalidity_;
}

int HTTPAuthentication::applicationCount() const
{
    std::lock_guard lock(mutex_);
    return applications_;
}

std::optional<AuthenticationChallenge> HTTPAuthentication::sameSchemeIn(const HttpHeaders& headers,
                                                                        int status) const
{
    // The first offered challenge of the same scheme is taken, compared without case. This takes
    // no lock itself; updateFromResponse calls it with the mutex already held.
    for (const auto& offered :
         AuthenticationChallenge::parse(headers.lines(challengeFieldName(status)))) {
        if (offered.isScheme(challenge_.scheme))
            return offered;
    }
    return std::nullopt;
}

void HTTPAuthentication::updateFromResponse(const HttpHeaders& headers, int status)
{
    std::lock_guard lock(mutex_);
    if (invalidity_)
        return;
    // If the scheme is gone, the error is TypeUnsupported. Before any value was made, the new
    // challenge just replaces the old one. After one was made, the scheme decides: Basic always
    // refuses, while Digest continues on stale=true and otherwise gives BadPassword.
    const auto next = sameSchemeIn(headers, status);
    if (!next)
        invalidity_ =
            authenticationError(TypeUnsupported, QStringLiteral("the scheme is no longer offered"));
    else if (applications_ == 0)
        challenge_ = *next;
    else if (!continuesWith(*next))
        invalidity_ = authenticationError(BadPassword, QStringLiteral("bad user name or password"));
}

std::optional<QString> HTTPAuthentication::authorization(const HTTPCredentials& credentials,
                                                         const QString& method,
                                                         const QString& requestTarget)
{
    // makeAuthorization runs under the lock, so a scheme's own state, such as Digest's nonce
    // count, is never changed by two threads at once.
    std::lock_guard lock(mutex_);
    if (invalidity_)
        return std::nullopt;
    auto value = makeAuthorization(credentials, method, requestTarget);
    // Only values actually made are counted; updateFromResponse uses this count to tell a first
    // challenge from a refusal.
    if (value)
        ++applications_;
    return value;
}
