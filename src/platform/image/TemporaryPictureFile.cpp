// The temporary file of a save; see TemporaryPictureFile.h.
#include "platform/image/TemporaryPictureFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

// removeStale's pattern must keep matching this prefix and the six-character template.
const char kNamePrefix[] = ".saving-";
const char kNameTemplate[] = "XXXXXX";

// On failure errno is left from the failing open or fsync, and replace reports that value.
bool syncPath(const QByteArray& path, int flags)
{
    const int descriptor = ::open(path.constData(), flags | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// Removes the file when it is a regular file nobody holds the lock of and that has not changed
// for staleSeconds.
void removeIfStale(const QByteArray& path)
{
    struct stat status {};
    // lstat does not follow links, so a symbolic link or any other non-regular file is never
    // removed.
    if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return;
    if (std::time(nullptr) - status.st_mtime < TemporaryPictureFile::kStaleSeconds)
        return;
    // O_NOFOLLOW guards against the name becoming a link between lstat and open.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return;
    // A non-blocking exclusive lock succeeds only when no running save holds the lock its
    // constructor took. The lock is released by close.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.constData());
    ::close(descriptor);
}

} // namespace

TemporaryPictureFile::TemporaryPictureFile(const QString& folder, const QString& extension)
{
    const QString pattern = folder + QLatin1Char('/') + QLatin1String(kNamePrefix) +
                            QLatin1String(kNameTemplate) + QLatin1Char('.') + extension;
    QByteArray name = QFile::encodeName(pattern);
    // The suffix is the dot plus the encoded extension. For example, "png" gives 4, so mkostemps
    // replaces only the six Xs before it.
    const int suffixLength = int(QFile::encodeName(extension).size()) + 1;
    descriptor_ = ::mkostemps(name.data(), suffixLength, O_CLOEXEC);
    if (descriptor_ < 0) {
        // path_ stays empty, so the destructor removes nothing.
        error_ = errno;
        return;
    }
    path_ = QFile::decodeName(name);
    // Other saves leave a locked file alone.
    ::flock(descriptor_, LOCK_EX);
}

TemporaryPictureFile::~TemporaryPictureFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    // A file that was never renamed over its target is removed, so a failed or abandoned save
    // leaves no temporary behind.
    if (!replaced_ && !path_.isEmpty())
        ::unlink(QFile::encodeName(path_).constData());
}

bool TemporaryPictureFile::replace(const QString& targetPath)
{
    const QByteArray from = QFile::encodeName(path_);
    const QByteArray to = QFile::encodeName(targetPath);
    // Flushing before the rename means the target name never points at data that is not yet on
    // disk.
    if (!syncPath(from, O_RDONLY) || ::rename(from.constData(), to.constData()) != 0) {
        error_ = errno;
        return false;
    }
    replaced_ = true;
    // The rename is done: a folder that cannot be flushed does not undo the save.
    syncPath(QFile::encodeName(QFileInfo(targetPath).absolutePath()), O_RDONLY | O_DIRECTORY);
    return true;
}

void TemporaryPictureFile::removeStale(const QString& folder)
{
    // Mirrors kNamePrefix and kNameTemplate: six letters or digits, then an alphanumeric
    // extension.
    static const QRegularExpression kOurs(
        QStringLiteral("^\\.saving-[A-Za-z0-9]{6}\\.[A-Za-z0-9]+$"));
    const QDir directory(folder);
    const QStringList names =
        directory.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names)
        if (kOurs.match(name).hasMatch())
            removeIfStale(QFile::encodeName(directory.filePath(name)));
}
