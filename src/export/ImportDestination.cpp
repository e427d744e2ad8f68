// ImportDestination: ExclusiveFileName takes the name, so an import never replaces a file.
#include "export/ImportDestination.h"

#include "platform/foundation/ExclusiveFileName.h"

#include <QDir>

#include <cstring>

// Returns the reserved path, or an empty string on failure; error is written only on failure and
// may be null, so callers test the path.
QString ImportDestination::reserve(const QString& folder, const QString& baseName,
                                   const QString& extension, QString* error)
{
    QString problem;
    QString path;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        problem = QStringLiteral("The folder %1 cannot be made.").arg(folder);
    } else {
        int errorNumber = 0;
        // On failure the reservation sets errorNumber, which strerror turns into the text of the
        // message.
        path = ExclusiveFileName::reserve(folder, baseName, extension, &errorNumber);
        if (path.isEmpty())
            problem = QStringLiteral("No file can be made in %1: %2.")
                          .arg(folder, QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
    if (error != nullptr && !problem.isEmpty())
        *error = problem;
    return path;
}
