#pragma once
// Certificates made while the tests run (nothing secret sits in the tree): a certificate authority,
// a server certificate it signed for "localhost" and 127.0.0.1, a self-signed one and an expired
// one. shared() makes them once per process and points SSL_CERT_FILE at the authority, so the
// product trusts it through its ordinary trust-store lookup and nothing else.
#include "support/TestData.h"

#include <string>

namespace testsupport {

class TestCertificateAuthority {
public:
    struct Identity {
        std::string certificatePem;
        std::string privateKeyPem;
        // Certificate and key in one file, as some servers want them.
        std::filesystem::path combinedFile;
    };

    static TestCertificateAuthority& shared();

    const std::filesystem::path& authorityFile() const { return authorityFile_; }
    const Identity& localhost() const { return localhost_; }
    const Identity& selfSigned() const { return selfSigned_; }
    const Identity& expired() const { return expired_; }

private:
    TestCertificateAuthority();
    Identity writeIdentity(const std::string& name, std::string certificate, std::string key) const;

    ScratchDir folder_;
    std::filesystem::path authorityFile_;
    Identity localhost_;
    Identity selfSigned_;
    Identity expired_;
};

} // namespace testsupport
