// OAuthGate: the check runs outside the lock (it starts the checker); only the nonces and the
// refusals are shared.
#include "sharing/fakes/OAuthGate.h"

namespace testsupport {

OAuthGate::OAuthGate(std::string consumerKey, std::string consumerSecret, AddressOf addressOf)
    : consumerKey_(std::move(consumerKey)), consumerSecret_(std::move(consumerSecret)),
      addressOf_(std::move(addressOf))
{
}

OAuthlibCheck::Verdict OAuthGate::verify(const RecordedRequest& request,
                                         const std::string& tokenSecret,
                                         const FormFields& formFields) const
{
    // addressOf_ rebuilds the full URL that the signature covers. The header, body and content
    // type go along so the checker can gather every signed parameter.
    const auto verdict = OAuthlibCheck::check(
        {request.method, addressOf_(request), request.header("Authorization"), request.body,
         request.header("Content-Type"), consumerSecret_, tokenSecret, formFields});
    if (verdict)
        return *verdict;
    // When the checker cannot run, the verdict is simply invalid, so admit refuses the request as
    // a bad signature.
    OAuthlibCheck::Verdict failure;
    failure.error = "the checker did not run";
    return failure;
}

OAuthGate::Admission OAuthGate::admit(const RecordedRequest& request,
                                      const std::string& tokenSecret, const FormFields& formFields)
{
    using Kind = Refusal::Kind;
    // verify runs before the lock is taken, so several requests can be checked at once; only the
    // nonce set and the refusals are guarded.
    OAuthlibCheck::Verdict verdict = verify(request, tokenSecret, formFields);
    std::optional<Refusal> refused;
    std::lock_guard lock(mutex_);
    // The order matters: signature, then consumer, then nonce. A nonce is recorded only when the
    // first two pass. Sending the same valid request twice admits the first and refuses the second
    // as ReusedNonce.
    if (!verdict.valid)
        refused = Refusal{Kind::BadSignature,
                          "bad signature on " + request.target + ": " + verdict.error};
    else if (verdict.oauthValue("oauth_consumer_key") != consumerKey_)
        refused = Refusal{Kind::UnknownConsumer, "unknown consumer on " + request.target};
    else if (!nonces_.insert(verdict.oauthValue("oauth_nonce")).second)
        refused = Refusal{Kind::ReusedNonce, "nonce reused on " + request.target};
    // Each refusal is noted as a line that names the target.
    if (refused)
        refusals_.push_back(refused->line);
    return {std::move(verdict), std::move(refused)};
}

std::vector<std::string> OAuthGate::refusals() const
{
    std::lock_guard lock(mutex_);
    return refusals_;
}

} // namespace testsupport
