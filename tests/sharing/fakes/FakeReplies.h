#pragma once
// What the fake services share: form-encoded bodies written the way the services write them
// (each value percent-encoded), queries read with Qt's own parser (apart from the product's
// readers), the authorisation page's redirect to the callback, and the signed text fields of a
// multipart body.
#include "sharing/fakes/OAuthGate.h"
#include "support/net/MultipartFormParser.h"
#include "support/net/RecordedRequest.h"
#include "support/net/ServerScript.h"

#include <string>
#include <utility>
#include <vector>

namespace testsupport::FakeReplies {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// "name=value&..." with every value percent-encoded.
std::string formBody(const Pairs& pairs);
// A value of the request's query, decoded.
std::string queryValue(const RecordedRequest& request, const char* name);
// 200 with a form-encoded body, as the OAuth steps answer.
ServerScript formReply(const Pairs& pairs);
// The authorisation page's answer: 302 to the callback with the token and the verifier added to
// its query.
ServerScript callbackRedirect(const std::string& callback, const std::string& token,
                              const std::string& verifier);
// The parts of a multipart body that are not files, which take part in the signature.
OAuthGate::FormFields textFields(const std::vector<FormPart>& parts);

} // namespace testsupport::FakeReplies
