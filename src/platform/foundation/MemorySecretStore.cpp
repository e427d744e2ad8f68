// The in-memory store: a table of keys, whose secrets are overwritten before they are dropped.
#include "platform/foundation/MemorySecretStore.h"

namespace {

void wipe(QString& secret)
{
    // The characters are overwritten with zeros first, and then the string is emptied.
    secret.fill(QChar(u'\0'));
    secret.clear();
}

} // namespace

MemorySecretStore::~MemorySecretStore()
{
    for (auto& secret : secrets_)
        wipe(secret);
}

void MemorySecretStore::writeSecret(const QString& key, const QString& secret, WriteCompletion done)
{
    // The old value is wiped before insert replaces it.
    auto found = secrets_.find(key);
    if (found != secrets_.end())
        wipe(*found);
    secrets_.insert(key, secret);
    // The completion is called synchronously, before writeSecret returns.
    if (done)
        done(true, QString());
}

void MemorySecretStore::readSecret(const QString& key, ReadCompletion done)
{
    // Without a completion there is nothing to hand the secret to.
    if (!done)
        return;
    const auto found = secrets_.constFind(key);
    if (found == secrets_.constEnd())
        done(std::nullopt, QStringLiteral("No secret is stored under \"%1\".").arg(key));
    else
        done(*found, QString());
}

void MemorySecretStore::removeSecret(const QString& key, WriteCompletion done)
{
    auto found = secrets_.find(key);
    if (found != secrets_.end()) {
        wipe(*found);
        secrets_.erase(found);
    }
    // Removing a key that is not held still reports success.
    if (done)
        done(true, QString());
}
