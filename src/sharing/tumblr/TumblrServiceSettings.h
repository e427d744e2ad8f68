#pragma once
// Where the Tumblr services are and the application's credentials there, as settings with
// defaults, so a packager or a test can point them elsewhere. Every address is https.
//
// "net/tumblr.auth"        the sign-in site (the OAuth steps)   https://www.tumblr.com
// "net/tumblr.api"         the API site                         https://api.tumblr.com
// "net/tumblr.blogDomain"  the domain of the blogs' hosts       tumblr.com
// "net/tumblr.consumerKey", "net/tumblr.consumerSecret": the application's credentials (their
// defaults are the application's own).
//
// The paths below each site are the service's and fixed; the site's own path, if any, comes first.
#include "sharing/oauth/OAConsumer.h"

#include <QString>
#include <QUrl>

class UserDefaults;

class TumblrServiceSettings {
public:
    TumblrServiceSettings() = delete;

    static inline const QString authKey = QStringLiteral("net/tumblr.auth");
    static inline const QString APIKey = QStringLiteral("net/tumblr.api");
    static inline const QString blogDomainKey = QStringLiteral("net/tumblr.blogDomain");
    static inline const QString consumerKeyKey = QStringLiteral("net/tumblr.consumerKey");
    static inline const QString consumerSecretKey = QStringLiteral("net/tumblr.consumerSecret");

    // Registers the defaults with the given settings (done for the standard settings on first use).
    static void registerDefaults(UserDefaults& defaults);

    static QString consumerKey();
    static QString consumerSecret();
    // The two as the signer takes them.
    static OAConsumer consumer();
    static QString blogDomain();

    // The OAuth steps on the sign-in site.
    static QUrl requestTokenURL();
    static QUrl authorizeURL(const QString& requestToken);
    static QUrl accessTokenURL();
    // The API site's root, the realm of the API's signatures.
    static QUrl APIRootURL();
    static QUrl userInfoURL();
    // Where a photo is posted to the blog of that name ("<name>.<blog domain>").
    static QUrl postURL(const QString& blogName);

private:
    static QString value(const QString& key);
    static QUrl onSite(const QString& siteKey, const QString& path);
};
