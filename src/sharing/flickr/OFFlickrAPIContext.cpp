// OFFlickrAPIContext: the OAuth steps hang below one base address, whatever its path ends with.
#include "sharing/flickr/OFFlickrAPIContext.h"

#include "sharing/flickr/FlickrServiceSettings.h"
#include "sharing/oauth/OAPercentEncoding.h"

// The three addresses are read from the settings once, here. A later change to the settings does
// not reach an existing context; only its setters change them.
OFFlickrAPIContext::OFFlickrAPIContext(QString APIKey, QString sharedSecret)
    : key_(std::move(APIKey)), sharedSecret_(std::move(sharedSecret)),
      OAuthEndpoint_(FlickrServiceSettings::OAuthURL()),
      RESTAPIEndpoint_(FlickrServiceSettings::RESTURL()),
      photoUploadEndpoint_(FlickrServiceSettings::uploadURL())
{
}

std::optional<OAToken> OFFlickrAPIContext::token() const
{
    // An empty token counts as no token, even when a secret is set.
    if (OAuthToken_.isEmpty())
        return std::nullopt;
    return OAToken(OAuthToken_, OAuthTokenSecret_);
}

QUrl OFFlickrAPIContext::OAuthStepURL(const QString& step) const
{
    QUrl url = OAuthEndpoint_;
    QString path = url.path();
    // A slash is added only when the path lacks one. So both ".../oauth" and ".../oauth/" become
    // ".../oauth/request_token", never ".../oauthrequest_token" or a doubled slash.
    if (!path.endsWith('/'))
        path += '/';
    url.setPath(path + step);
    return url;
}

QUrl OFFlickrAPIContext::requestTokenURL() const
{
    return OAuthStepURL(QStringLiteral("request_token"));
}

QUrl OFFlickrAPIContext::accessTokenURL() const
{
    return OAuthStepURL(QStringLiteral("access_token"));
}

QUrl OFFlickrAPIContext::userAuthorizationURLWithRequestToken(const QString& requestToken,
                                                              const QString& permission) const
{
    QUrl url = OAuthStepURL(QStringLiteral("authorize"));
    // The query is already form-encoded. StrictMode has QUrl take that text as it is, and treat
    // malformed encoding as an error rather than repairing it.
    url.setQuery(OAPercentEncoding::formEncode({{QStringLiteral("oauth_token"), requestToken},
                                                {QStringLiteral("perms"), permission}}),
                 QUrl::StrictMode);
    return url;
}
