#pragma once
// The text forms of request parameters. Signatures are made over the strict encoding of RFC 3986:
// the UTF-8 bytes of a text, every byte but letters, digits and "-._~" written "%XX" in upper
// case. Form bodies and queries are read the way browsers write them ("+" for a space, a pair
// without "=" has an empty value), so whatever a server would read is what gets signed.
#include "sharing/oauth/OARequestParameter.h"

#include <QByteArray>

namespace OAPercentEncoding {

QString encode(const QString& text);
// The pairs of an application/x-www-form-urlencoded text, in order; empty pieces are skipped.
OARequestParameters decodeForm(const QByteArray& text);
// "name=value&..." of the pairs in order, each side encoded.
QString formEncode(const OARequestParameters& parameters);

} // namespace OAPercentEncoding
