#pragma once
// Where tokens are kept between runs: one entry of the secret store (the desktop keyring) per
// service provider name and prefix ("OAuth_provider" with "Lumivex", "key" with "secure"), never
// the settings. The store answers asynchronously, so loading reports through a completion on the
// main thread.
//
//   OATokenStore().store(token, "OAuth_provider", "Lumivex");
//   OATokenStore().load("OAuth_provider", "Lumivex", [](std::optional<OAToken> token) { ... });
#include "platform/foundation/SecretStore.h"
#include "sharing/oauth/OAToken.h"

class OATokenStore {
public:
    // Nothing when no token is stored or the store could not be read.
    using LoadCompletion = std::function<void(std::optional<OAToken> token)>;

    // Over the given store; the application's store (looked up at each use) when null.
    explicit OATokenStore(SecretStore* store = nullptr) : store_(store) {}

    void store(const OAToken& token, const QString& provider, const QString& prefix,
               SecretStore::WriteCompletion done = {}) const;
    void load(const QString& provider, const QString& prefix, LoadCompletion done) const;
    // Removing where nothing is stored succeeds.
    void remove(const QString& provider, const QString& prefix,
                SecretStore::WriteCompletion done = {}) const;

    // The name of the entry for provider and prefix.
    static QString entryName(const QString& provider, const QString& prefix);

private:
    SecretStore& secrets() const { return store_ ? *store_ : SecretStore::shared(); }

    SecretStore* store_;
};
