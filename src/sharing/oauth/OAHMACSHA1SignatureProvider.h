#pragma once
// The signature method every service here uses: HMAC-SHA1 of the signature base string, keyed by
// the encoded consumer secret and token secret joined by "&", written in Base64.
#include <QString>

class OAHMACSHA1SignatureProvider {
public:
    OAHMACSHA1SignatureProvider() = delete;

    // The method's name as the oauth_signature_method parameter gives it.
    static QString name() { return QStringLiteral("HMAC-SHA1"); }
    // Base64 of HMAC-SHA1 over the UTF-8 bytes of text with the UTF-8 bytes of secret as key.
    static QString signClearText(const QString& text, const QString& secret);
};
