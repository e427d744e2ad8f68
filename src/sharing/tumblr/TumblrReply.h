#pragma once
// Reads the Tumblr API's JSON replies: the blog list of the user information, and the message a
// refusal carries. Replies are read strictly as JSON (JQJsonParser); text that is not JSON gives
// nothing.
#include "sharing/tumblr/TumblrBlog.h"

#include <QString>

#include <optional>

namespace TumblrReply {

// "response" → "user" → "blogs", each "name" as blogName and "title" as blogTitle, in the reply's
// order. A blog without a name is left out (nothing could be posted to it); one without a title
// shows its name. Nothing when the reply is not JSON.
std::optional<TumblrBlogs> blogs(const QString& reply);

// The "message" of the first element of the reply's "errors"; empty when there is none.
QString firstErrorMessage(const QString& reply);

} // namespace TumblrReply
