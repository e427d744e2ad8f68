// KeychainCredentials: every call reaches the store through the main queue.
#include "sharing/http/KeychainCredentials.h"

#include "platform/foundation/Dispatch.h"

#include <QJsonDocument>
#include <QJsonObject>

// Scheme and host are lowered but the realm is kept as given, so "HTTPS", "Example.org", 443,
// "Files" and "https", "example.org", 443, "Files" share one entry, while realms differing only in
// case get separate entries.
QString KeychainCredentials::serverKey(const QString& host, int port, const QString& scheme,
                                       const QString& realm)
{
    return QStringLiteral("http-credentials %1://%2:%3 %4")
        .arg(scheme.toLower(), host.toLower())
        .arg(port)
        .arg(realm);
}

QString KeychainCredentials::proxyKey(const QString& host, int port, const QString& realm)
{
    return QStringLiteral("http-proxy-credentials %1:%2 %3")
        .arg(host.toLower())
        .arg(port)
        .arg(realm);
}

QString KeychainCredentials::encode(const HTTPCredentials& credentials)
{
    const QJsonObject object{{QStringLiteral("user"), credentials.user},
                             {QStringLiteral("password"), credentials.password},
                             {QStringLiteral("domain"), credentials.domain}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Text that is not JSON, or not an object, gives an empty object whose user is empty, so nothing
// is returned. A missing password or domain becomes an empty string.
std::optional<HTTPCredentials> KeychainCredentials::decode(const QString& secret)
{
    const QJsonObject object = QJsonDocument::fromJson(secret.toUtf8()).object();
    const QString user = object.value(QStringLiteral("user")).toString();
    if (user.isEmpty())
        return std::nullopt;
    return HTTPCredentials{user, object.value(QStringLiteral("password")).toString(),
                           object.value(QStringLiteral("domain")).toString()};
}

void KeychainCredentials::save(const QString& key, const HTTPCredentials& credentials,
                               SecretStore::WriteCompletion done)
{
    // The credentials are encoded on the calling thread, so the block carries only the JSON text.
    // The store is touched only inside the main-queue block, and done is handed to it unchanged.
    Dispatch::main().asyncOrNow([key, secret = encode(credentials), done = std::move(done)] {
        SecretStore::shared().writeSecret(key, secret, done);
    });
}

void KeychainCredentials::read(const QString& key, ReadCompletion done)
{
    Dispatch::main().asyncOrNow([key, done = std::move(done)] {
        // The store's second argument is dropped. A missing secret, a failed read and a secret
        // that does not decode all reach done as nothing.
        SecretStore::shared().readSecret(key,
                                         [done](std::optional<QString> secret, const QString&) {
                                             done(secret ? decode(*secret) : std::nullopt);
                                         });
    });
}

void KeychainCredentials::remove(const QString& key, SecretStore::WriteCompletion done)
{
    Dispatch::main().asyncOrNow(
        [key, done = std::move(done)] { SecretStore::shared().removeSecret(key, done); });
}
