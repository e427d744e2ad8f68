#pragma once
// The NTLMv2 answer to a server's challenge ([MS-NLMP] 3.3.2): the password hash NTOWFv2 (HMAC-MD5
// keyed by the MD4 of the password, over the upper-case user name and the domain), the NT response
// (the proof over the server challenge and a blob with the time, the client's own challenge and
// the server's target information, followed by that blob) and the LMv2 response. Plain functions
// of their inputs, so that the time and the client challenge can be given.
#include "platform/net/Md4Digest.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class NtlmV2Response {
public:
    struct Inputs {
        QString user;
        QString domain;
        QString password;
        QByteArray serverChallenge;  // 8 bytes
        QByteArray clientChallenge;  // 8 bytes
        QByteArray targetInfo;       // the server's AV pairs, as sent
        std::uint64_t timestamp = 0; // 100 ns ticks since 1601-01-01 UTC
    };
    struct Result {
        QByteArray ntProofString;
        QByteArray ntResponse;
        QByteArray lmResponse;
    };

    NtlmV2Response() = delete;

    // Nothing when MD4 is unavailable.
    static std::optional<Result> compute(const Inputs& inputs,
                                         const Md4Digest& md4 = Md4Digest::shared());
    static std::optional<QByteArray> ntowfV2(const Inputs& inputs,
                                             const Md4Digest& md4 = Md4Digest::shared());
    static QByteArray hmacMd5(const QByteArray& key, const QByteArray& data);
    // The current time in the protocol's ticks.
    static std::uint64_t currentTimestamp();
    // UTF-16 little-endian, as NTLM sends names and hashes passwords.
    static QByteArray unicode(const QString& text);
};
