// ElevatedPlaceWriter: each step checks the folders it acts in, then runs one privileged tool.
#include "export/ElevatedPlaceWriter.h"

#include "kit/ServiceUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<gid_t> currentGroups()
{
    // The first call only counts the groups, and a failure (-1) becomes 0; the second call fills
    // the vector, which is then cut to the count actually returned, or to 0 on failure.
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(
        std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    // The primary group is added explicitly so that it is always checked.
    groups.push_back(::getgid());
    return groups;
}

// The nearest existing folder at or above folder, resolved.
QString existingFolder(QString folder)
{
    // Walks up until a folder exists, stopping at "/" or an empty string; canonicalFilePath then
    // resolves links and gives an empty string if nothing exists.
    while (!QFileInfo(folder).isDir() && folder != "/" && !folder.isEmpty())
        folder = QFileInfo(folder).path();
    return QFileInfo(folder).canonicalFilePath();
}

bool userCanChange(const struct stat& status, uid_t uid, const std::vector<gid_t>& groups)
{
    if ((status.st_mode & S_ISVTX) != 0)
        return status.st_uid == uid; // others' entries in a sticky folder stay theirs
    const bool inGroup = std::find(groups.begin(), groups.end(), status.st_gid) != groups.end();
    // Outside a sticky folder, the user can change it by owning it, by write access for everyone,
    // or by write access for a group they are in. Example: mode 0775 with owner root and group
    // staff counts for a member of staff; mode 1777 with owner root does not.
    return status.st_uid == uid || (status.st_mode & S_IWOTH) != 0 ||
           (inGroup && (status.st_mode & S_IWGRP) != 0);
}

} // namespace

ElevatedPlaceWriter::ElevatedPlaceWriter(uid_t user) : user_(user)
{
}

bool ElevatedPlaceWriter::isUserWritableTree(const QString& folder, uid_t uid,
                                             const std::vector<gid_t>& groups)
{
    if (uid == 0)
        return false;
    // Example: for "/opt/app/lib" where only "/opt" exists, "/opt" is checked first, then "/".
    QString current = existingFolder(QDir::cleanPath(folder));
    if (current.isEmpty())
        return true; // nothing to check against: do not risk it
    for (;;) {
        struct stat status {};
        // A folder that cannot be stat'ed counts as changeable, so the privileged step is refused.
        if (::stat(QFile::encodeName(current).constData(), &status) != 0 ||
            userCanChange(status, uid, groups))
            return true;
        // Only a walk that reaches "/" with no changeable folder on the way ends in false.
        if (current == "/")
            return false;
        current = QFileInfo(current).path();
    }
}

int ElevatedPlaceWriter::guarded(std::initializer_list<QString> paths,
                                 const std::function<bool()>& step) const
{
    // Groups are read again on every step, so a change in membership is seen.
    const std::vector<gid_t> groups = currentGroups();
    // The folder checked is the one that holds each path, because that is where an entry could be
    // swapped. A move checks both the source and the destination folders.
    for (const QString& path : paths)
        if (isUserWritableTree(QFileInfo(path).path(), user_, groups))
            return kUserWritableTree;
    // The step runs only after every folder has passed: 0 when it succeeds, kRefused when it
    // fails.
    return step() ? 0 : kRefused;
}

int ElevatedPlaceWriter::makeFolder(const QString& path)
{
    // The lambda captures by reference; this works because guarded calls it before returning.
    return guarded({path},
                   [&] { return ServiceUtils::createFolderWithElevatedPrivilegesAtPath(path); });
}

int ElevatedPlaceWriter::copyFile(const QString& source, const QString& destination)
{
    return guarded({destination}, [&] {
        return ServiceUtils::copyFileWithElevatedPrivilegesFromPath(source, destination);
    });
}

int ElevatedPlaceWriter::makeLink(const QString& target, const QString& linkPath)
{
    return guarded({linkPath}, [&] {
        return ServiceUtils::copyLinkWithElevatedPrivilegesFromPath(target, linkPath);
    });
}

int ElevatedPlaceWriter::moveFile(const QString& source, const QString& destination)
{
    return guarded({source, destination}, [&] {
        return ServiceUtils::moveFileWithElevatedPrivilegesFromPath(source, destination);
    });
}

int ElevatedPlaceWriter::removeFile(const QString& path)
{
    return guarded(
        {path}, [&] { return ServiceUtils::removeFileWithElevatedPrivilegesFromLocation(path); });
}

int ElevatedPlaceWriter::removeEmptyFolder(const QString& /*path*/)
{
    return kRefused;
}
