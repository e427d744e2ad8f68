// FlickrServiceSettings: the standard settings learn the defaults the first time one is read.
#include "sharing/flickr/FlickrServiceSettings.h"

#include "platform/foundation/UserDefaults.h"

#include <mutex>

// Hands the five keys and their fallback values to the given settings object. value() does this
// for the standard settings on first use, and a test can call it on settings of its own.
void FlickrServiceSettings::registerDefaults(UserDefaults& defaults)
{
    defaults.registerDefaults({
        {OAuthKey, QStringLiteral("https://www.flickr.com/services/oauth")},
        {RESTKey, QStringLiteral("https://api.flickr.com/services/rest/")},
        {uploadKey, QStringLiteral("https://up.flickr.com/services/upload/")},
        {APIKeyKey, QStringLiteral("7d3d5855012fffa80478f121565f3d78")},
        {sharedSecretKey, QStringLiteral("c583df7c19422a39")},
    });
}

QString FlickrServiceSettings::value(const QString& key)
{
    static std::once_flag registered;
    // std::call_once runs the registration a single time per process, even when two threads read
    // their first setting at once. Every later call goes straight to the read.
    std::call_once(registered, [] { registerDefaults(UserDefaults::standard()); });
    return UserDefaults::standard().string(key);
}

// The stored text is not checked. A malformed setting gives an invalid QUrl, not an error, and the
// caller receives that invalid address.
QUrl FlickrServiceSettings::OAuthURL()
{
    return QUrl(value(OAuthKey));
}

QUrl FlickrServiceSettings::RESTURL()
{
    return QUrl(value(RESTKey));
}

QUrl FlickrServiceSettings::uploadURL()
{
    return QUrl(value(uploadKey));
}

QString FlickrServiceSettings::APIKey()
{
    return value(APIKeyKey);
}

QString FlickrServiceSettings::sharedSecret()
{
    return value(sharedSecretKey);
}
