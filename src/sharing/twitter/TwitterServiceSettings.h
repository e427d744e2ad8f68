#pragma once
// Where the Twitter services are and the application's credentials there, as settings with
// defaults, so a packager or a test can point them elsewhere. Every address is https by default.
//
// "net/twitter.api"     the API's base address            https://api.twitter.com/1
// "net/twitter.oauth"   the address of the OAuth steps    https://api.twitter.com/oauth
// "net/twitter.search"  the search service                https://search.twitter.com
// "net/imagehost"       the image host                    https://api.twitpic.com
// "net/twitter.consumerKey", "net/twitter.consumerSecret", "net/imagehost.key": the application's
// keys (their defaults are the application's own).
#include <QString>
#include <QUrl>

class UserDefaults;

class TwitterServiceSettings {
public:
    TwitterServiceSettings() = delete;

    static inline const QString APIKey = QStringLiteral("net/twitter.api");
    static inline const QString OAuthKey = QStringLiteral("net/twitter.oauth");
    static inline const QString searchKey = QStringLiteral("net/twitter.search");
    static inline const QString imageHostKey = QStringLiteral("net/imagehost");
    static inline const QString consumerKeyKey = QStringLiteral("net/twitter.consumerKey");
    static inline const QString consumerSecretKey = QStringLiteral("net/twitter.consumerSecret");
    static inline const QString imageHostAPIKeyKey = QStringLiteral("net/imagehost.key");

    // Registers the defaults with the given settings (done for the standard settings on first use).
    static void registerDefaults(UserDefaults& defaults);

    static QUrl APIURL();
    // The address an access token is asked for: the OAuth address and "/access_token".
    static QUrl accessTokenURL();
    static QUrl searchURL();
    static QUrl imageHostURL();
    static QString consumerKey();
    static QString consumerSecret();
    static QString imageHostAPIKey();

    // An address without its scheme ("api.twitter.com/1"), as the engine keeps its domains.
    static QString domainOf(const QUrl& url);

private:
    static QString value(const QString& key);
};
