// FileBodySource: pread from a descriptor opened read-only; interrupted reads are repeated.
#include "platform/net/FileBodySource.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The errno value that keeps the file at path from being a body; 0 when it can be one.
int openRegularFile(const QString& path, int& descriptor)
{
    // O_CLOEXEC keeps the descriptor out of child processes; QFile::encodeName turns the path into
    // the local file-name encoding.
    descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return errno;
    // Anything but a regular file, such as a directory or a pipe, is reported as EISDIR.
    return S_ISREG(status.st_mode) ? 0 : EISDIR;
}

} // namespace

std::unique_ptr<FileBodySource> FileBodySource::open(const QString& path, Error* error)
{
    int descriptor = -1;
    if (const int code = openRegularFile(path, descriptor)) {
        // The descriptor is open when fstat failed or the file was not regular, so it is closed
        // here.
        if (descriptor >= 0)
            ::close(descriptor);
        if (error)
            *error = Error::fromErrno(code);
        return nullptr;
    }
    // The length is the size at this moment; a file that grows or shrinks later keeps the old
    // length.
    struct stat status {};
    ::fstat(descriptor, &status);
    return std::unique_ptr<FileBodySource>(
        new FileBodySource(descriptor, std::uint64_t(status.st_size)));
}

FileBodySource::~FileBodySource()
{
    ::close(descriptor_);
}

std::int64_t FileBodySource::read(char* buffer, std::size_t maxLength)
{
    // The request is clamped to what remains: with length 10, offset 8 and maxLength 4096 it asks
    // for 2. With offset at or past the length it asks for 0, and pread returns 0, the end.
    const std::size_t wanted =
        std::size_t(std::min<std::uint64_t>(maxLength, length_ - std::min(offset_, length_)));
    ssize_t count;
    do {
        // pread leaves the descriptor's own position alone, so offset_ alone tracks progress;
        // EINTR is retried.
        count = ::pread(descriptor_, buffer, wanted, off_t(offset_));
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        error_ = Error::fromErrno(errno);
        return -1;
    }
    // A short count is passed on as is; the writer treats a short read before the end as a
    // failure.
    offset_ += std::uint64_t(count);
    return count;
}
