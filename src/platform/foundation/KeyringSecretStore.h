#pragma once
// Secrets in the desktop keyring (the Secret Service or KWallet, through QtKeychain), under the
// application's identifier as the service name. There is no fallback to a plain file: when no
// keyring is available, operations fail with the keyring's message.
#include "platform/foundation/SecretStore.h"

class KeyringSecretStore final : public SecretStore {
public:
    // service: the name the keyring files the secrets under; the application's identifier when
    // empty.
    explicit KeyringSecretStore(QString service = {});

    void writeSecret(const QString& key, const QString& secret, WriteCompletion done = {}) override;
    void readSecret(const QString& key, ReadCompletion done) override;
    void removeSecret(const QString& key, WriteCompletion done = {}) override;

private:
    QString service_;
};
