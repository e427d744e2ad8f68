#pragma once
// One blog of the signed-in Tumblr user: its short name, which names its host in the post's
// address ("<name>.<blog domain>"), and its title, shown in the blog list.
#include <QList>
#include <QString>

struct TumblrBlog {
    QString blogName;
    QString blogTitle;

    // Whether the name may go into an address: letters, digits and "-" only, at least one. Any
    // other name could lead the post elsewhere ("ann.example.org/x?"), so it is never sent.
    static bool isSendableName(const QString& name);

    bool operator==(const TumblrBlog&) const = default;
};

using TumblrBlogs = QList<TumblrBlog>;
