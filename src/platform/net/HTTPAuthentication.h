#pragma once
// What a request needs to answer a server's (401) or a proxy's (407) demand for credentials: made
// from the answer's raw challenge lines, it takes the strongest scheme offered that it can do
// (NTLM, then Digest, then Basic) and then says which scheme and realm it is for, whether the
// scheme needs an account domain or a user name and password at all, and whether it is still
// valid; it turns credentials into the value of the request's Authorization (or
// Proxy-Authorization) field.
//
// Validity is judged from the answer to the credentials last applied (updateFromResponse): a new
// challenge of the same scheme that is not a step of the same exchange (a stale Digest nonce, the
// second leg of NTLM) means the credentials were refused, "bad user name or password".
//
//   QString reason;
//   auto authentication = HTTPAuthentication::createFromResponse(head.headers, 401, &reason);
//   if (auto value = authentication->authorization(credentials, "GET", "/photos"))
//       message.setHeader("Authorization", *value);
//
// Objects may be shared by requests of the session (its stores keep them); each call is safe from
// any thread.
#include "platform/foundation/Error.h"
#include "platform/net/AuthenticationChallenge.h"
#include "platform/net/HTTPCredentials.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/Md4Digest.h"

#include <memory>
#include <mutex>
#include <optional>

class HTTPAuthentication {
public:
    static inline const QString errorDomain = QStringLiteral("HTTPAuthenticationErrorDomain");
    enum ErrorCode { TypeUnsupported = -1000, BadUserName = -1001, BadPassword = -1002 };

    // Scheme names, as method() gives them.
    static inline const QString basic = QStringLiteral("Basic");
    static inline const QString digest = QStringLiteral("Digest");
    static inline const QString ntlm = QStringLiteral("NTLM");

    // The object for the strongest challenge this client can answer among the answer's lines
    // (WWW-Authenticate for status 401, Proxy-Authenticate for 407); nothing when there is none,
    // with the reason in failureReason when one can be given.
    static std::shared_ptr<HTTPAuthentication>
    createFromResponse(const HttpHeaders& headers, int status, QString* failureReason = nullptr,
                       const Md4Digest& md4 = Md4Digest::shared());
    // The field holding the challenges of an answer with status (401 or 407).
    static QString challengeFieldName(int status);
    // The field that carries the credentials answering an answer with status.
    static QString authorizationFieldName(int status);

    virtual ~HTTPAuthentication() = default;
    HTTPAuthentication(const HTTPAuthentication&) = delete;
    HTTPAuthentication& operator=(const HTTPAuthentication&) = delete;

    virtual QString method() const = 0;
    QString realm() const;
    virtual bool requiresAccountDomain() const { return false; }
    virtual bool requiresUserNameAndPassword() const { return true; }
    // Schemes that sign in a connection rather than each request (NTLM) cannot be presented
    // before a challenge.
    virtual bool authenticatesConnection() const { return false; }

    // False once the answer to the last credentials refused them or dropped the scheme; the
    // reason (in errorDomain) goes to reason.
    bool isValid(Error* reason = nullptr) const;
    // Reads the answer that came back after the credentials last applied.
    void updateFromResponse(const HttpHeaders& headers, int status);
    // The field value presenting credentials for a request of method to requestTarget (the
    // target as the request line names it); nothing when they cannot be applied.
    std::optional<QString> authorization(const HTTPCredentials& credentials, const QString& method,
                                         const QString& requestTarget);
    // How often credentials were applied with this object.
    int applicationCount() const;

protected:
    explicit HTTPAuthentication(AuthenticationChallenge challenge);

    // The field value for this application (the count of earlier ones is applicationCount()).
    virtual std::optional<QString> makeAuthorization(const HTTPCredentials& credentials,
                                                     const QString& method,
                                                     const QString& requestTarget) = 0;
    // True when next, coming after credentials were applied, continues the exchange (and has
    // been taken in); false when it refuses them.
    virtual bool continuesWith(const AuthenticationChallenge& next) = 0;

    const AuthenticationChallenge& challenge() const { return challenge_; }
    void setChallenge(AuthenticationChallenge challenge) { challenge_ = std::move(challenge); }
    int applications() const { return applications_; }

private:
    std::optional<AuthenticationChallenge> sameSchemeIn(const HttpHeaders& headers,
                                                        int status) const;

    mutable std::mutex mutex_;
    AuthenticationChallenge challenge_;
    int applications_ = 0;
    std::optional<Error> invalidity_;
};
