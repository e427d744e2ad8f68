#pragma once
// Where the Flickr services are and the application's credentials there, as settings with
// defaults, so a packager or a test can point them elsewhere. Every address is https.
//
// "net/flickr.oauth"         the OAuth steps' base address  https://www.flickr.com/services/oauth
// "net/flickr.rest"          the REST API                   https://api.flickr.com/services/rest/
// "net/flickr.upload"        the photo upload               https://up.flickr.com/services/upload/
// "net/flickr.apiKey", "net/flickr.sharedSecret": the application's key and shared secret (their
// defaults are the application's own).
#include <QString>
#include <QUrl>

class UserDefaults;

class FlickrServiceSettings {
public:
    FlickrServiceSettings() = delete;

    static inline const QString OAuthKey = QStringLiteral("net/flickr.oauth");
    static inline const QString RESTKey = QStringLiteral("net/flickr.rest");
    static inline const QString uploadKey = QStringLiteral("net/flickr.upload");
    static inline const QString APIKeyKey = QStringLiteral("net/flickr.apiKey");
    static inline const QString sharedSecretKey = QStringLiteral("net/flickr.sharedSecret");

    // Registers the defaults with the given settings (done for the standard settings on first use).
    static void registerDefaults(UserDefaults& defaults);

    static QUrl OAuthURL();
    static QUrl RESTURL();
    static QUrl uploadURL();
    static QString APIKey();
    static QString sharedSecret();

private:
    static QString value(const QString& key);
};
