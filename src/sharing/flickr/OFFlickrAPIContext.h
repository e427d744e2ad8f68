#pragma once
// What every Flickr request needs: the application's API key and shared secret (the OAuth
// consumer), the OAuth token and token secret in use (a request token during the sign-in, the
// access token afterwards), and the service's addresses, read from FlickrServiceSettings when the
// context is made.
//
//   auto context = std::make_shared<OFFlickrAPIContext>(FlickrServiceSettings::APIKey(),
//                                                       FlickrServiceSettings::sharedSecret());
//   context->setOAuthToken(token);
//   context->setOAuthTokenSecret(secret);
#include "sharing/oauth/OAConsumer.h"
#include "sharing/oauth/OAToken.h"

#include <QString>
#include <QUrl>

#include <optional>

class OFFlickrAPIContext {
public:
    OFFlickrAPIContext(QString APIKey, QString sharedSecret);

    const QString& key() const { return key_; }
    const QString& sharedSecret() const { return sharedSecret_; }
    OAConsumer consumer() const { return OAConsumer(key_, sharedSecret_); }

    const QString& OAuthToken() const { return OAuthToken_; }
    void setOAuthToken(const QString& token) { OAuthToken_ = token; }
    const QString& OAuthTokenSecret() const { return OAuthTokenSecret_; }
    void setOAuthTokenSecret(const QString& secret) { OAuthTokenSecret_ = secret; }
    // The token and secret as one, when there is a token.
    std::optional<OAToken> token() const;

    const QUrl& OAuthEndpoint() const { return OAuthEndpoint_; }
    void setOAuthEndpoint(const QUrl& url) { OAuthEndpoint_ = url; }
    const QUrl& RESTAPIEndpoint() const { return RESTAPIEndpoint_; }
    void setRESTAPIEndpoint(const QUrl& url) { RESTAPIEndpoint_ = url; }
    const QUrl& photoUploadEndpoint() const { return photoUploadEndpoint_; }
    void setPhotoUploadEndpoint(const QUrl& url) { photoUploadEndpoint_ = url; }

    // The OAuth steps' addresses: the OAuth endpoint and "/request_token", "/access_token".
    QUrl requestTokenURL() const;
    QUrl accessTokenURL() const;
    // The page where the user lets the application act for them, with the permission asked for
    // ("read", "write" or "delete"): "<OAuth endpoint>/authorize?oauth_token=...&perms=...".
    QUrl userAuthorizationURLWithRequestToken(const QString& requestToken,
                                              const QString& permission) const;

private:
    QUrl OAuthStepURL(const QString& step) const;

    QString key_;
    QString sharedSecret_;
    QString OAuthToken_;
    QString OAuthTokenSecret_;
    QUrl OAuthEndpoint_;
    QUrl RESTAPIEndpoint_;
    QUrl photoUploadEndpoint_;
};
