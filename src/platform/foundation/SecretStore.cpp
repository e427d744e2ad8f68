// The application's secret store: made on first use, replaceable for tests.
#include "platform/foundation/SecretStore.h"

#include "platform/foundation/KeyringSecretStore.h"

namespace {

std::unique_ptr<SecretStore>& installedStore()
{
    static std::unique_ptr<SecretStore> store;
    return store;
}

} // namespace

SecretStore& SecretStore::shared()
{
    auto& store = installedStore();
    if (!store)
        store = std::make_unique<KeyringSecretStore>();
    return *store;
}

void SecretStore::setShared(std::unique_ptr<SecretStore> store)
{
    installedStore() = std::move(store);
}
