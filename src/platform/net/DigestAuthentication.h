#pragma once
// Digest authentication (RFC 7616) with MD5, SHA-256 and their -sess forms, qop "auth" or none.
// Each application counts up the nonce count and draws a fresh client nonce; the server's opaque
// value is sent back. A challenge that says the nonce is stale continues the exchange with the
// new nonce; any other refuses the credentials.
#include "platform/net/HTTPAuthentication.h"

class DigestAuthentication final : public HTTPAuthentication {
public:
    explicit DigestAuthentication(AuthenticationChallenge challenge)
        : HTTPAuthentication(std::move(challenge))
    {
    }

    // True for a challenge with a nonce, a supported algorithm and qop "auth" or none.
    static bool canAnswer(const AuthenticationChallenge& challenge);
    // True when a's algorithm is stronger than b's (SHA-256 over MD5).
    static bool isStronger(const AuthenticationChallenge& a, const AuthenticationChallenge& b);

    QString method() const override { return digest; }

protected:
    std::optional<QString> makeAuthorization(const HTTPCredentials& credentials,
                                             const QString& method,
                                             const QString& requestTarget) override;
    bool continuesWith(const AuthenticationChallenge& next) override;

private:
    int nonceCount_ = 0;
};
