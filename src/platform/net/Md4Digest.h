#pragma once
// MD4 (RFC 1320), which NTLM needs for its password hash. OpenSSL 3 keeps it in the legacy
// provider; that provider is loaded into a library context of our own, so the process's default
// context (and everything else that uses OpenSSL) keeps the providers it had. When the provider
// cannot be loaded (a system without it, or a policy that forbids it) MD4 is unavailable, with
// OpenSSL's own explanation.
#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class Md4Digest {
public:
    // Loaded once, on first use, and kept for the life of the process.
    static const Md4Digest& shared();
    // Loads the providers from providerFolder (OpenSSL's own folder when empty).
    explicit Md4Digest(const QString& providerFolder = {});
    ~Md4Digest();
    Md4Digest(const Md4Digest&) = delete;
    Md4Digest& operator=(const Md4Digest&) = delete;

    bool isAvailable() const { return available_; }
    // OpenSSL's explanation of why MD4 could not be loaded; empty when it is available.
    const QString& unavailableReason() const { return unavailableReason_; }
    // The 16-byte digest; nothing when MD4 is unavailable.
    std::optional<QByteArray> digest(const QByteArray& bytes) const;

private:
    struct OpenSsl;
    std::unique_ptr<OpenSsl> openSsl_;
    bool available_ = false;
    QString unavailableReason_;
};
