#pragma once
// Reading a Graph API answer. The service answers JSON in UTF-8; a refusal (an expired token, a
// bad parameter) comes as an object with an "error" member, usually with a 4xx status. Only a
// 2xx answer holding an object without "error" counts as a result.
#include "sharing/json/Object.h"

#include <optional>

class QNHTTPRequest;

namespace FacebookGraphReply {

// The answer's object when the request got a result as above; nothing otherwise.
std::optional<json::Object> resultOf(const QNHTTPRequest& request);

} // namespace FacebookGraphReply
