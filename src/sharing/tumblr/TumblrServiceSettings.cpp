// TumblrServiceSettings: the standard settings learn the defaults the first time one is read.
#include "sharing/tumblr/TumblrServiceSettings.h"

#include "platform/foundation/UserDefaults.h"
#include "sharing/oauth/OAPercentEncoding.h"

#include <mutex>

void TumblrServiceSettings::registerDefaults(UserDefaults& defaults)
{
    defaults.registerDefaults({
        {authKey, QStringLiteral("https://www.tumblr.com")},
        {APIKey, QStringLiteral("https://api.tumblr.com")},
        {blogDomainKey, QStringLiteral("tumblr.com")},
        {consumerKeyKey, QStringLiteral("Rt8WqLm2Xc7VbN4kPz9HsD3fGy6JeA1uKo5TnB0vMi8QwE2rYx")},
        {consumerSecretKey, QStringLiteral("pL8cE7xXz3IeG0iB5gA4iW3uT6gX6wB1kS4oS7tD6yG3yR5mS2")},
    });
}

QString TumblrServiceSettings::value(const QString& key)
{
    // call_once registers the defaults before the first read, and only once, even when the first
    // reads come from several threads.
    static std::once_flag registered;
    std::call_once(registered, [] { registerDefaults(UserDefaults::standard()); });
    return UserDefaults::standard().string(key);
}

QUrl TumblrServiceSettings::onSite(const QString& siteKey, const QString& path)
{
    QUrl url(value(siteKey));
    QString sitePath = url.path();
    if (sitePath.endsWith('/'))
        sitePath.chop(1);
    url.setPath(sitePath + path);
    return url;
}

QString TumblrServiceSettings::consumerKey()
{
    return value(consumerKeyKey);
}

QString TumblrServiceSettings::consumerSecret()
{
    return value(consumerSecretKey);
}

OAConsumer TumblrServiceSettings::consumer()
{
    return OAConsumer(consumerKey(), consumerSecret());
}

QString TumblrServiceSettings::blogDomain()
{
    return value(blogDomainKey);
}

QUrl TumblrServiceSettings::requestTokenURL()
{
    return onSite(authKey, QStringLiteral("/oauth/request_token"));
}

QUrl TumblrServiceSettings::authorizeURL(const QString& requestToken)
{
    QUrl url = onSite(authKey, QStringLiteral("/oauth/authorize"));
    // The token is form-encoded here, and StrictMode keeps QUrl from reinterpreting that encoded
    // query.
    url.setQuery(OAPercentEncoding::formEncode({{QStringLiteral("oauth_token"), requestToken}}),
                 QUrl::StrictMode);
    return url;
}

QUrl TumblrServiceSettings::accessTokenURL()
{
    return onSite(authKey, QStringLiteral("/oauth/access_token"));
}

QUrl TumblrServiceSettings::APIRootURL()
{
    return onSite(APIKey, QStringLiteral("/"));
}

QUrl TumblrServiceSettings::userInfoURL()
{
    return onSite(APIKey, QStringLiteral("/v2/user/info"));
}

QUrl TumblrServiceSettings::postURL(const QString& blogName)
{
    // The name is not checked here; the panel checks it with isSendableName before posting, e.g.
    // "ann" gives "/v2/blog/ann.tumblr.com/post".
    return onSite(APIKey, QStringLiteral("/v2/blog/%1.%2/post").arg(blogName, blogDomain()));
}
