#pragma once
// The door every signed request of a fake service goes through, as the real services check them:
// the signature is verified by oauthlib with the consumer's secret and the token's secret, the
// consumer key must be the fake's, and a nonce seen before is refused. What was refused is kept,
// one line each, for the tests to read. Usable from the server's thread.
#include "sharing/fakes/OAuthlibCheck.h"
#include "support/net/RecordedRequest.h"

#include <functional>
#include <mutex>
#include <set>

namespace testsupport {

class OAuthGate {
public:
    using FormFields = std::vector<std::pair<std::string, std::string>>;
    // The full address a recorded request was sent to.
    using AddressOf = std::function<std::string(const RecordedRequest& request)>;

    struct Refusal {
        enum class Kind { BadSignature, UnknownConsumer, ReusedNonce } kind;
        std::string line;
    };

    OAuthGate(std::string consumerKey, std::string consumerSecret, AddressOf addressOf);

    // The oauthlib verdict on a request signed with the consumer and the token secret.
    OAuthlibCheck::Verdict verify(const RecordedRequest& request, const std::string& tokenSecret,
                                  const FormFields& formFields = {}) const;
    struct Admission {
        OAuthlibCheck::Verdict verdict;
        // Set when the request may not pass (and noted among the refusals).
        std::optional<Refusal> refusal;
    };

    Admission admit(const RecordedRequest& request, const std::string& tokenSecret,
                    const FormFields& formFields = {});
    std::vector<std::string> refusals() const;

private:
    std::string consumerKey_;
    std::string consumerSecret_;
    AddressOf addressOf_;
    mutable std::mutex mutex_;
    std::set<std::string> nonces_;
    std::vector<std::string> refusals_;
};

} // namespace testsupport
