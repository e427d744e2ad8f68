// TwitterImageHost: the JPEG goes into the form as a file, copied into the body in pieces when the
// request starts, so the photo is never held in memory whole.
#include "sharing/twitter/TwitterImageHost.h"

#include "sharing/http/QNFormDataRequest.h"
#include "sharing/oauth/OAMutableURLRequest.h"
#include "sharing/twitter/TwitterServiceSettings.h"

namespace TwitterImageHost {
namespace {

// The address with path appended to its own path.
QUrl withPath(QUrl url, const QString& path)
{
    QString base = url.path();
    // Trailing slashes are dropped so that the join has exactly one slash: "/1.1/" plus
    // "/account/verify_credentials.json" gives "/1.1/account/verify_credentials.json", and an
    // empty path gives just the appended path.
    while (base.endsWith('/'))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

QUrl rootOf(const QUrl& url)
{
    // Only the scheme, host and port are kept, with the path "/".
    QUrl root = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                             QUrl::RemoveUserInfo);
    root.setPath(QStringLiteral("/"));
    return root;
}

} // namespace

QUrl verifyCredentialsURL(const QString& APIDomain)
{
    return withPath(QUrl(QStringLiteral("https://") + APIDomain),
                    QStringLiteral("/account/verify_credentials.json"));
}

QString echoAuthorization(const QUrl& verifyCredentialsURL, const OAConsumer& consumer,
                          const std::optional<OAToken>& accessToken)
{
    OAMutableURLRequest call(verifyCredentialsURL, consumer, accessToken,
                             rootOf(verifyCredentialsURL).toString());
    // The Authorization header can be read only after prepare() has built it.
    call.prepare();
    return call.valueForHTTPHeaderField(QStringLiteral("Authorization"));
}

QUrl uploadURL()
{
    return withPath(TwitterServiceSettings::imageHostURL(), QStringLiteral("/2/upload.json"));
}

std::shared_ptr<QNFormDataRequest> makeUploadRequest(const Upload& upload)
{
    const QUrl provider = verifyCredentialsURL(upload.APIDomain);
    auto request = QNFormDataRequest::requestWithURL(uploadURL());
    // The same verify-credentials address is signed here and sent as the service provider, so the
    // two always agree.
    request->addRequestHeader(QStringLiteral("X-Verify-Credentials-Authorization"),
                              echoAuthorization(provider, upload.consumer, upload.accessToken));
    request->addRequestHeader(QStringLiteral("X-Auth-Service-Provider"),
                              provider.toString(QUrl::FullyEncoded));
    // addPostValue takes the value first and the field name second.
    request->addPostValue(TwitterServiceSettings::imageHostAPIKey(), QStringLiteral("key"));
    request->addPostValue(upload.message, QStringLiteral("message"));
    // The JPEG is added by its path, not as bytes.
    request->addFile(upload.jpegPath, QStringLiteral("media"));
    request->setRequestMethod(QStringLiteral("POST"));
    return request;
}

} // namespace TwitterImageHost
