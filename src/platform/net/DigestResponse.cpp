// DigestResponse: texts are hashed as UTF-8; hashes are written in lower-case hex.
#include "platform/net/DigestResponse.h"

#include <QCryptographicHash>

namespace {

std::optional<QCryptographicHash::Algorithm> hashFor(const QString& algorithm)
{
    // An empty name means MD5, and upper-casing accepts "md5-sess"; any other name, such as
    // "SHA-512", is unsupported.
    const QString name = algorithm.isEmpty() ? QStringLiteral("MD5") : algorithm.toUpper();
    if (name == QLatin1String("MD5") || name == QLatin1String("MD5-SESS"))
        return QCryptographicHash::Md5;
    if (name == QLatin1String("SHA-256") || name == QLatin1String("SHA-256-SESS"))
        return QCryptographicHash::Sha256;
    return std::nullopt;
}

bool isSessionVariant(const QString& algorithm)
{
    // The suffix test ignores case, as hashFor does.
    return algorithm.endsWith(QLatin1String("-sess"), Qt::CaseInsensitive);
}

} // namespace

bool DigestResponse::supportsAlgorithm(const QString& algorithm)
{
    return hashFor(algorithm).has_value();
}

std::optional<QString> DigestResponse::compute(const Inputs& inputs)
{
    const auto algorithm = hashFor(inputs.algorithm);
    if (!algorithm)
        return std::nullopt;
    const auto hash = [&](const QString& text) {
        // Every hash is lower-case hex of the UTF-8 text, and the inner hashes are joined in that
        // same form.
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), *algorithm).toHex());
    };
    QString ha1 = hash(inputs.user + ':' + inputs.realm + ':' + inputs.password);
    if (isSessionVariant(inputs.algorithm))
        ha1 = hash(ha1 + ':' + inputs.nonce + ':' + inputs.clientNonce);
    const QString ha2 = hash(inputs.method + ':' + inputs.uri);
    // Without qop the nonce count and client nonce take no part in the response.
    if (inputs.qop.isEmpty())
        return hash(ha1 + ':' + inputs.nonce + ':' + ha2);
    return hash(ha1 + ':' + inputs.nonce + ':' + inputs.nonceCount + ':' + inputs.clientNonce +
                ':' + inputs.qop + ':' + ha2);
}
