// The temporary file of a save; see TemporaryPictureFile.h.
#include "platform/image/TemporaryPictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

const char namePrefix[] = ".saving-";
const char nameTemplate[] = "XXXXXX";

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
    if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return;
    if (std::time(nullptr) - status.st_mtime < TemporaryPictureFile::staleSeconds)
        return;
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.constData());
    ::close(descriptor);
}

} // namespace

TemporaryPictureFile::TemporaryPictureFile(const QString& folder, const QString& extension)
{
    const QString pattern = folder + QLatin1Char('/') + QLatin1String(namePrefix) +
                            QLatin1String(nameTemplate) + QLatin1Char('.') + extension;
    QByteArray name = QFile::encodeName(pattern);
    const int suffixLength = int(QFile::encodeName(extension).size()) + 1;
    m_descriptor = ::mkostemps(name.data(), suffixLength, O_CLOEXEC);
    if (m_descriptor < 0) {
        m_error = errno;
        return;
    }
    m_path = QFile::decodeName(name);
    // Other saves leave a locked file alone.
    ::flock(m_descriptor, LOCK_EX);
}

TemporaryPictureFile::~TemporaryPictureFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_replaced && !m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
}

bool TemporaryPictureFile::replace(const QString& targetPath)
{
    const QByteArray from = QFile::encodeName(m_path);
    const QByteArray to = QFile::encodeName(targetPath);
    if (!syncPath(from, O_RDONLY) || ::rename(from.constData(), to.constData()) != 0) {
        m_error = errno;
        return false;
    }
    m_replaced = true;
    // The rename is done: a folder that cannot be flushed does not undo the save.
    syncPath(QFile::encodeName(QFileInfo(targetPath).absolutePath()), O_RDONLY | O_DIRECTORY);
    return true;
}

void TemporaryPictureFile::removeStale(const QString& folder)
{
    static const QRegularExpression ours(QStringLiteral("^\\.saving-[A-Za-z0-9]{6}\\.[A-Za-z0-9]+$"));
    const QDir directory(folder);
    const QStringList names =
        directory.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names)
        if (ours.match(name).hasMatch())
            removeIfStale(QFile::encodeName(directory.filePath(name)));
}
