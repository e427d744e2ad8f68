// FacebookGraphReply: the body is decoded as UTF-8 whatever charset the answer names, as JSON is.
#include "sharing/facebook/FacebookGraphReply.h"

#include "sharing/http/QNHTTPRequest.h"
#include "sharing/json/StringJQJSON.h"

namespace FacebookGraphReply {

std::optional<json::Object> resultOf(const QNHTTPRequest& request)
{
    const int status = request.responseStatusCode();
    if (request.error() || status < 200 || status > 299)
        return std::nullopt;
    const std::optional<json::Value> reply =
        StringJQJSON::JSONValue(QString::fromUtf8(request.responseData()));
    if (!reply || !reply->isObject() || reply->toObject().contains(QStringLiteral("error")))
        return std::nullopt;
    return reply->toObject();
}

} // namespace FacebookGraphReply
