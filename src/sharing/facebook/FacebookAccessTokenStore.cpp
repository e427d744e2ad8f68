// FacebookAccessTokenStore: completions are guarded by a pointer to this object, since a keyring
// may answer after the panel has gone.
#include "sharing/facebook/FacebookAccessTokenStore.h"

#include "platform/foundation/SecretStore.h"
#include "sharing/facebook/FacebookServiceSettings.h"

#include <QPointer>

FacebookAccessTokenStore::FacebookAccessTokenStore() = default;

void FacebookAccessTokenStore::read(std::function<void()> done)
{
    // The change count when the read starts: if setToken runs before the answer comes, readEnded
    // keeps the newer token but still marks the read done and runs done.
    const unsigned change = changes_;
    SecretStore::shared().readSecret(
        FacebookServiceSettings::accessTokenSecretKey,
        [self = QPointer(this), change, done](std::optional<QString> secret, QString) {
            if (self)
                self->readEnded(change, secret.value_or(QString()), done);
        });
}

void FacebookAccessTokenStore::readEnded(unsigned change, const QString& token,
                                         const std::function<void()>& done)
{
    hasRead_ = true;
    if (change == changes_) {
        token_ = token;
        stored_ = !token.isEmpty();
    }
    if (done)
        done();
}

void FacebookAccessTokenStore::setToken(const QString& token, WriteDone done)
{
    // Nothing is written here, so done hears the current stored_, which stays false while an
    // earlier write of this same token is still pending.
    if (token == token_) {
        if (done)
            done(stored_);
        return;
    }
    token_ = token;
    stored_ = false;
    // Raising the count makes every pending read or write answer stale.
    const unsigned change = ++changes_;
    auto ended = [self = QPointer(this), change, done](bool succeeded, QString) {
        if (self)
            self->writeEnded(change, succeeded, done);
    };
    SecretStore& store = SecretStore::shared();
    if (token.isEmpty())
        store.removeSecret(FacebookServiceSettings::accessTokenSecretKey, ended);
    else
        store.writeSecret(FacebookServiceSettings::accessTokenSecretKey, token, ended);
}

void FacebookAccessTokenStore::writeEnded(unsigned change, bool succeeded, const WriteDone& done)
{
    // A stale write returns before done, so its caller hears nothing.
    if (change != changes_)
        return;
    // A removal that succeeds leaves stored_ false, since an empty token never counts as stored.
    stored_ = succeeded && !token_.isEmpty();
    if (done)
        done(stored_);
}
