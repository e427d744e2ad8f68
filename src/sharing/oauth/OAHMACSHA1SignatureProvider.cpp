// OAHMACSHA1SignatureProvider: OpenSSL's one-shot HMAC.
#include "sharing/oauth/OAHMACSHA1SignatureProvider.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <QByteArray>

QString OAHMACSHA1SignatureProvider::signClearText(const QString& text, const QString& secret)
{
    const QByteArray key = secret.toUtf8();
    const QByteArray data = text.toUtf8();
    // EVP_MAX_MD_SIZE fits any digest; HMAC writes the bytes it used (20 for SHA-1) into length.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.constData(), int(key.size()),
         reinterpret_cast<const unsigned char*>(data.constData()), std::size_t(data.size()), digest,
         &length);
    // Base64 is pure ASCII, so reading it as Latin-1 is exact. Twenty bytes give 28 characters,
    // the last one "=".
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), int(length)).toBase64());
}
