#pragma once
// Checks request signatures with oauthlib (tests/sharing/fakes/oauth_check.py run by the system's
// Python), so the signer is judged by a library that shares none of its code. Usable from any
// thread: the fakes call it from their server's thread.
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class OAuthlibCheck {
public:
    struct Sample {
        std::string method;
        std::string url;
        std::string authorization;
        std::string body;
        std::string contentType;
        std::string consumerSecret;
        std::string tokenSecret;
        // Text fields of a multipart body, which take part in the signature as they are.
        std::vector<std::pair<std::string, std::string>> formFields = {};
    };
    struct Verdict {
        bool valid = false;
        std::string baseString;
        // The protocol parameters of the header, decoded ("oauth_nonce", "oauth_token", ...).
        std::vector<std::pair<std::string, std::string>> oauth;
        std::string error;

        std::string oauthValue(const std::string& name) const;
    };

    // One verdict per sample, in order; nothing when the checker could not run.
    static std::optional<std::vector<Verdict>> check(const std::vector<Sample>& samples);
    static std::optional<Verdict> check(const Sample& sample);
};

} // namespace testsupport
