// Md4Digest: the shared object is never destroyed, since OpenSSL cleans up its own state at exit
// and a library context freed after that would crash.
#include "platform/net/Md4Digest.h"

#include <QFile>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

struct Md4Digest::OpenSsl {
    OSSL_LIB_CTX* context = nullptr;
    EVP_MD* md4 = nullptr;
};

namespace {

// Every error OpenSSL queued on this thread, oldest first, and the queue emptied.
QString takeOpenSslErrors()
{
    QStringList texts;
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        texts.append(QString::fromUtf8(text));
    }
    return texts.isEmpty() ? QStringLiteral("no reason given") : texts.join(QStringLiteral("; "));
}

} // namespace

const Md4Digest& Md4Digest::shared()
{
    // The object is made with new and never deleted. A function-local static is initialised once,
    // even when first calls run at the same time.
    static const auto* digest = new Md4Digest;
    return *digest;
}

Md4Digest::Md4Digest(const QString& providerFolder) : openSsl_(std::make_unique<OpenSsl>())
{
    // Errors left on this thread by earlier OpenSSL calls are cleared, so unavailableReason_ holds
    // only the errors of this load.
    ERR_clear_error();
    openSsl_->context = OSSL_LIB_CTX_new();
    if (openSsl_->context && !providerFolder.isEmpty())
        OSSL_PROVIDER_set_default_search_path(openSsl_->context,
                                              QFile::encodeName(providerFolder).constData());
    // Loading a provider by hand stops OpenSSL from loading default on its own in this context, so
    // default is loaded beside legacy. A failed step leaves md4 null.
    if (openSsl_->context && OSSL_PROVIDER_load(openSsl_->context, "legacy") &&
        OSSL_PROVIDER_load(openSsl_->context, "default"))
        openSsl_->md4 = EVP_MD_fetch(openSsl_->context, "MD4", nullptr);
    available_ = openSsl_->md4 != nullptr;
    if (!available_)
        unavailableReason_ = takeOpenSslErrors();
}

Md4Digest::~Md4Digest()
{
    EVP_MD_free(openSsl_->md4);
    OSSL_LIB_CTX_free(openSsl_->context);
}

std::optional<QByteArray> Md4Digest::digest(const QByteArray& bytes) const
{
    if (!available_)
        return std::nullopt;
    // EVP_MAX_MD_SIZE is room for any digest; the result is cut to the length OpenSSL reports,
    // which for MD4 is 16.
    QByteArray result(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // The && chain stops at the first step that fails. The context is freed on every path, and
    // EVP_MD_CTX_free accepts null.
    const bool done =
        context && EVP_DigestInit_ex2(context, openSsl_->md4, nullptr) &&
        EVP_DigestUpdate(context, bytes.constData(), std::size_t(bytes.size())) &&
        EVP_DigestFinal_ex(context, reinterpret_cast<unsigned char*>(result.data()), &length);
    EVP_MD_CTX_free(context);
    if (!done)
        return std::nullopt;
    result.resize(qsizetype(length));
    return result;
}
