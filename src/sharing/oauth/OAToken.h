#pragma once
// A token a service issued (a request token or an access token): the key sent with each request
// and the secret that, with the consumer secret, keys its signature. Services hand tokens out as
// form-encoded reply bodies ("oauth_token=...&oauth_token_secret=..."); other pairs of such a body
// are ignored.
#include <QString>

#include <optional>

class OAToken {
public:
    OAToken(QString key, QString secret) : key_(std::move(key)), secret_(std::move(secret)) {}

    // The token of a reply body; nothing when the body names no key or no secret.
    static std::optional<OAToken> fromHTTPResponseBody(const QString& body);
    // The token as such a body, which fromHTTPResponseBody reads back.
    QString HTTPResponseBody() const;

    const QString& key() const { return key_; }
    const QString& secret() const { return secret_; }

    bool operator==(const OAToken& other) const = default;

private:
    QString key_;
    QString secret_;
};
