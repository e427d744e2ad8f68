#pragma once
// The text a request signature is made over: the method, the base address of the request and
// every signed parameter, each part percent-encoded and joined by "&". The base address has its
// scheme and host in lower case, no default port (80 for http, 443 for https), its path and no
// query or fragment. The parameters (protocol parameters, query pairs, form body pairs) are
// encoded and sorted by name, then by value, and joined as "name=value&...".
#include "sharing/oauth/OARequestParameter.h"

#include <QUrl>

namespace OASignatureBaseString {

QString make(const QString& method, const QUrl& url, const OARequestParameters& parameters);
QString baseStringURI(const QUrl& url);
QString normalizedParameters(const OARequestParameters& parameters);

} // namespace OASignatureBaseString
