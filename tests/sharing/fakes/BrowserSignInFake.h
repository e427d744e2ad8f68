#pragma once
// What the fakes of services that sign users in through the browser share (Flickr, Tumblr): a
// TLS server on 127.0.0.1 with a certificate of the test authority, the OAuth gate that checks
// every signature with the fake's consumer, the requests it recorded, and the three sign-in
// steps as the services run them:
//
//   request token   signed by the consumer alone, with the oauth_callback the page will use
//   authorisation   the browser's page: redirects (302) to that callback with the request token
//                   and the verifier
//   access token    signed with the request token; the verifier checked by the service's fake
//
// The steps refuse with 401 and an "oauth_problem", as the services do.
#include "sharing/fakes/FakeReplies.h"
#include "sharing/fakes/OAuthGate.h"
#include "support/net/ScriptedServer.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class BrowserSignInFake {
public:
    struct Tokens {
        std::string requestToken;
        std::string requestSecret;
        std::string verifier;
    };

    BrowserSignInFake(const std::string& consumerKey, const std::string& consumerSecret,
                      Tokens tokens);

    ScriptedServer& server() { return server_; }
    const ScriptedServer& server() const { return server_; }
    std::vector<RecordedRequest> requests() const { return server_.requests(); }
    std::vector<RecordedRequest> requestsFor(const std::string& path) const;
    std::vector<std::string> refusals() const { return gate_.refusals(); }
    OAuthlibCheck::Verdict verify(const RecordedRequest& request, const std::string& tokenSecret,
                                  const OAuthGate::FormFields& formFields = {}) const;

protected:
    OAuthGate& gate() { return gate_; }
    static ServerScript tokenRefusal(const std::string& problem);

    // The request-token step with the given method: the callback is remembered and the request
    // token issued.
    ServerScript issueRequestToken(const RecordedRequest& request, const std::string& method);
    // The authorisation page's redirect, when the page names the request token of a sign-in.
    ServerScript redirectToCallback(const RecordedRequest& request) const;
    // Nothing when an access-token request with the given method is signed with the request
    // token (its verdict then in verdict); else the refusal.
    std::optional<ServerScript> refuseAccessTokenRequest(const RecordedRequest& request,
                                                         const std::string& method,
                                                         OAuthlibCheck::Verdict& verdict);

    const Tokens tokens_;

private:
    std::string callback() const;

    ScriptedServer server_;
    OAuthGate gate_;
    mutable std::mutex mutex_;
    std::string callback_;
};

} // namespace testsupport
