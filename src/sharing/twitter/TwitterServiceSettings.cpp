// TwitterServiceSettings: the standard settings learn the defaults the first time one is read.
#include "sharing/twitter/TwitterServiceSettings.h"

#include "platform/foundation/UserDefaults.h"

#include <mutex>

void TwitterServiceSettings::registerDefaults(UserDefaults& defaults)
{
    // The three address defaults are https, as the header lists; the last three entries are the
    // application's own credentials at Twitter and at the image host.
    defaults.registerDefaults({
        {APIKey, QStringLiteral("https://api.twitter.com/1")},
        {OAuthKey, QStringLiteral("https://api.twitter.com/oauth")},
        {searchKey, QStringLiteral("https://search.twitter.com")},
        {imageHostKey, QStringLiteral("https://api.twitpic.com")},
        {consumerKeyKey, QStringLiteral("qZtLmwXoPbRcVyaNdKuEs")},
        {consumerSecretKey, QStringLiteral("Hq7vT2mXbLp9KdR4sWn8YcJ3fZa6GuE1oNtVx5rQk")},
        {imageHostAPIKeyKey, QStringLiteral("f0fb4474097cfc2ac86a2abcdd66abba")},
    });
}

QString TwitterServiceSettings::value(const QString& key)
{
    static std::once_flag registered;
    // call_once registers the defaults on the standard settings exactly once, even when the first
    // reads come from several threads; every later read goes straight to the lookup below.
    std::call_once(registered, [] { registerDefaults(UserDefaults::standard()); });
    return UserDefaults::standard().string(key);
}

QUrl TwitterServiceSettings::APIURL()
{
    return QUrl(value(APIKey));
}

QUrl TwitterServiceSettings::accessTokenURL()
{
    // The text is appended as a path segment: a base path of "/oauth" or "/oauth/" both become
    // "/oauth/access_token", and an empty path becomes "/access_token".
    QUrl url(value(OAuthKey));
    QString path = url.path();
    if (!path.endsWith('/'))
        path += '/';
    url.setPath(path + QStringLiteral("access_token"));
    return url;
}

QUrl TwitterServiceSettings::searchURL()
{
    return QUrl(value(searchKey));
}

QUrl TwitterServiceSettings::imageHostURL()
{
    return QUrl(value(imageHostKey));
}

QString TwitterServiceSettings::consumerKey()
{
    return value(consumerKeyKey);
}

QString TwitterServiceSettings::consumerSecret()
{
    return value(consumerSecretKey);
}

QString TwitterServiceSettings::imageHostAPIKey()
{
    return value(imageHostAPIKeyKey);
}

QString TwitterServiceSettings::domainOf(const QUrl& url)
{
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith('/'))
        path.chop(1);
    return url.authority(QUrl::FullyEncoded) + path;
}
