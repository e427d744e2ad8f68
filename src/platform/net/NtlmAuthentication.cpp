// NtlmAuthentication: the client challenge is 8 random bytes from the system's generator; the time
// is the server's when it sent one, and then no LMv2 response goes with it, as the protocol asks.
#include "platform/net/NtlmAuthentication.h"

#include "platform/foundation/DataBase64.h"
#include "platform/net/NtlmV2Response.h"

#include <QRandomGenerator>

namespace {

// Size of an LM response, sent as zeros when the server gave the time.
constexpr qsizetype lmResponseSize = 24;

// The field value is the scheme name, a space, then the message in base64.
QString fieldValue(const QByteArray& message)
{
    return QStringLiteral("NTLM ") + DataBase64::base64EncodingWithLineLength(message, 0);
}

QByteArray clientChallenge()
{
    quint32 words[2];
    // Two random 32-bit words make the 8-byte client challenge. Their byte order does not matter
    // because the words are random.
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words);
}

} // namespace

std::optional<QString> NtlmAuthentication::makeAuthorization(const HTTPCredentials& credentials,
                                                             const QString&, const QString&)
{
    // applications() picks the leg: with 0 it sends NEGOTIATE, and with 1 plus a parsed challenge
    // it sends AUTHENTICATE. With more than 1, or with 1 and no challenge, it gives nothing.
    if (applications() == 0)
        return fieldValue(NtlmMessage::negotiate());
    if (applications() > 1 || !serverChallenge_)
        return std::nullopt;
    const auto message = authenticateMessage(credentials);
    return message ? std::optional(fieldValue(*message)) : std::nullopt;
}

std::optional<QByteArray>
NtlmAuthentication::authenticateMessage(const HTTPCredentials& credentials) const
{
    NtlmV2Response::Inputs inputs;
    inputs.user = credentials.user;
    inputs.domain = credentials.domain;
    inputs.password = credentials.password;
    inputs.serverChallenge = serverChallenge_->serverChallenge;
    inputs.clientChallenge = clientChallenge();
    inputs.targetInfo = serverChallenge_->targetInfo;
    // The server's time is used when it sent one. Otherwise the client's current time goes into
    // the blob.
    inputs.timestamp = serverChallenge_->timestamp.value_or(NtlmV2Response::currentTimestamp());
    const auto responses = NtlmV2Response::compute(inputs, md4_);
    if (!responses)
        return std::nullopt;
    NtlmMessage::Authenticate message;
    // The client always sets its own fixed bits, then keeps only the Unicode, OEM and target-info
    // bits the server set. That Unicode bit decides whether NtlmMessage::authenticate writes the
    // names as UTF-16LE or Latin-1.
    message.flags =
        NtlmMessage::negotiateNtlm | NtlmMessage::negotiateAlwaysSign |
        NtlmMessage::negotiateExtendedSessionSecurity | NtlmMessage::requestTarget |
        (serverChallenge_->flags & (NtlmMessage::negotiateUnicode | NtlmMessage::negotiateOem |
                                    NtlmMessage::negotiateTargetInfo));
    // Both branches give 24 bytes: zeros here, or a 16-byte HMAC plus the 8-byte client challenge.
    message.lmResponse =
        serverChallenge_->timestamp ? QByteArray(lmResponseSize, '\0') : responses->lmResponse;
    message.ntResponse = responses->ntResponse;
    message.domain = credentials.domain;
    message.user = credentials.user;
    return NtlmMessage::authenticate(message);
}

bool NtlmAuthentication::continuesWith(const AuthenticationChallenge& next)
{
    // Only the answer to NEGOTIATE, carrying a token, continues the exchange. An empty token or a
    // later challenge returns false.
    if (applications() != 1 || next.token.isEmpty())
        return false;
    // A token that does not parse clears serverChallenge_, so makeAuthorization then gives
    // nothing.
    serverChallenge_ =
        NtlmMessage::parseChallenge(DataBase64::dataWithBase64EncodedString(next.token));
    return serverChallenge_.has_value();
}
