// TumblrCallback: the shared callback rules with a query parser that leaves every part as written.
#include "sharing/TumblrCallback.h"

namespace TumblrCallback {
namespace {

// A part as written, up to a further "=": pieces are cut at every "=" and the second field is the
// value ("k=v=w" maps k to v).
QString asWrittenToNextEquals(const QString& part)
{
    return part.section('=', 0, 0);
}

} // namespace

OAuthCallbackURL::QueryParameters ExtractURLQueryParameter(const QString& query)
{
    return OAuthCallbackURL::splitQuery(query, asWrittenToNextEquals);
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
