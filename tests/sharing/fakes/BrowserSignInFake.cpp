/*
 * Serves the three steps of a browser OAuth sign-in on a loopback TLS server. issueRequestToken
 * checks a signature made by the consumer alone and stores the page's oauth_callback.
 * redirectToCallback sends the browser to that stored callback with the request token and the
 * verifier. refuseAccessTokenRequest checks a signature made with the request secret. The stored
 * callback is the only state the steps share, kept under mutex_, so the redirect answers 400 until
 * a request-token step has succeeded.
 */
#include "sharing/fakes/BrowserSignInFake.h"

namespace testsupport {

// gate_ receives a function that turns a recorded request's target into this server's URL. It
// captures this, and server_ is declared before gate_, so server_ is already built when gate_ is
// constructed.
BrowserSignInFake::BrowserSignInFake(const std::string& consumerKey,
                                     const std::string& consumerSecret, Tokens tokens)
    : tokens_(std::move(tokens)), server_({.tls = &TestCertificateAuthority::shared().localhost()}),
      gate_(consumerKey, consumerSecret,
            [this](const RecordedRequest& request) { return server_.url(request.target); })
{
}

std::vector<RecordedRequest> BrowserSignInFake::requestsFor(const std::string& path) const
{
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : server_.requests()) {
        // An exact comparison with path(), so only requests for that very path are returned, as
        // copies.
        if (request.path() == path)
            found.push_back(request);
    }
    return found;
}

OAuthlibCheck::Verdict BrowserSignInFake::verify(const RecordedRequest& request,
                                                 const std::string& tokenSecret,
                                                 const OAuthGate::FormFields& formFields) const
{
    return gate_.verify(request, tokenSecret, formFields);
}

ServerScript BrowserSignInFake::tokenRefusal(const std::string& problem)
{
    // The body is plain text, e.g. tokenRefusal("token_rejected") answers 401 with
    // "oauth_problem=token_rejected".
    return ServerScript::respond(401, "oauth_problem=" + problem, {{"Content-Type", "text/plain"}});
}

std::string BrowserSignInFake::callback() const
{
    std::lock_guard lock(mutex_);
    return callback_;
}

ServerScript BrowserSignInFake::issueRequestToken(const RecordedRequest& request,
                                                  const std::string& method)
{
    if (request.method != method)
        return ServerScript::respond(405, method + " only");
    // The token secret is empty because this step is signed with the consumer secret only.
    const OAuthGate::Admission admission = gate_.admit(request, "");
    if (admission.refusal)
        return tokenRefusal("signature_invalid");
    const std::string callback = admission.verdict.oauthValue("oauth_callback");
    // A signed request with no oauth_callback gets 400 naming the absent parameter, not a 401, and
    // leaves any earlier callback in place.
    if (callback.empty())
        return ServerScript::respond(
            400, "oauth_problem=parameter_absent&oauth_parameters_absent=oauth_callback");
    {
        std::lock_guard lock(mutex_);
        callback_ = callback;
    }
    return FakeReplies::formReply({{"oauth_callback_confirmed", "true"},
                                   {"oauth_token", tokens_.requestToken},
                                   {"oauth_token_secret", tokens_.requestSecret}});
}

ServerScript BrowserSignInFake::redirectToCallback(const RecordedRequest& request) const
{
    // The page must name the issued request token in its query, and a callback must already be
    // stored; otherwise it answers 400.
    if (FakeReplies::queryValue(request, "oauth_token") != tokens_.requestToken ||
        callback().empty())
        return ServerScript::respond(400, "Unknown request token");
    return FakeReplies::callbackRedirect(callback(), tokens_.requestToken, tokens_.verifier);
}

std::optional<ServerScript> BrowserSignInFake::refuseAccessTokenRequest(
    const RecordedRequest& request, const std::string& method, OAuthlibCheck::Verdict& verdict)
{
    if (request.method != method)
        return ServerScript::respond(405, method + " only");
    // Signed with the request secret; the oauth_token inside the signature must also equal the
    // issued request token, else token_rejected.
    OAuthGate::Admission admission = gate_.admit(request, tokens_.requestSecret);
    if (admission.refusal)
        return tokenRefusal("signature_invalid");
    if (admission.verdict.oauthValue("oauth_token") != tokens_.requestToken)
        return tokenRefusal("token_rejected");
    // verdict is written only on acceptance; after a refusal the caller's verdict is left as it
    // was.
    verdict = std::move(admission.verdict);
    return std::nullopt;
}

} // namespace testsupport
