#pragma once
// Where secrets (passwords, tokens) are kept: never in settings or files in clear, but in a store
// made for them. The application's store is the desktop keyring (KeyringSecretStore); tests and
// special set-ups install another one, such as the in-memory MemorySecretStore.
//
// Keyrings answer asynchronously and may ask the user to unlock them, so every operation reports
// through a completion called once on the main thread (at once, before returning, when the store
// can answer at once). Keys are plain names chosen by the caller ("TwitterPassword").
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SecretStore {
public:
    // The secret, or nothing with a message when it is missing or cannot be read.
    using ReadCompletion = std::function<void(std::optional<QString> secret, QString error)>;
    // Whether the operation succeeded, with a message when it did not.
    using WriteCompletion = std::function<void(bool succeeded, QString error)>;

    virtual ~SecretStore() = default;

    // Stores secret under key, replacing what was there.
    virtual void writeSecret(const QString& key, const QString& secret,
                             WriteCompletion done = {}) = 0;
    virtual void readSecret(const QString& key, ReadCompletion done) = 0;
    // Removing a key that holds nothing succeeds.
    virtual void removeSecret(const QString& key, WriteCompletion done = {}) = 0;

    // The application's store: the desktop keyring unless another one was installed.
    static SecretStore& shared();
    // Installs store as the application's store; nullptr restores the desktop keyring.
    static void setShared(std::unique_ptr<SecretStore> store);
};
