// Folders: the XDG locations behind the folders the application asks for.
#include "platform/foundation/Folders.h"

#include <QStandardPaths>

QString Folders::path(Directory directory)
{
    // Each enum value maps to one QStandardPaths location. ApplicationSupport uses the generic
    // location shared by all applications, while Caches uses the application-specific one.
    switch (directory) {
    case Directory::ApplicationSupport:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case Directory::Caches:
        return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    case Directory::Documents:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case Directory::Pictures:
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    }
    // Reached only for a value outside the enum; the empty result is what callers treat as no
    // path.
    return {};
}
