#pragma once
// The three NTLM messages as they travel base64-encoded in HTTP authentication fields ([MS-NLMP]
// 2.2.1): the client's NEGOTIATE, the server's CHALLENGE (read with every offset checked against
// its length) and the client's AUTHENTICATE carrying the NTLMv2 responses and the names.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class NtlmMessage {
public:
    struct Challenge {
        std::uint32_t flags = 0;
        QByteArray serverChallenge;
        QByteArray targetInfo;
        // The time the server put among its target information, if it did.
        std::optional<std::uint64_t> timestamp;
    };
    struct Authenticate {
        std::uint32_t flags = 0;
        QByteArray lmResponse;
        QByteArray ntResponse;
        QString domain;
        QString user;
        QString workstation;
    };

    // Flags this client asks for and uses.
    static constexpr std::uint32_t negotiateUnicode = 0x00000001;
    static constexpr std::uint32_t negotiateOem = 0x00000002;
    static constexpr std::uint32_t requestTarget = 0x00000004;
    static constexpr std::uint32_t negotiateNtlm = 0x00000200;
    static constexpr std::uint32_t negotiateAlwaysSign = 0x00008000;
    static constexpr std::uint32_t negotiateExtendedSessionSecurity = 0x00080000;
    static constexpr std::uint32_t negotiateTargetInfo = 0x00800000;

    NtlmMessage() = delete;

    static QByteArray negotiate();
    // Nothing when the bytes are not a well-formed CHALLENGE message.
    static std::optional<Challenge> parseChallenge(const QByteArray& bytes);
    static QByteArray authenticate(const Authenticate& message);
};
