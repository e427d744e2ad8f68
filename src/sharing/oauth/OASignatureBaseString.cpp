// OASignatureBaseString: sorting happens on the encoded forms, as the servers that check the
// signature do it; the path is taken exactly as it goes out on the wire.
#include "sharing/oauth/OASignatureBaseString.h"

#include "sharing/oauth/OAPercentEncoding.h"

#include <algorithm>
#include <utility>

namespace {

int defaultPort(const QString& scheme)
{
    if (scheme == QLatin1String("http"))
        return 80;
    if (scheme == QLatin1String("https"))
        return 443;
    // Other schemes give -1, so any explicit port they carry stays in the base address.
    return -1;
}

} // namespace

namespace OASignatureBaseString {

QString make(const QString& method, const QUrl& url, const OARequestParameters& parameters)
{
    // Each part is encoded again, so "&" and "=" inside the parameter string become %26 and %3D
    // and only the two joining "&" remain.
    return OAPercentEncoding::encode(method.toUpper()) + '&' +
           OAPercentEncoding::encode(baseStringURI(url)) + '&' +
           OAPercentEncoding::encode(normalizedParameters(parameters));
}

QString baseStringURI(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // Only the scheme and host are lower-cased; the path keeps its case.
    QString text = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded).toLower();
    const int port = url.port();
    if (port >= 0 && port != defaultPort(scheme))
        text += ':' + QString::number(port);
    const QString path = url.path(QUrl::FullyEncoded);
    return text + (path.isEmpty() ? QStringLiteral("/") : path);
}

QString normalizedParameters(const OARequestParameters& parameters)
{
    std::vector<std::pair<QString, QString>> encoded;
    encoded.reserve(std::size_t(parameters.size()));
    for (const OARequestParameter& parameter : parameters)
        encoded.emplace_back(parameter.URLEncodedName(), parameter.URLEncodedValue());
    // Pairs sort by encoded name, then encoded value, as text: "a=10" comes before "a=2" because
    // "1" sorts before "2".
    std::sort(encoded.begin(), encoded.end());
    QStringList pairs;
    pairs.reserve(qsizetype(encoded.size()));
    for (const auto& [name, value] : encoded)
        pairs.append(name + '=' + value);
    return pairs.join('&');
}

} // namespace OASignatureBaseString
