#pragma once
// The Twitter account the panel remembers between runs. The settings hold the user name, whether
// a sign-in succeeded, and only the name under which the password is filed ("TwitterPassword");
// the password itself and the access token live in the secret store (the desktop keyring).
//
//   TwitterAccount account;
//   account.remember(name, passwordField->cryptedPassword(), token);   // after a sign-in
//   account.forget();                                                   // log-out
#include "sharing/oauth/OAToken.h"

#include <QString>

class UserDefaults;

class TwitterAccount {
public:
    static inline const QString userNameKey = QStringLiteral("k_Twitter_User_Name_Key");
    static inline const QString passwordKey = QStringLiteral("k_Twitter_User_Password_Key");
    static inline const QString haveCachedTokenKey = QStringLiteral("haveCachedToken");
    // Where the password field files the password in the secret store.
    static inline const QString passwordEntry = QStringLiteral("TwitterPassword");
    // Where the access token is filed.
    static inline const QString tokenProvider = QStringLiteral("OAuth_provider");
    static inline const QString tokenPrefix = QStringLiteral("Lumivex");

    // Over the application's settings unless told otherwise.
    TwitterAccount();
    explicit TwitterAccount(UserDefaults& defaults);

    QString userName() const;
    // The secret-store entry of the remembered password; empty when none is remembered (a
    // setting naming any other entry is not followed).
    QString rememberedPasswordEntry() const;
    bool haveCachedToken() const;

    // After a sign-in: the user name, the entry the password field filed the password under
    // (empty without a password) and the token.
    void remember(const QString& userName, const QString& filedPasswordEntry, const OAToken& token);
    // Removes the name, the password and the token from the settings and the secret store.
    void forget();

private:
    UserDefaults& defaults_;
};
