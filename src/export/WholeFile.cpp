// WholeFile: plain system calls, so every failure keeps its errno value for the user's message.
#include "export/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes read at a time.
constexpr size_t readChunk = 64 * 1024;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

int writeAll(int fd, const QByteArray& bytes)
{
    // Loops over partial writes, and retries a write interrupted by a signal (EINTR) without
    // moving forward.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0 && errno != EINTR)
            return errno;
        done += written > 0 ? written : 0;
    }
    return 0;
}

// Fills, flushes and closes an open new file; the first failure wins.
int finish(int fd, const QByteArray& bytes, mode_t mode)
{
    int error = writeAll(fd, bytes);
    // fchmod sets the mode exactly, whatever the umask or mkstemp's 0600 left, and it comes before
    // fsync so the mode is flushed with the data.
    if (error == 0 && ::fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // The descriptor is closed on every path, even after an earlier failure, whose error is kept.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace

int WholeFile::read(const QString& path, QByteArray* bytes)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    bytes->clear();
    char buffer[readChunk];
    // Reads until end of file (0) or an error; on an error, bytes holds what was read before it.
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            const int error = got < 0 ? errno : 0;
            ::close(fd);
            return error;
        }
        bytes->append(buffer, got);
    }
}

int WholeFile::write(const QString& path, const QByteArray& bytes, mode_t mode)
{
    const QFileInfo target(path);
    // The temporary name sits in the target's directory, so rename stays on one file system and is
    // atomic; mkstemp replaces the six X's and opens the file exclusively.
    QByteArray temporary = encoded(target.path() + "/." + target.fileName() + ".XXXXXX");
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return errno;
    int error = finish(fd, bytes, mode);
    if (error == 0 && ::rename(temporary.constData(), encoded(path).constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.constData());
    return error;
}

int WholeFile::createNew(const QString& path, const QByteArray& bytes, mode_t mode)
{
    const int fd = ::open(encoded(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const int error = finish(fd, bytes, mode);
    if (error != 0)
        ::unlink(encoded(path).constData());
    return error;
}

mode_t WholeFile::existingMode(const QString& path, mode_t fallback)
{
    struct stat status {};
    if (::stat(encoded(path).constData(), &status) != 0)
        return fallback;
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type: a regular
    // file's 0100644 gives 0644.
    return status.st_mode & 07777;
}
