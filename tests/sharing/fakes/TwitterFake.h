#pragma once
// A stand-in for the Twitter API on 127.0.0.1 over TLS (a certificate of the test authority).
// The token step (POST /oauth/access_token) and status updates (POST /1/statuses/update.json)
// behave like the service: every signature is checked with oauthlib, a nonce seen before is
// refused, a wrong user name or password gets 401. Other paths answer what the test enqueues on
// server(), and verify() checks their signatures afterwards. An image host hands the fake the
// OAuth echo it was given (checkEcho), as the real host calls the service with it.
#include "sharing/fakes/OAuthGate.h"
#include "support/net/ScriptedServer.h"

namespace testsupport {

class TwitterFake {
public:
    static inline const std::string consumerKey = "fake-consumer-key";
    static inline const std::string consumerSecret = "fake consumer secret&+";
    static inline const std::string issuedToken = "42-issued token";
    static inline const std::string issuedSecret = "issued/secret=+";
    static inline const std::string username = "ann";
    static inline const std::string password = "right p@ss word&=";

    TwitterFake();

    ScriptedServer& server() { return server_; }
    // The engine's API domain ("localhost:<port>/1"), search domain and OAuth address.
    std::string APIDomain() const;
    std::string searchDomain() const;
    std::string OAuthURL() const;
    std::vector<RecordedRequest> requests() const { return server_.requests(); }

    // The oauthlib verdict on a recorded request, signed with the consumer and the token secret.
    OAuthlibCheck::Verdict verify(const RecordedRequest& request,
                                  const std::string& tokenSecret) const;
    // The address of the call an OAuth echo signs.
    std::string verifyCredentialsURL() const;
    // Whether the call at provider with that Authorization would pass: the provider must be this
    // fake's verify_credentials address and the call signed with the issued token. Nothing when
    // it passes, else the service's refusal. Usable from any thread.
    std::optional<std::string> checkEcho(const std::string& provider,
                                         const std::string& authorization);
    // What the fake refused for a bad signature or a repeated nonce, one line each.
    std::vector<std::string> refusals() const;

private:
    ServerScript accessToken(const RecordedRequest& request);
    ServerScript statusUpdate(const RecordedRequest& request);
    // Nothing when the signature is right and the nonce new; else the refusal.
    std::optional<ServerScript> refuseUnlessSigned(const RecordedRequest& request,
                                                   const std::string& tokenSecret);

    ScriptedServer server_;
    OAuthGate gate_;
};

} // namespace testsupport
