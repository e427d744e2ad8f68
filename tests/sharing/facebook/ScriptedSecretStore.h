#pragma once
// A secret store in memory for the panel tests that can hold its reads back until release()
// (as a keyring being unlocked does) and refuse every write (as a locked keyring does).
#include "platform/foundation/MemorySecretStore.h"

#include <functional>
#include <vector>

class ScriptedSecretStore final : public SecretStore {
public:
    void writeSecret(const QString& key, const QString& secret, WriteCompletion done = {}) override
    {
        if (refusesWrites) {
            if (done)
                done(false, QStringLiteral("The keyring is locked."));
            return;
        }
        memory_.writeSecret(key, secret, std::move(done));
    }

    void readSecret(const QString& key, ReadCompletion done) override
    {
        auto read = [this, key, done] { memory_.readSecret(key, done); };
        if (holdsReads)
            heldReads_.push_back(read);
        else
            read();
    }

    void removeSecret(const QString& key, WriteCompletion done = {}) override
    {
        memory_.removeSecret(key, std::move(done));
    }

    // The stored secret, empty when none.
    QString secret(const QString& key)
    {
        QString found;
        memory_.readSecret(key, [&](std::optional<QString> secret, QString) {
            found = secret.value_or(QString());
        });
        return found;
    }

    // Answers the reads held so far.
    void release()
    {
        const auto reads = std::move(heldReads_);
        for (const auto& read : reads)
            read();
    }

    bool holdsReads = false;
    bool refusesWrites = false;

private:
    MemorySecretStore memory_;
    std::vector<std::function<void()>> heldReads_;
};
