// TemporaryBodyFolder: each folder on the way is made a private one (PrivateFolder), so a link or
// a folder of another user put there in advance is refused rather than written into.
#include "sharing/http/TemporaryBodyFolder.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/StringPhotoFiltersAdditonal.h"
#include "sharing/http/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool processIsGone(const QString& name)
{
    bool isNumber = false;
    const long pid = name.toLong(&isNumber);
    // Signal 0 only probes whether the process exists. Only ESRCH counts as gone, so a live
    // process owned by another user (EPERM) keeps its folder.
    return isNumber && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

TemporaryBodyFolder& TemporaryBodyFolder::shared()
{
    static TemporaryBodyFolder folder(
        QDir(Folders::caches()).filePath(QStringLiteral("RequestBodies")));
    return folder;
}

TemporaryBodyFolder::TemporaryBodyFolder(QString root) : root_(std::move(root))
{
}

bool TemporaryBodyFolder::prepare(Error* error)
{
    // The work runs once per object. Its outcome, either folder_ or failure_, is kept for every
    // later call, so a failure is reported again and again without retrying.
    std::call_once(prepared_, [this] {
        // Only the parent path is made with mkpath. The root itself is left to
        // PrivateFolder::make, which returns an errno code when it fails.
        QDir().mkpath(QFileInfo(root_).absolutePath());
        const QString mine = QDir(root_).filePath(QString::number(::getpid()));
        if (const int code = PrivateFolder::make(root_)) {
            failure_ = Error::fromErrno(code);
            return;
        }
        // Folders of exited processes are removed. So is a folder with this process's own pid left
        // from an earlier run, so each run starts with an empty folder.
        for (const QString& entry : QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (processIsGone(entry) || QDir(root_).filePath(entry) == mine)
                QDir(QDir(root_).filePath(entry)).removeRecursively();
        }
        if (const int code = PrivateFolder::make(mine))
            failure_ = Error::fromErrno(code);
        else
            folder_ = mine;
    });
    // The stored failure is copied to every caller that passes error, not only to the first.
    if (failure_ && error)
        *error = *failure_;
    return !failure_;
}

QString TemporaryBodyFolder::folder(Error* error)
{
    return prepare(error) ? folder_ : QString();
}

std::optional<TemporaryBodyFolder::File> TemporaryBodyFolder::createFile(Error* error)
{
    if (!prepare(error))
        return std::nullopt;
    const QString path = QDir(folder_).filePath(StringPhotoFiltersAdditonal::stringWithUUID());
    // O_EXCL fails if the name already exists. O_NOFOLLOW refuses a symbolic link. Mode 0600
    // leaves the file to its owner alone.
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        if (error)
            *error = Error::fromErrno(errno);
        return std::nullopt;
    }
    return File{path, descriptor};
}
