// DigestAuthentication: the client nonce is 16 random bytes from the system's generator, in hex.
// Values are quoted with backslash escapes for '"' and '\'.
#include "platform/net/DigestAuthentication.h"

#include "platform/net/DigestResponse.h"

#include <QRandomGenerator>

namespace {

bool offersAuthQop(const QString& qop)
{
    // qop is a list such as "auth,auth-int"; only an entry that is exactly "auth" counts (case
    // aside, once trimmed), so "auth-int" alone is refused.
    const auto options = qop.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return std::any_of(options.begin(), options.end(), [](const QString& option) {
        return option.trimmed().compare(QLatin1String("auth"), Qt::CaseInsensitive) == 0;
    });
}

bool isSha256(const AuthenticationChallenge& challenge)
{
    // This is a prefix test, so "SHA-256-sess" counts as SHA-256 too.
    return challenge.parameter(QStringLiteral("algorithm"))
        .startsWith(QLatin1String("SHA-256"), Qt::CaseInsensitive);
}

QString quoted(QString text)
{
    // Backslashes are escaped before quotes; in the other order the backslash added for a quote
    // would be doubled. a"b becomes "a\"b".
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return '"' + text + '"';
}

QString clientNonce()
{
    quint32 words[4];
    // Four random words give 16 bytes, which toHex writes as 32 hex characters.
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

} // namespace

bool DigestAuthentication::canAnswer(const AuthenticationChallenge& challenge)
{
    const QString qop = challenge.parameter(QStringLiteral("qop"));
    // Without an algorithm parameter the value is empty, which DigestResponse reads as MD5; a qop
    // parameter, when present, must offer "auth".
    return challenge.hasParameter(QStringLiteral("nonce")) &&
           DigestResponse::supportsAlgorithm(challenge.parameter(QStringLiteral("algorithm"))) &&
           (!challenge.hasParameter(QStringLiteral("qop")) || offersAuthQop(qop));
}

bool DigestAuthentication::isStronger(const AuthenticationChallenge& a,
                                      const AuthenticationChallenge& b)
{
    // Two SHA-256 challenges are not stronger than each other, so choose keeps the first.
    return isSha256(a) && !isSha256(b);
}

std::optional<QString> DigestAuthentication::makeAuthorization(const HTTPCredentials& credentials,
                                                               const QString& method,
                                                               const QString& requestTarget)
{
    // The challenge is the current one, which continuesWith replaces after a stale nonce.
    const AuthenticationChallenge& offered = challenge();
    DigestResponse::Inputs inputs;
    inputs.algorithm = offered.parameter(QStringLiteral("algorithm"));
    inputs.user = credentials.user;
    inputs.realm = offered.parameter(QStringLiteral("realm"));
    inputs.password = credentials.password;
    inputs.nonce = offered.parameter(QStringLiteral("nonce"));
    inputs.clientNonce = clientNonce();
    // The count is one more than the number of values made so far, as eight zero-padded hex
    // digits: nonceCount_ 15 gives "00000010".
    inputs.nonceCount = QStringLiteral("%1").arg(nonceCount_ + 1, 8, 16, QLatin1Char('0'));
    // Whatever the server lists, the answer is always "auth"; canAnswer has made sure it is
    // offered.
    inputs.qop = offered.hasParameter(QStringLiteral("qop")) ? QStringLiteral("auth") : QString();
    inputs.method = method;
    inputs.uri = requestTarget;
    const auto response = DigestResponse::compute(inputs);
    // compute fails only for an unsupported algorithm, and then the count does not advance.
    if (!response)
        return std::nullopt;
    ++nonceCount_;
    QStringList fields{QStringLiteral("username=") + quoted(inputs.user),
                       QStringLiteral("realm=") + quoted(inputs.realm),
                       QStringLiteral("nonce=") + quoted(inputs.nonce),
                       QStringLiteral("uri=") + quoted(inputs.uri)};
    // The algorithm is echoed unquoted, and only when the challenge named one.
    if (offered.hasParameter(QStringLiteral("algorithm")))
        fields.append(QStringLiteral("algorithm=") + inputs.algorithm);
    fields.append(QStringLiteral("response=") + quoted(*response));
    if (offered.hasParameter(QStringLiteral("opaque")))
        fields.append(QStringLiteral("opaque=") +
                      quoted(offered.parameter(QStringLiteral("opaque"))));
    // The nc value is unquoted, as the scheme requires.
    if (!inputs.qop.isEmpty())
        fields.append({QStringLiteral("qop=auth"), QStringLiteral("nc=") + inputs.nonceCount,
                       QStringLiteral("cnonce=") + quoted(inputs.clientNonce)});
    return QStringLiteral("Digest ") + fields.join(QStringLiteral(", "));
}

bool DigestAuthentication::continuesWith(const AuthenticationChallenge& next)
{
    // Only stale=true from an answerable challenge continues; the new nonce restarts the count, so
    // the next value sends "00000001".
    if (next.parameter(QStringLiteral("stale"))
                .compare(QLatin1String("true"), Qt::CaseInsensitive) != 0 ||
        !canAnswer(next))
        return false;
    setChallenge(next);
    nonceCount_ = 0;
    return true;
}
