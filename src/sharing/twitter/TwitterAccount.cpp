// TwitterAccount: the settings are written to disk at the end of each change, and forgetting
// removes them before the secrets, so the settings never name a secret that is already gone.
#include "sharing/twitter/TwitterAccount.h"

#include "platform/foundation/SecretStore.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/oauth/OATokenStore.h"

TwitterAccount::TwitterAccount() : TwitterAccount(UserDefaults::standard())
{
}

TwitterAccount::TwitterAccount(UserDefaults& defaults) : defaults_(defaults)
{
}

QString TwitterAccount::userName() const
{
    return defaults_.string(userNameKey);
}

QString TwitterAccount::rememberedPasswordEntry() const
{
    return defaults_.string(passwordKey) == passwordEntry ? passwordEntry : QString();
}

bool TwitterAccount::haveCachedToken() const
{
    return defaults_.boolValue(haveCachedTokenKey);
}

void TwitterAccount::remember(const QString& userName, const QString& filedPasswordEntry,
                              const OAToken& token)
{
    OATokenStore().store(token, tokenProvider, tokenPrefix);
    defaults_.setBool(haveCachedTokenKey, true);
    defaults_.setString(userNameKey, userName);
    if (filedPasswordEntry.isEmpty())
        defaults_.removeObject(passwordKey);
    else
        defaults_.setString(passwordKey, filedPasswordEntry);
    defaults_.synchronize();
}

void TwitterAccount::forget()
{
    defaults_.removeObject(userNameKey);
    defaults_.removeObject(passwordKey);
    defaults_.setBool(haveCachedTokenKey, false);
    defaults_.synchronize();
    SecretStore::shared().removeSecret(passwordEntry);
    OATokenStore().remove(tokenProvider, tokenPrefix);
}
