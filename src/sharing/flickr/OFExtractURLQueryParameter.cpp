// OFExtractURLQueryParameter: each part is decoded after the split, so an encoded "&" or "=" stays
// inside its value.
#include "sharing/flickr/OFExtractURLQueryParameter.h"

namespace {

QString percentDecoded(const QString& part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

} // namespace

OAuthCallbackURL::QueryParameters OFExtractURLQueryParameter(const QString& query)
{
    return OAuthCallbackURL::splitQuery(query, percentDecoded);
}
