#pragma once
// NTLM authentication (NTLMv2 of [MS-NLMP]) over HTTP: two legs on one connection. The first
// application sends NEGOTIATE; the server's challenge (a second 401 carrying CHALLENGE) continues
// the exchange, and the second application sends AUTHENTICATE with the NTLMv2 responses. There is
// no third application; a bare challenge after AUTHENTICATE refuses the credentials. The
// connection, not the request, is then signed in.
#include "platform/net/HTTPAuthentication.h"
#include "platform/net/NtlmMessage.h"

class NtlmAuthentication final : public HTTPAuthentication {
public:
    NtlmAuthentication(AuthenticationChallenge challenge, const Md4Digest& md4)
        : HTTPAuthentication(std::move(challenge)), md4_(md4)
    {
    }

    QString method() const override { return ntlm; }
    bool requiresAccountDomain() const override { return true; }
    bool authenticatesConnection() const override { return true; }

protected:
    std::optional<QString> makeAuthorization(const HTTPCredentials& credentials,
                                             const QString& method,
                                             const QString& requestTarget) override;
    bool continuesWith(const AuthenticationChallenge& next) override;

private:
    std::optional<QByteArray> authenticateMessage(const HTTPCredentials& credentials) const;

    const Md4Digest& md4_;
    std::optional<NtlmMessage::Challenge> serverChallenge_;
};
