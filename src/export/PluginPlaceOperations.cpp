// PluginPlaceOperations: inspect the place, then change only what the inspection allows.
#include "export/PluginPlaceOperations.h"

#include "export/PlaceInspector.h"
#include "export/PlaceWriter.h"
#include "export/RegistrationFile.h"
#include "platform/foundation/Localisation.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>

namespace {

using State = PlaceInspector::State;

bool isFolder(const QString& path)
{
    // The empty check comes first so an unexpanded root counts as absent.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

PluginFailure rootGone(const PluginPlacePaths& paths)
{
    return {paths.root, tr_key("The host's folder is gone.")};
}

PluginFailure failure(const QString& path, int error)
{
    return {path, PlaceWriter::describe(error)};
}

// A fresh hidden name beside the place.
QString temporaryBeside(const QString& place)
{
    // For ".../plug-ins/quorvel/quorvel.py" this gives ".../plug-ins/quorvel/.quorvel.py.quorvel-"
    // plus the first 12 hex digits of a fresh UUID, in the place's own folder so the final move
    // stays within that folder.
    const QFileInfo info(place);
    return info.dir().filePath("." + info.fileName() + ".quorvel-" +
                               QUuid::createUuid().toString(QUuid::Id128).left(12));
}

// The folders from just below root down to the place's folder, in that order.
QStringList foldersBelowRoot(const PluginPlacePaths& paths)
{
    // For root "/h/GIMP/3.0" and place "/h/GIMP/3.0/plug-ins/quorvel/quorvel.py" this gives
    // "/h/GIMP/3.0/plug-ins" then "/h/GIMP/3.0/plug-ins/quorvel"; a place directly in the root
    // gives none, and the walk stops at any folder not under root plus "/".
    QStringList folders;
    for (QString folder = QFileInfo(paths.place).path();
         folder != paths.root && folder.startsWith(paths.root + "/");
         folder = QFileInfo(folder).path())
        folders.prepend(folder);
    return folders;
}

bool shouldEscalate(const PluginPlacePaths& paths, int error)
{
    // Only machine-wide places are retried with administrator rights, and only after a permission
    // error; other errors and user places keep the result of the plain attempt.
    return paths.wantsCopy() && PlaceWriter::isPermissionError(error);
}

} // namespace

PluginPlaceOperations::PluginPlaceOperations(const PluginStore& store, PlaceWriter& plain,
                                             PlaceWriter& elevated)
    : store_(store), plain_(plain), elevated_(elevated)
{
}

bool PluginPlaceOperations::isInstalled(const PluginPlacePaths& paths) const
{
    // Requires both the Current state and, when the host has a registration file, its line.
    if (!isFolder(paths.root) || PlaceInspector::inspect(paths, store_) != State::Current)
        return false;
    return paths.registrationFile.isEmpty() ||
           RegistrationFile::hasLine(paths.registrationFile, paths.registrationLine);
}

std::vector<PluginFailure> PluginPlaceOperations::install(const PluginPlacePaths& paths) const
{
    if (!isFolder(paths.root))
        return {rootGone(paths)};
    const State state = PlaceInspector::inspect(paths, store_);
    // Foreign means the place holds something that is not Quorvel's; nothing is written, not even
    // the registration line.
    if (state == State::Foreign)
        return {{paths.place,
                 tr_key("Something that is not Quorvel's is in the way; it was left as it is.")}};
    // A Current place is not rewritten, but its registration line is still added below, so a place
    // that lost only its line gets it back.
    if (state != State::Current) {
        std::vector<PluginFailure> failures = placeWithRightsIfNeeded(paths);
        if (!failures.empty())
            return failures;
    }
    // The line is added only after the file is in place, so a failed placing leaves the
    // registration file untouched.
    if (paths.registrationFile.isEmpty())
        return {};
    if (const int error = RegistrationFile::addLine(paths.registrationFile, paths.registrationLine))
        return {failure(paths.registrationFile, error)};
    return {};
}

std::vector<PluginFailure> PluginPlaceOperations::uninstall(const PluginPlacePaths& paths) const
{
    if (!isFolder(paths.root))
        return {rootGone(paths)};
    // Failures here do not stop the folder and registration cleanup below; all failures are
    // collected.
    std::vector<PluginFailure> failures = removePlaced(paths);
    if (!paths.ownFolder.isEmpty())
        plain_.removeEmptyFolder(paths.ownFolder); // the user's files in it keep it
    if (!paths.registrationFile.isEmpty())
        if (const int error =
                RegistrationFile::removeLine(paths.registrationFile, paths.registrationLine))
            failures.push_back(failure(paths.registrationFile, error));
    return failures;
}

std::vector<PluginFailure>
PluginPlaceOperations::placeWithRightsIfNeeded(const PluginPlacePaths& paths) const
{
    QString failedPath;
    int error = placeFile(paths, plain_, &failedPath);
    // The second attempt overwrites both error and failedPath, so the failure reported is that of
    // the last attempt.
    if (shouldEscalate(paths, error))
        error = placeFile(paths, elevated_, &failedPath);
    if (error != 0)
        return {failure(failedPath, error)};
    return {};
}

std::vector<PluginFailure> PluginPlaceOperations::removePlaced(const PluginPlacePaths& paths) const
{
    const State state = PlaceInspector::inspect(paths, store_);
    // Only Quorvel's own file, working or stale, is removed; any other state leaves the place
    // untouched and reports nothing.
    if (state != State::Current && state != State::Stale)
        return {};
    int error = plain_.removeFile(paths.place);
    if (shouldEscalate(paths, error))
        error = elevated_.removeFile(paths.place);
    if (error != 0)
        return {failure(paths.place, error)};
    return {};
}

int PluginPlaceOperations::placeFile(const PluginPlacePaths& paths, PlaceWriter& writer,
                                     QString* failedPath) const
{
    if (const int error = makeFolders(paths, writer, failedPath))
        return error;
    *failedPath = paths.place;
    const QString temporary = temporaryBeside(paths.place);
    const int made = paths.wantsCopy() ? writer.copyFile(paths.item, temporary)
                                       : writer.makeLink(paths.item, temporary);
    if (made != 0)
        return made;
    const int moved = writer.moveFile(temporary, paths.place);
    // The temporary is removed when the move fails, and the move's error, not the removal's, is
    // returned.
    if (moved != 0)
        writer.removeFile(temporary);
    return moved;
}

int PluginPlaceOperations::makeFolders(const PluginPlacePaths& paths, PlaceWriter& writer,
                                       QString* failedPath) const
{
    for (const QString& folder : foldersBelowRoot(paths)) {
        *failedPath = folder;
        const QFileInfo info(folder);
        // A symbolic link to a folder counts as a folder here and is walked through.
        if (info.isDir())
            continue;
        // A file, or a link that does not lead to a folder (a dangling one too), blocks the path
        // and gives ENOTDIR without trying to make the folder.
        if (info.exists() || info.isSymLink())
            return ENOTDIR;
        if (const int error = writer.makeFolder(folder))
            return error;
    }
    return 0;
}
