#pragma once
// Where the Facebook services are and the application's id there, as settings with defaults, so a
// packager or a test can point them elsewhere. Every address is https by default.
//
// "net/facebook.dialog"  the mobile site that shows the sign-in dialog   https://m.facebook.com
// "net/facebook.graph"   the Graph API https://graph.facebook.com "net/facebook.www"     the main
// site (log-out page, home page)          https://www.facebook.com "FacebookAppID"        the
// application's id                             813406295517340
//
// The user's access token is a secret: it lives in the secret store under accessTokenSecretKey,
// never in the settings.
#include <QString>
#include <QUrl>

class UserDefaults;

class FacebookServiceSettings {
public:
    FacebookServiceSettings() = delete;

    static inline const QString dialogKey = QStringLiteral("net/facebook.dialog");
    static inline const QString graphKey = QStringLiteral("net/facebook.graph");
    static inline const QString wwwKey = QStringLiteral("net/facebook.www");
    static inline const QString appIDKey = QStringLiteral("FacebookAppID");
    static inline const QString accessTokenSecretKey = QStringLiteral("facebook.accessToken");

    // Registers the defaults with the given settings (done for the standard settings on first use).
    static void registerDefaults(UserDefaults& defaults);

    static QString appID();
    // The Graph API address of path ("/me/albums").
    static QUrl graphURL(const QString& path);
    // The sign-in dialog's address: the dialog site's "/dialog/oauth".
    static QUrl dialogURL();
    // The main site's address of path ("/logout.php").
    static QUrl wwwURL(const QString& path);
    // Where the dialog sends the browser once the user has answered: "fb<app id>://authorize".
    static QUrl redirectURL();

private:
    static QString value(const QString& key);
    static QUrl withPath(const QString& key, const QString& path);
};
