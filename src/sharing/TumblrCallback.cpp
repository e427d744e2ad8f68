// TumblrCallback: the shared callback rules with a query parser that leaves every part as it is.
#include "sharing/TumblrCallback.h"

namespace TumblrCallback {
namespace {

QString asWritten(const QString& part)
{
    return part;
}

} // namespace

OAuthCallbackURL::QueryParameters ExtractURLQueryParameter(const QString& query)
{
    return OAuthCallbackURL::splitQuery(query, asWritten);
}

bool extractFromCallbackURL(const QUrl& url, QString& requestToken, QString& verifier)
{
    const auto parameters =
        OAuthCallbackURL::extract(url, OAuthCallbackURL::base, ExtractURLQueryParameter);
    if (!parameters)
        return false;
    requestToken = parameters->requestToken;
    verifier = parameters->verifier;
    return true;
}

} // namespace TumblrCallback
