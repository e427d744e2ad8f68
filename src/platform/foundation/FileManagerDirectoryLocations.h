#pragma once
// The application's folders, found or created: the folder of a well-known directory (Folders)
// with an optional component appended. Errors have the domain "DirectoryLocationDomain":
//   code 0: the directory has no path; code 1: something other than a folder is in the way;
// a failed creation passes on the system's error. Their user info carries the description (from
// the "Errors" table), "NSSearchPathDirectory" and "NSSearchPathDomainMask" (1, the user's).
#include "platform/foundation/Error.h"
#include "platform/foundation/Folders.h"

#include <QString>

namespace FileManagerDirectoryLocations {

inline const QString errorDomain = QStringLiteral("DirectoryLocationDomain");
enum ErrorCode { noPathFound = 0, fileExistsAtLocation = 1 };

// The existing or newly created folder (with intermediate folders); empty on failure, with the
// reason in *error when error is given (cleared on success).
QString findOrCreateDirectory(Folders::Directory directory, const QString& appendComponent,
                              Error* error);

// The application's own support folder (the program's name under the data folder), created on
// first use; empty when it cannot be found or made.
QString applicationSupportDirectory();

} // namespace FileManagerDirectoryLocations
