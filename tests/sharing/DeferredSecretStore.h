#pragma once
// A secret store that answers on a later turn of the event loop, as the desktop keyring does, so
// tests see what a caller does before the answer comes. The secrets are held in memory; answers
// still due when the store goes are dropped.
#include "platform/foundation/MemorySecretStore.h"

#include <QObject>
#include <QTimer>

class DeferredSecretStore final : public SecretStore {
public:
    void writeSecret(const QString& key, const QString& secret, WriteCompletion done = {}) override
    {
        memory_.writeSecret(key, secret);
        succeedLater(std::move(done));
    }
    void readSecret(const QString& key, ReadCompletion done) override
    {
        answerLater([this, key, done = std::move(done)] { memory_.readSecret(key, done); });
    }
    void removeSecret(const QString& key, WriteCompletion done = {}) override
    {
        memory_.removeSecret(key);
        succeedLater(std::move(done));
    }

    int count() const { return memory_.count(); }

private:
    void answerLater(std::function<void()> answer)
    {
        QTimer::singleShot(0, &answers_, std::move(answer));
    }
    void succeedLater(WriteCompletion done)
    {
        answerLater([done = std::move(done)] {
            if (done)
                done(true, QString());
        });
    }

    MemorySecretStore memory_;
    QObject answers_;
};
