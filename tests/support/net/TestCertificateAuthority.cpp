// TestCertificateAuthority: P-256 keys (fast to make), SHA-256 signatures, X.509 v3 extensions as
// a real authority sets them, so that OpenSSL's strict checks pass for the good certificate.
#include "support/net/TestCertificateAuthority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace testsupport {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// X509_gmtime_adj takes offsets in seconds from now, so validity windows are written in days of
// 86400 seconds.
constexpr long day = 24 * 60 * 60;

// EVP_EC_gen makes a key on the named curve; the returned pointer is owned and freed by
// EVP_PKEY_free.
Key makeKey()
{
    return Key(EVP_EC_gen("P-256"), EVP_PKEY_free);
}

// Both ends are offsets from the moment of creation and may be negative; {-3 * day, -day} gives a
// window that closed a day ago.
struct Validity {
    long notBefore;
    long notAfter;
};

void addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    // The signer is passed as issuer in the context, which the "hash" subject key identifier and
    // similar values are computed against; X509_add_ext adds a copy, so the local extension is
    // freed.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        throw std::runtime_error("cannot make certificate extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for key, signed by issuer (itself when issuer is null).
Certificate makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer,
                            EVP_PKEY* issuerKey, bool authority, Validity validity)
{
    // The counter is shared by every certificate made in the process, so in the constructor's
    // order the authority gets 1, localhost 2, self-signed 3 and expired 4.
    static long serial = 1;
    Certificate certificate(X509_new(), X509_free);
    X509* x = certificate.get();
    // Versions are zero-based, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    X509_gmtime_adj(X509_getm_notBefore(x), validity.notBefore);
    X509_gmtime_adj(X509_getm_notAfter(x), validity.notAfter);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // With no issuer, the issuer name is the certificate's own subject, which makes it
    // self-signed.
    X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : x;
    addExtension(x, signer, NID_subject_key_identifier, "hash");
    if (authority) {
        addExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(x, signer, NID_ext_key_usage, "serverAuth");
        addExtension(x, signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    }
    X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256());
    return certificate;
}

template <class Writer> std::string pem(Writer&& write)
{
    // The string is copied out of the memory BIO's buffer before the BIO is freed at the end of
    // scope.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    write(bio.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, std::size_t(size));
}

std::string certificatePem(X509* certificate)
{
    return pem([&](BIO* bio) { PEM_write_bio_X509(bio, certificate); });
}

std::string keyPem(EVP_PKEY* key)
{
    return pem([&](BIO* bio) {
        // The key is written without a cipher or passphrase, so a server can load it directly.
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    });
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode keeps the text byte for byte; an existing file is overwritten.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TestCertificateAuthority& TestCertificateAuthority::shared()
{
    // A function-local static is built once, on the first call, with initialization that C++ makes
    // thread-safe; every later call returns the same object.
    static TestCertificateAuthority authority;
    return authority;
}

TestCertificateAuthority::TestCertificateAuthority()
{
    const Key authorityKey = makeKey();
    const Certificate authority = makeCertificate(authorityKey.get(), "Quorvel Test Authority",
                                                  nullptr, nullptr, true, {-day, 30 * day});
    // This file is what SSL_CERT_FILE is then set to, replacing any value already in the
    // environment.
    authorityFile_ = folder_.file("authority.pem");
    writeFile(authorityFile_, certificatePem(authority.get()));
    ::setenv("SSL_CERT_FILE", authorityFile_.c_str(), 1);

    const Key localhostKey = makeKey();
    // Signed by the authority and valid from a day ago until 30 days ahead, so it verifies against
    // the trusted file.
    localhost_ = writeIdentity(
        "localhost",
        certificatePem(makeCertificate(localhostKey.get(), "localhost", authority.get(),
                                       authorityKey.get(), false, {-day, 30 * day})
                           .get()),
        keyPem(localhostKey.get()));
    const Key selfSignedKey = makeKey();
    // It has the same name "localhost" but signs itself, so it does not chain to the authority.
    selfSigned_ =
        writeIdentity("self-signed",
                      certificatePem(makeCertificate(selfSignedKey.get(), "localhost", nullptr,
                                                     nullptr, false, {-day, 30 * day})
                                         .get()),
                      keyPem(selfSignedKey.get()));
    const Key expiredKey = makeKey();
    // Signed by the authority, but its window ended a day ago, so only its dates fail the checks.
    expired_ =
        writeIdentity("expired",
                      certificatePem(makeCertificate(expiredKey.get(), "localhost", authority.get(),
                                                     authorityKey.get(), false, {-3 * day, -day})
                                         .get()),
                      keyPem(expiredKey.get()));
}

TestCertificateAuthority::Identity TestCertificateAuthority::writeIdentity(const std::string& name,
                                                                           std::string certificate,
                                                                           std::string key) const
{
    // The file is named after the identity, so "expired" becomes expired.pem in the scratch
    // folder, holding the certificate PEM followed by the key PEM.
    Identity identity{std::move(certificate), std::move(key), folder_.file(name + ".pem")};
    writeFile(identity.combinedFile, identity.certificatePem + identity.privateKeyPem);
    return identity;
}

} // namespace testsupport
