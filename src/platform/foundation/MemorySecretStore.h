#pragma once
// Secrets held in memory for the life of the store, answering at once: the store of tests and of
// set-ups without a keyring. Nothing is written anywhere.
#include "platform/foundation/SecretStore.h"

#include <QHash>

class MemorySecretStore final : public SecretStore {
public:
    MemorySecretStore() = default;
    ~MemorySecretStore() override;

    void writeSecret(const QString& key, const QString& secret, WriteCompletion done = {}) override;
    void readSecret(const QString& key, ReadCompletion done) override;
    void removeSecret(const QString& key, WriteCompletion done = {}) override;

    // The number of keys held.
    int count() const { return static_cast<int>(secrets_.size()); }

private:
    QHash<QString, QString> secrets_;
};
