#pragma once
// Where imported files go: a new, empty file under the first free name of "<base>.<ext>",
// "<base> 2.<ext>", ... in the downloads folder, which is made when missing.
#include <QString>

namespace ImportDestination {

// The reserved file's path; empty with a message in error when the folder cannot be made or no
// name can be taken.
QString reserve(const QString& folder, const QString& baseName, const QString& extension,
                QString* error);

} // namespace ImportDestination
