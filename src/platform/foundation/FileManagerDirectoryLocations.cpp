// FileManagerDirectoryLocations: found-or-created folders with the errors callers show.
#include "platform/foundation/FileManagerDirectoryLocations.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localisation.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace FileManagerDirectoryLocations {

namespace {

// The search-path domain of the user's own folders, the only one this system searches.
constexpr int kUserDomainMask = 1;

// The code picks one of two English texts, which are then looked up in the "Errors" table. The
// directory enum is stored as its int value next to the domain mask.
Error directoryError(ErrorCode code, Folders::Directory directory)
{
    const QString text = code == noPathFound
                             ? QStringLiteral("No path found for directory in domain.")
                             : QStringLiteral("File exists at requested directory location.");
    return Error(errorDomain, code,
                 {{Error::localizedDescriptionKey, Localisation::current().string(text, "Errors")},
                  {"NSSearchPathDirectory", static_cast<int>(directory)},
                  {"NSSearchPathDomainMask", kUserDomainMask}});
}

// The error is written only when the caller passed a place for it.
void report(Error* error, Error value)
{
    if (error != nullptr)
        *error = std::move(value);
}

} // namespace

QString findOrCreateDirectory(Folders::Directory directory, const QString& appendComponent,
                              Error* error)
{
    QString path = Folders::path(directory);
    // Folders gives an empty path when the location cannot be determined; nothing is created then.
    if (path.isEmpty()) {
        report(error, directoryError(noPathFound, directory));
        return {};
    }
    // With an empty component the well-known folder itself is found or created;
    // applicationSupportDirectory appends the executable's name.
    if (!appendComponent.isEmpty())
        path = QDir(path).filePath(appendComponent);

    const QFileInfo info(path);
    // exists() follows links, so a dangling link reports false; checking isSymLink too sends such
    // a link to the isDir test, which fails and reports fileExistsAtLocation instead of attempting
    // a creation.
    if (info.exists() || info.isSymLink()) {
        if (!info.isDir()) {
            report(error, directoryError(fileExistsAtLocation, directory));
            return {};
        }
        // A default Error is written on success so that the caller does not see a stale error from
        // an earlier call.
        report(error, Error());
        return path;
    }
    std::error_code creation;
    // create_directories also makes the missing intermediate folders, and the error_code overload
    // reports failure there instead of throwing.
    std::filesystem::create_directories(path.toStdString(), creation);
    if (creation) {
        // The value of the system error code becomes the Error.
        report(error, Error::fromErrno(creation.value()));
        return {};
    }
    report(error, Error());
    return path;
}

QString applicationSupportDirectory()
{
    // No error pointer is passed, so a failure shows only as the empty string.
    return findOrCreateDirectory(Folders::Directory::ApplicationSupport, Bundle::executableName(),
                                 nullptr);
}

} // namespace FileManagerDirectoryLocations
