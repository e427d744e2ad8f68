// OATokenStore: the entry holds the token as its own reply body, so one reader serves both.
#include "sharing/oauth/OATokenStore.h"

void OATokenStore::store(const OAToken& token, const QString& provider, const QString& prefix,
                         SecretStore::WriteCompletion done) const
{
    // The entry's text is the token's own form body, so load reads it back with
    // fromHTTPResponseBody.
    secrets().writeSecret(entryName(provider, prefix), token.HTTPResponseBody(), std::move(done));
}

void OATokenStore::load(const QString& provider, const QString& prefix, LoadCompletion done) const
{
    secrets().readSecret(entryName(provider, prefix),
                         [done = std::move(done)](std::optional<QString> body, QString) {
                             // The second argument is ignored. A missing entry, a failed read and
                             // a body without key or secret all come back as nothing.
                             done(body ? OAToken::fromHTTPResponseBody(*body) : std::nullopt);
                         });
}

void OATokenStore::remove(const QString& provider, const QString& prefix,
                          SecretStore::WriteCompletion done) const
{
    // This removes the same named entry that store writes and load reads.
    secrets().removeSecret(entryName(provider, prefix), std::move(done));
}

QString OATokenStore::entryName(const QString& provider, const QString& prefix)
{
    // A two-argument arg fills %1 and %2 in one pass, so a "%2" inside provider is not replaced
    // again.
    return QStringLiteral("OAuth token %1 %2").arg(provider, prefix);
}
