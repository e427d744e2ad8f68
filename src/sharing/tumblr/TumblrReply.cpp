// TumblrReply: members of the wrong kind read as empty (json::Value's own fallbacks), so a reply
// of an unexpected shape gives an empty list rather than an error.
#include "sharing/tumblr/TumblrReply.h"

#include "sharing/json/JQJsonParser.h"

namespace TumblrReply {
namespace {

std::optional<json::Value> parsed(const QString& reply)
{
    JQJsonParser parser;
    return parser.objectWithString(reply);
}

TumblrBlog blogOf(const json::Value& entry)
{
    const QString name = entry[QStringLiteral("name")].toString();
    const QString title = entry[QStringLiteral("title")].toString();
    return {name, title.isEmpty() ? name : title};
}

} // namespace

std::optional<TumblrBlogs> blogs(const QString& reply)
{
    const std::optional<json::Value> value = parsed(reply);
    if (!value)
        return std::nullopt;
    TumblrBlogs list;
    const json::Value entries =
        (*value)[QStringLiteral("response")][QStringLiteral("user")][QStringLiteral("blogs")];
    for (const json::Value& entry : entries.toArray()) {
        TumblrBlog blog = blogOf(entry);
        if (!blog.blogName.isEmpty())
            list.append(std::move(blog));
    }
    return list;
}

QString firstErrorMessage(const QString& reply)
{
    const std::optional<json::Value> value = parsed(reply);
    if (!value)
        return {};
    return (*value)[QStringLiteral("errors")][qsizetype(0)][QStringLiteral("message")].toString();
}

} // namespace TumblrReply
