#pragma once
// A server (or proxy) on loopback that wants credentials, checking them with code of its own: Basic
// against the base64 of the pair; Digest (MD5 or SHA-256, qop auth) against the response it works
// out for its current nonce, which it can also declare stale a number of times; NTLM with its two
// legs, the CHALLENGE given per connection and the AUTHENTICATE's NTLMv2 proof checked with Qt's
// own MD4 and HMAC-MD5. As a proxy it answers 407 with Proxy-Authenticate, and once satisfied
// serves plain requests or tunnels CONNECTs.
//
//   ChallengingServer server(ChallengingServer::Scheme::Digest, {"ann", "secret"});
//   server.protect("/photos");
//   ... a request to server.url("/photos") ...
#include "support/net/ScriptedServer.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class ChallengingServer {
public:
    enum class Scheme { Basic, Digest, DigestSha256, Ntlm };
    struct Account {
        std::string user;
        std::string password;
        std::string domain;
    };
    static inline const std::string realm = "Quorvel tests";

    ChallengingServer(Scheme scheme, Account account, ScriptedServer::Options options = {});

    // Answers path with success (200 "welcome") once the credentials are right.
    void protect(const std::string& path,
                 const ServerScript& success = ServerScript::respond(200, "welcome"));
    // As a proxy: answers requests for path, and tunnels CONNECTs to target ("host:port"), once
    // the proxy's credentials are right.
    void protectAsProxy(const std::string& path);
    void tunnelAsProxy(const std::string& target);
    // The next count right answers get a stale-nonce challenge instead (Digest).
    void answerStaleNonces(int count);

    ScriptedServer& server() { return server_; }
    std::string url(const std::string& path) const { return server_.url(path); }
    std::vector<RecordedRequest> requests() const { return server_.requests(); }
    // How many requests were let through.
    int acceptances() const;
    // The connection each NTLM message came on, in order ("1:NEGOTIATE", "1:AUTHENTICATE").
    std::vector<std::string> ntlmLegs() const;

private:
    struct Verdict {
        bool accepted = false;
        std::string challenge;
    };

    ServerScript answer(const RecordedRequest& request, bool asProxy, ServerScript success);
    Verdict verify(const RecordedRequest& request, const std::string& authorization);
    Verdict verifyBasic(const std::string& authorization) const;
    Verdict verifyDigest(const RecordedRequest& request, const std::string& authorization);
    Verdict verifyNtlm(const RecordedRequest& request, const std::string& authorization);
    std::string digestChallenge(bool stale);
    bool ntlmProofHolds(const std::string& message, const std::string& serverChallenge) const;

    Scheme scheme_;
    Account account_;
    ScriptedServer server_;
    mutable std::mutex mutex_;
    std::string nonce_;
    int nonceNumber_ = 0;
    int staleNonces_ = 0;
    int acceptances_ = 0;
    std::map<int, std::string> ntlmChallenges_; // by connection
    std::vector<std::string> ntlmLegs_;
};

} // namespace testsupport
