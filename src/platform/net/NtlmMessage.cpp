// NtlmMessage: little-endian fields; variable parts ("payload") follow the fixed header and are
// named by (length, allocated length, offset) triples. No version field and no MIC are sent, as
// the messages do without them when the flags do not ask for them.
#include "platform/net/NtlmMessage.h"

#include "platform/net/NtlmV2Response.h"

#include <QtEndian>

namespace {

const QByteArray signature("NTLMSSP\0", 8);
constexpr std::uint32_t negotiateType = 1;
constexpr std::uint32_t challengeType = 2;
constexpr std::uint32_t authenticateType = 3;
// Size of the fixed part of a CHALLENGE message up to and with its target information field.
constexpr qsizetype challengeHeaderSize = 48;
// Size of the fixed part of an AUTHENTICATE message: signature, type, six fields, flags.
constexpr qsizetype authenticateHeaderSize = 64;
// AV pair ids of the target information.
constexpr std::uint16_t avEnd = 0;
constexpr std::uint16_t avTimestamp = 7;

void append32(QByteArray& bytes, std::uint32_t value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

void append16(QByteArray& bytes, std::uint16_t value)
{
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

std::uint32_t read32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
}

std::uint16_t read16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<std::uint16_t>(bytes.constData() + at);
}

// The bytes a (length, allocated, offset) field names; nothing when they lie outside the message.
std::optional<QByteArray> payload(const QByteArray& bytes, qsizetype fieldAt)
{
    const qsizetype length = read16(bytes, fieldAt);
    const qsizetype offset = read32(bytes, fieldAt + 4);
    if (offset > bytes.size() || length > bytes.size() - offset)
        return std::nullopt;
    return bytes.mid(offset, length);
}

std::optional<std::uint64_t> timestampIn(const QByteArray& targetInfo)
{
    for (qsizetype at = 0; at + 4 <= targetInfo.size();) {
        const std::uint16_t id = read16(targetInfo, at);
        const qsizetype length = read16(targetInfo, at + 2);
        if (id == avEnd || at + 4 + length > targetInfo.size())
            break;
        if (id == avTimestamp && length == 8)
            return qFromLittleEndian<std::uint64_t>(targetInfo.constData() + at + 4);
        at += 4 + length;
    }
    return std::nullopt;
}

QByteArray header(std::uint32_t type)
{
    QByteArray bytes = signature;
    append32(bytes, type);
    return bytes;
}

// Appends a field naming data in the payload, which grows by data.
void appendField(QByteArray& fields, QByteArray& payloadBytes, const QByteArray& data)
{
    append16(fields, std::uint16_t(data.size()));
    append16(fields, std::uint16_t(data.size()));
    append32(fields, std::uint32_t(authenticateHeaderSize + payloadBytes.size()));
    payloadBytes.append(data);
}

} // namespace

QByteArray NtlmMessage::negotiate()
{
    QByteArray bytes = header(negotiateType);
    append32(bytes, negotiateUnicode | negotiateOem | requestTarget | negotiateNtlm |
                        negotiateAlwaysSign | negotiateExtendedSessionSecurity);
    bytes.append(QByteArray(16, '\0')); // no domain, no workstation
    return bytes;
}

std::optional<NtlmMessage::Challenge> NtlmMessage::parseChallenge(const QByteArray& bytes)
{
    if (bytes.size() < challengeHeaderSize || !bytes.startsWith(signature) ||
        read32(bytes, 8) != challengeType)
        return std::nullopt;
    const auto targetInfo = payload(bytes, 40);
    if (!targetInfo)
        return std::nullopt;
    Challenge challenge;
    challenge.flags = read32(bytes, 20);
    challenge.serverChallenge = bytes.mid(24, 8);
    challenge.targetInfo = *targetInfo;
    challenge.timestamp = timestampIn(challenge.targetInfo);
    return challenge;
}

QByteArray NtlmMessage::authenticate(const Authenticate& message)
{
    const bool unicode = message.flags & negotiateUnicode;
    const auto text = [unicode](const QString& value) {
        return unicode ? NtlmV2Response::unicode(value) : value.toLatin1();
    };
    QByteArray fields;
    QByteArray payloadBytes;
    appendField(fields, payloadBytes, message.lmResponse);
    appendField(fields, payloadBytes, message.ntResponse);
    appendField(fields, payloadBytes, text(message.domain));
    appendField(fields, payloadBytes, text(message.user));
    appendField(fields, payloadBytes, text(message.workstation));
    appendField(fields, payloadBytes, QByteArray()); // no session key
    QByteArray bytes = header(authenticateType);
    bytes.append(fields);
    append32(bytes, message.flags);
    bytes.append(payloadBytes);
    return bytes;
}
