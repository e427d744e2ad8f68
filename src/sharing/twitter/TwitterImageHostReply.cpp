// TwitterImageHostReply: every step checks the kind of what it reads, so a reply of another
// shape ("errors" as a string, an error without a message) gives the general message.
#include "sharing/twitter/TwitterImageHostReply.h"

#include "platform/foundation/Localisation.h"
#include "sharing/json/StringJQJSON.h"

#include <QUrl>

namespace {

bool isWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}

QString firstErrorMessage(const json::Value& reply)
{
    const json::Value errors = reply[QStringLiteral("errors")];
    if (!errors.isArray() || errors.toArray().empty())
        return {};
    const json::Value message = errors[qsizetype(0)][QStringLiteral("message")];
    return message.isString() ? message.toString().trimmed() : QString();
}

} // namespace

TwitterImageHostReply TwitterImageHostReply::read(const QString& text)
{
    TwitterImageHostReply reply;
    const std::optional<json::Value> value = StringJQJSON::JSONValue(text);
    if (!value || !value->isObject())
        return reply;
    const json::Value link = (*value)[QStringLiteral("url")];
    if (link.isString() && isWebAddress(link.toString()))
        reply.link_ = link.toString();
    else
        reply.hostMessage_ = firstErrorMessage(*value);
    return reply;
}

QString TwitterImageHostReply::failureMessage() const
{
    return hostMessage_.isEmpty() ? tr_key("kStringTwitterImageUploadFailed") : hostMessage_;
}
