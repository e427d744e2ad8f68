// OAMutableURLRequest: everything that is signed is gathered in one list, so the base string and
// the header can never disagree about what was signed.
#include "sharing/oauth/OAMutableURLRequest.h"

#include "sharing/oauth/OAHMACSHA1SignatureProvider.h"
#include "sharing/oauth/OAPercentEncoding.h"
#include "sharing/oauth/OASignatureBaseString.h"

#include <openssl/rand.h>

#include <QDateTime>
#include <QRandomGenerator>

namespace {

const QString formType = QStringLiteral("application/x-www-form-urlencoded");
const QString contentTypeField = QStringLiteral("Content-Type");

// Bytes of a nonce: 128 bits make a repeat impossible in practice.
constexpr int nonceBytes = 16;

QString freshNonce()
{
    QByteArray bytes(nonceBytes, Qt::Uninitialized);
    // When OpenSSL cannot supply the bytes, Qt's system generator fills the same 16 bytes as four
    // 32-bit words.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), nonceBytes) != 1)
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                              nonceBytes / 4);
    // Hex doubles the length: 16 bytes give 32 characters of 0-9a-f, which percent-encoding leaves
    // unchanged.
    return QString::fromLatin1(bytes.toHex());
}

// A realm as a quoted string: quotes and backslashes escaped.
QString quoted(QString text)
{
    // Backslashes are escaped before quotes, so the backslashes added for quotes are not doubled:
    // a"b becomes "a\"b".
    text.replace('\\', QStringLiteral("\\\\")).replace('"', QStringLiteral("\\\""));
    return '"' + text + '"';
}

} // namespace

// The nonce and timestamp are fixed here. Every prepare() on this object signs with that same pair
// unless setNonce or setTimestamp change it.
OAMutableURLRequest::OAMutableURLRequest(QUrl url, OAConsumer consumer,
                                         std::optional<OAToken> token, QString realm)
    : MutableURLRequest(std::move(url)), consumer_(std::move(consumer)), token_(std::move(token)),
      realm_(std::move(realm)), nonce_(freshNonce()),
      timestamp_(QString::number(QDateTime::currentSecsSinceEpoch()))
{
}

bool OAMutableURLRequest::sendsParametersInBody() const
{
    // Upper-casing the method lets "post" count as POST.
    const QString method = HTTPMethod().toUpper();
    return method == QLatin1String("POST") || method == QLatin1String("PUT");
}

bool OAMutableURLRequest::hasFormBody() const
{
    // Only the media type before ";" is compared, ignoring case, so
    // "Application/X-WWW-Form-Urlencoded; charset=utf-8" counts as a form body.
    return valueForHTTPHeaderField(contentTypeField)
               .section(';', 0, 0)
               .trimmed()
               .compare(formType, Qt::CaseInsensitive) == 0;
}

void OAMutableURLRequest::setParameters(const OARequestParameters& parameters)
{
    const QString encoded = OAPercentEncoding::formEncode(parameters);
    if (sendsParametersInBody()) {
        // formEncode escapes every byte outside the unreserved set, so its output is ASCII and
        // toLatin1 loses nothing.
        setHTTPBody(encoded.toLatin1());
        setValueForHTTPHeaderField(formType, contentTypeField);
        return;
    }
    QUrl address = url();
    // StrictMode takes the text as already encoded. An empty list gives a null string, which
    // removes the query instead of leaving a bare "?".
    address.setQuery(encoded.isEmpty() ? QString() : encoded, QUrl::StrictMode);
    setURL(address);
}

OARequestParameters OAMutableURLRequest::parameters() const
{
    // The query is read fully encoded and then decoded by the same form rules as the body, so "+"
    // is a space in both.
    OARequestParameters pairs =
        OAPercentEncoding::decodeForm(url().query(QUrl::FullyEncoded).toLatin1());
    // A body takes part only when its Content-Type is form-encoded; a multipart body is signed
    // through signedFormFields_ instead.
    if (hasFormBody())
        pairs += OAPercentEncoding::decodeForm(HTTPBody());
    return pairs;
}

OARequestParameters OAMutableURLRequest::protocolParameters() const
{
    // This is the header's order; the base string sorts anyway. oauth_token appears only with a
    // token, so the request-token step has none.
    OARequestParameters protocol{{QStringLiteral("oauth_consumer_key"), consumer_.key()}};
    if (token_)
        protocol.append({QStringLiteral("oauth_token"), token_->key()});
    protocol.append(
        {QStringLiteral("oauth_signature_method"), OAHMACSHA1SignatureProvider::name()});
    protocol.append({QStringLiteral("oauth_timestamp"), timestamp_});
    protocol.append({QStringLiteral("oauth_nonce"), nonce_});
    // The additional parameters go both into the header and into the signature.
    return protocol + additionalOAuth_;
}

OARequestParameters OAMutableURLRequest::signedParameters() const
{
    // Duplicates are kept: a name that is in both the query and the body is signed twice.
    return protocolParameters() + parameters() + signedFormFields_;
}

QString OAMutableURLRequest::signatureBaseString() const
{
    return OASignatureBaseString::make(HTTPMethod(), url(), signedParameters());
}

QString OAMutableURLRequest::signature() const
{
    // Each secret is encoded before joining. Without a token the key ends in "&": consumer secret
    // "ab" gives "ab&".
    const QString key = OAPercentEncoding::encode(consumer_.secret()) + '&' +
                        OAPercentEncoding::encode(token_ ? token_->secret() : QString());
    return OAHMACSHA1SignatureProvider::signClearText(signatureBaseString(), key);
}

QString OAMutableURLRequest::authorizationHeader() const
{
    QStringList fields;
    // The realm leads the header but is not in signedParameters, so it is never signed.
    if (!realm_.isEmpty())
        fields.append(QStringLiteral("realm=") + quoted(realm_));
    OARequestParameters protocol = protocolParameters();
    // oauth_signature is added after the signature is computed from the other parameters, so it
    // never signs itself.
    protocol.append({QStringLiteral("oauth_signature"), signature()});
    for (const OARequestParameter& parameter : protocol)
        fields.append(parameter.URLEncodedName() + '=' + '"' + parameter.URLEncodedValue() + '"');
    return QStringLiteral("OAuth ") + fields.join(QStringLiteral(", "));
}

void OAMutableURLRequest::prepare()
{
    // The header reflects the method, address, parameters, nonce and timestamp as they are now;
    // prepare() must run again after any of them changes.
    setValueForHTTPHeaderField(authorizationHeader(), QStringLiteral("Authorization"));
}
