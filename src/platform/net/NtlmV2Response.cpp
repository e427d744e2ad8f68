// NtlmV2Response: HMAC-MD5 through OpenSSL's EVP digests; the blob has the fixed layout of
// NTLMv2_CLIENT_CHALLENGE (version 1.1, reserved zeros, time, client challenge, AV pairs).
#include "platform/net/NtlmV2Response.h"

#include <QDateTime>
#include <QtEndian>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

// Seconds from 1601-01-01 (the protocol's epoch) to 1970-01-01.
constexpr std::uint64_t secondsFrom1601To1970 = 11644473600ull;
// The protocol's ticks are 100 ns.
constexpr std::uint64_t ticksPerMillisecond = 10000;

QByteArray littleEndian64(std::uint64_t value)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// With an 8-byte client challenge the blob is 28 bytes plus the target information plus 4 closing
// zeros. Example: 100 bytes of target information gives 132 bytes.
QByteArray clientBlob(const NtlmV2Response::Inputs& inputs)
{
    QByteArray blob;
    blob.append("\x01\x01\x00\x00\x00\x00\x00\x00", 8); // response version 1, highest 1, reserved
    blob.append(littleEndian64(inputs.timestamp));
    blob.append(inputs.clientChallenge);
    blob.append(QByteArray(4, '\0'));
    blob.append(inputs.targetInfo);
    blob.append(QByteArray(4, '\0'));
    return blob;
}

} // namespace

QByteArray NtlmV2Response::unicode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    // Each UTF-16 code unit is written low byte first, so "Ab" becomes 41 00 62 00. Surrogate
    // pairs stay as the two units QString holds.
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray NtlmV2Response::hmacMd5(const QByteArray& key, const QByteArray& data)
{
    // The buffer fits any EVP digest. length receives the bytes written, which is 16 for MD5.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_md5(), key.constData(), int(key.size()),
         reinterpret_cast<const unsigned char*>(data.constData()), std::size_t(data.size()), digest,
         &length);
    return QByteArray(reinterpret_cast<const char*>(digest), qsizetype(length));
}

std::optional<QByteArray> NtlmV2Response::ntowfV2(const Inputs& inputs, const Md4Digest& md4)
{
    // The MD4 is taken over the UTF-16LE password. It fails only when the Md4Digest gives nothing.
    const auto passwordHash = md4.digest(unicode(inputs.password));
    if (!passwordHash)
        return std::nullopt;
    // Only the user name is upper-cased; the domain is used as given.
    return hmacMd5(*passwordHash, unicode(inputs.user.toUpper() + inputs.domain));
}

std::optional<NtlmV2Response::Result> NtlmV2Response::compute(const Inputs& inputs,
                                                              const Md4Digest& md4)
{
    const auto key = ntowfV2(inputs, md4);
    if (!key)
        return std::nullopt;
    const QByteArray blob = clientBlob(inputs);
    Result result;
    // ntResponse is the 16-byte proof followed by the same blob it was computed over.
    result.ntProofString = hmacMd5(*key, inputs.serverChallenge + blob);
    result.ntResponse = result.ntProofString + blob;
    result.lmResponse =
        hmacMd5(*key, inputs.serverChallenge + inputs.clientChallenge) + inputs.clientChallenge;
    return result;
}

std::uint64_t NtlmV2Response::currentTimestamp()
{
    const auto sinceUnixEpoch = std::uint64_t(QDateTime::currentMSecsSinceEpoch());
    // Example: at the Unix epoch (0 ms) the result is 11644473600000 × 10000 = 116444736000000000
    // ticks.
    return (sinceUnixEpoch + secondsFrom1601To1970 * 1000) * ticksPerMillisecond;
}
