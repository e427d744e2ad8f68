#pragma once
// The response value of HTTP Digest authentication (RFC 7616): with H the challenge's algorithm
// (MD5 or SHA-256), A1 = user:realm:password (for the -sess forms H(A1):nonce:cnonce), A2 =
// method:uri, and the response H(H(A1):nonce:nc:cnonce:qop:H(A2)) for qop "auth", or
// H(H(A1):nonce:H(A2)) without qop. A plain function of its inputs, so that the client nonce can
// be given.
#include <QString>

#include <optional>

class DigestResponse {
public:
    struct Inputs {
        QString algorithm; // "MD5" when empty
        QString user;
        QString realm;
        QString password;
        QString nonce;
        QString clientNonce;
        QString nonceCount; // eight hex digits, "00000001" first
        QString qop;        // "auth" or empty
        QString method;
        QString uri;
    };

    DigestResponse() = delete;

    static bool supportsAlgorithm(const QString& algorithm);
    // The response in lower-case hex; nothing for an algorithm not supported.
    static std::optional<QString> compute(const Inputs& inputs);
};
