#pragma once
// Basic authentication (RFC 7617): "Basic " and the base64 of "user:password" in UTF-8. It has no
// steps: any new challenge after credentials were sent refuses them.
#include "platform/net/HTTPAuthentication.h"

class BasicAuthentication final : public HTTPAuthentication {
public:
    explicit BasicAuthentication(AuthenticationChallenge challenge)
        : HTTPAuthentication(std::move(challenge))
    {
    }

    // The field value for the pair, as sent with or without a challenge.
    static QString authorizationValue(const QString& user, const QString& password);

    QString method() const override { return basic; }

protected:
    std::optional<QString> makeAuthorization(const HTTPCredentials& credentials,
                                             const QString& method,
                                             const QString& requestTarget) override;
    bool continuesWith(const AuthenticationChallenge&) override { return false; }
};
