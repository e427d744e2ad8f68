// FlickrStoredToken: the secret is read only once the key has been found.
#include "sharing/flickr/FlickrStoredToken.h"

#include "platform/foundation/SecretStore.h"

namespace FlickrStoredToken {

// The two reads are chained. The secret is asked for only inside the key's callback, so done runs
// once, and gets nothing when the key is missing or empty.
void load(std::function<void(std::optional<OAToken> token)> done)
{
    SecretStore::shared().readSecret(
        kAuthTokenKey, [done = std::move(done)](std::optional<QString> key, QString) {
            if (!key || key->isEmpty())
                return done(std::nullopt);
            SecretStore::shared().readSecret(
                kTokenSecretKey, [done, key = *key](std::optional<QString> secret, QString) {
                    // A missing secret gives nothing, but an empty secret still makes a token.
                    done(secret ? std::optional<OAToken>(OAToken(key, *secret)) : std::nullopt);
                });
        });
}

// The key and the secret are written as two entries, and load needs both of them.
void store(const OAToken& token)
{
    SecretStore::shared().writeSecret(kAuthTokenKey, token.key());
    SecretStore::shared().writeSecret(kTokenSecretKey, token.secret());
}

} // namespace FlickrStoredToken
