// TwitterAccount: each change is written to disk at once, so a crash cannot leave the settings
// naming a password or a token that was already removed.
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
