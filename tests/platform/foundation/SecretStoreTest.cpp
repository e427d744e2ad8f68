// The secret store interface: the in-memory store's answers and the application's shared store.
#include "platform/foundation/SecretStore.h"
#include "platform/foundation/MemorySecretStore.h"

#include <gtest/gtest.h>

namespace {

// The helper turns the callback API into a return value. It expects the in-memory store to call
// back before readSecret returns, and it copies the message only when an error pointer is given.
std::optional<QString> readNow(SecretStore& store, const QString& key, QString* error = nullptr)
{
    std::optional<QString> result;
    bool called = false;
    store.readSecret(key, [&](std::optional<QString> secret, QString message) {
        called = true;
        result = std::move(secret);
        if (error)
            *error = message;
    });
    EXPECT_TRUE(called) << "the in-memory store answers before returning";
    return result;
}

} // namespace

TEST(MemorySecretStore, WritesReplacesReadsAndRemoves)
{
    MemorySecretStore store;
    bool written = false;
    store.writeSecret("account", "first", [&](bool ok, const QString&) { written = ok; });
    EXPECT_TRUE(written);
    // The second write omits the callback and replaces the value under the same key, so count
    // stays at 1.
    store.writeSecret("account", "second");
    EXPECT_EQ(readNow(store, "account"), QString("second"));
    EXPECT_EQ(store.count(), 1);

    bool removed = false;
    store.removeSecret("account", [&](bool ok, const QString&) { removed = ok; });
    EXPECT_TRUE(removed);
    QString error;
    // Reading a removed key gives no value and a non-empty message.
    EXPECT_FALSE(readNow(store, "account", &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    // Removing what is not there is no failure.
    store.removeSecret("account", [&](bool ok, const QString&) { removed = ok; });
    EXPECT_TRUE(removed);
}

TEST(SecretStore, SharedStoreCanBeReplaced)
{
    auto memory = std::make_unique<MemorySecretStore>();
    MemorySecretStore* installed = memory.get();
    // setShared takes the store's ownership. The raw pointer is kept only to compare identities.
    SecretStore::setShared(std::move(memory));
    EXPECT_EQ(&SecretStore::shared(), installed);
    SecretStore::shared().writeSecret("k", "v");
    EXPECT_EQ(readNow(*installed, "k"), QString("v"));
    // After passing nullptr, shared() must still give a store, and not the one installed before.
    SecretStore::setShared(nullptr);
    EXPECT_NE(dynamic_cast<MemorySecretStore*>(&SecretStore::shared()), installed);
}
