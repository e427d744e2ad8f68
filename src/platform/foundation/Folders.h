#pragma once
// The user's well-known folders, from the XDG locations (QStandardPaths):
//   ApplicationSupport → the data folder (~/.local/share), shared by applications; ours is the
//                        subfolder named after the program (see FileManagerDirectoryLocations)
//   Caches             → the application's cache folder (~/.cache/<organisation>/<application>)
//   Documents          → the documents folder
//   Pictures           → the pictures folder (XDG_PICTURES_DIR, ~/Pictures by default)
// The paths are not created here.
#include <QString>

class Folders {
public:
    enum class Directory { ApplicationSupport, Caches, Documents, Pictures };

    // The first path of the search for directory in the user's domain; empty when none.
    static QString path(Directory directory);
    static QString applicationSupport() { return path(Directory::ApplicationSupport); }
    static QString caches() { return path(Directory::Caches); }
    static QString documents() { return path(Directory::Documents); }
    static QString pictures() { return path(Directory::Pictures); }
};
