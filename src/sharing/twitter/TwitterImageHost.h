#pragma once
// The photo upload to the image host with OAuth echo: the host cannot sign in to Twitter itself,
// so the request carries a signed Twitter call (GET account/verify_credentials with the user's
// access token) in "X-Verify-Credentials-Authorization" and that call's address in
// "X-Auth-Service-Provider"; the host makes the call to learn who is uploading. The form holds
// "key" (the application's key at the host), "message" (the photo's description) and the JPEG
// as "media". Addresses are https, from TwitterServiceSettings and the engine's API domain.
//
//   auto request = TwitterImageHost::makeUploadRequest({engine.APIDomain(), consumer, token,
//                                                       description, jpegPath});
//   request->startAsynchronous();
#include "sharing/oauth/OAConsumer.h"
#include "sharing/oauth/OAToken.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QNFormDataRequest;

namespace TwitterImageHost {

struct Upload {
    // The Twitter API's host and path prefix, without scheme ("api.twitter.com/1").
    QString APIDomain;
    OAConsumer consumer;
    std::optional<OAToken> accessToken;
    QString message;
    QString jpegPath;
};

// The call the host makes to check the user: https, the API domain,
// "/account/verify_credentials.json".
QUrl verifyCredentialsURL(const QString& APIDomain);
// The Authorization value of that call, signed with the consumer and the access token; its realm
// is the API host's root address.
QString echoAuthorization(const QUrl& verifyCredentialsURL, const OAConsumer& consumer,
                          const std::optional<OAToken>& accessToken);
// The host's upload address: the image host setting and "/2/upload.json".
QUrl uploadURL();
// The form request of an upload, not started.
std::shared_ptr<QNFormDataRequest> makeUploadRequest(const Upload& upload);

} // namespace TwitterImageHost
