/*
 * Decides, one character at a time, whether a blog name may be sent.
 */
#include "sharing/tumblr/TumblrBlog.h"

#include <algorithm>

bool TumblrBlog::isSendableName(const QString& name)
{
    const auto sendable = [](QChar c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-';
    };
    // An empty name fails; "my-blog2" passes, and "my.blog" fails.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), sendable);
}
