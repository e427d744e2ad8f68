#pragma once
// A folder of the user's own for files other users must not read or replace (request bodies,
// cached answers). It must be a real folder, not a link, owned by the user and closed to everyone
// else (0700); one that another user made first, or a link planted in its place, is refused
// rather than written into.
#include <QString>

class PrivateFolder {
public:
    PrivateFolder() = delete;

    // Makes path such a folder (its parent must exist): 0 when it is one, else an errno value.
    static int make(const QString& path);
    // True when something other than a real folder (a file, a link) takes the name.
    static bool isTakenByAnotherKind(const QString& path);
};
