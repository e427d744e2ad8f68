// DownloadFile: plain POSIX calls, so that each step's errno reaches the error. Files of our own
// are made by mkstemp (0600) under a hidden name beside the destination, which keeps the final
// rename on one file system.
#include "sharing/http/DownloadFile.h"

#include "platform/foundation/DescriptorIO.h"

#include "sharing/http/Gzip.h"
#include "sharing/http/QNHTTPRequestError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Every file failure becomes a FileManagement request error that carries the errno as its
// underlying error.
Error fileError(const QString& description, int code)
{
    return QNHTTPRequestError::make(QNHTTPRequestError::FileManagement, description,
                                    Error::fromErrno(code));
}

Error moveError(const QString& from, const QString& to, int code)
{
    return fileError(QStringLiteral("Failed to move file from '%1' to '%2'").arg(from, to), code);
}

// A new empty 0600 file beside destination: its descriptor, -1 with errno set when none can be
// made.
int createBeside(const QString& destination, QString& path)
{
    const QFileInfo info(destination);
    // The leading dot hides the file, and mkstemp replaces the six X's: a destination of
    // /d/photo.jpg gives /d/.photo.jpg. followed by six random characters.
    QByteArray pattern = native(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                QStringLiteral(".XXXXXX"));
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    // path is set only when the file was made, so callers can tell from an empty path that nothing
    // exists to remove or name.
    if (descriptor >= 0)
        path = QFile::decodeName(pattern);
    return descriptor;
}

} // namespace

std::unique_ptr<DownloadFile> DownloadFile::open(const QString& destination,
                                                 const QString& temporaryPath, bool append,
                                                 Error* error)
{
    QString path = temporaryPath;
    int descriptor;
    // With no temporary path a new file of our own is made. Otherwise the caller's file is opened,
    // and either kept with O_APPEND so a resume adds after the bytes it holds, or emptied with
    // O_TRUNC.
    if (temporaryPath.isEmpty()) {
        descriptor = createBeside(destination, path);
    } else {
        const int mode = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
        descriptor = ::open(native(temporaryPath).constData(), mode, 0600);
    }
    if (descriptor < 0) {
        // path is empty only when our own file could not be made, so the message then names the
        // destination instead.
        if (error)
            *error = fileError(QStringLiteral("Failed to create file at path '%1'")
                                   .arg(path.isEmpty() ? destination : path),
                               errno);
        return nullptr;
    }
    return std::unique_ptr<DownloadFile>(new DownloadFile(destination, path, descriptor));
}

DownloadFile::DownloadFile(QString destination, QString path, int descriptor)
    : destination_(std::move(destination)), path_(std::move(path)), descriptor_(descriptor)
{
}

DownloadFile::~DownloadFile()
{
    closeFile();
}

bool DownloadFile::closeFile()
{
    if (descriptor_ < 0)
        return true;
    // descriptor_ becomes -1 before the close, so a second call, such as the destructor's after
    // moveIntoPlace or abandon, does nothing and answers true.
    return ::close(std::exchange(descriptor_, -1)) == 0;
}

bool DownloadFile::write(const QByteArray& bytes, Error* error)
{
    // A write after the file was closed fails with EBADF rather than touching a stale descriptor.
    if (descriptor_ >= 0 &&
        DescriptorIO::writeAll(descriptor_, bytes.constData(), std::size_t(bytes.size())))
        return true;
    if (error)
        *error = fileError(QStringLiteral("Failed to write to file at path '%1'").arg(path_),
                           descriptor_ < 0 ? EBADF : errno);
    return false;
}

void DownloadFile::abandon(bool keepPartialFile)
{
    // A kept partial file is the caller's temporary file, which a later request can reopen with
    // append to resume.
    closeFile();
    if (!keepPartialFile)
        ::unlink(native(path_).constData());
}

std::optional<Error> DownloadFile::moveIntoPlace(bool gzipped)
{
    // A failed close may mean written bytes never reached the disk, so the body is discarded.
    // errno is saved first because unlink may change it.
    if (!closeFile()) {
        const int code = errno;
        ::unlink(native(path_).constData());
        return fileError(QStringLiteral("Failed to write to file at path '%1'").arg(path_), code);
    }
    std::optional<Error> failure = gzipped ? decodeInPlace() : renameIntoPlace(path_);
    // After a plain rename path_ names nothing and the unlink does nothing. After decoding, or
    // after a copy across file systems, it removes the downloaded file. A temporary path equal to
    // the destination is never removed.
    if (path_ != destination_)
        ::unlink(native(path_).constData());
    return failure;
}

std::optional<Error> DownloadFile::decodeInPlace()
{
    QString decoded;
    // Decoding goes into a second hidden file beside the destination, so the destination is
    // replaced only by a fully decoded body.
    const int output = createBeside(destination_, decoded);
    if (output < 0)
        return fileError(QStringLiteral("Failed to create file at path '%1'").arg(destination_),
                         errno);
    const int input = ::open(native(path_).constData(), O_RDONLY | O_CLOEXEC);
    // result is 0 on success, -1 when the input cannot be opened or the output cannot be closed,
    // and otherwise the zlib status that appears in the message.
    int result = input < 0 ? -1 : Gzip::uncompressFile(input, output);
    if (input >= 0)
        ::close(input);
    if (::close(output) != 0 && result == 0)
        result = -1;
    if (result != 0) {
        ::unlink(native(decoded).constData());
        return QNHTTPRequestError::make(
            QNHTTPRequestError::FileManagement,
            QStringLiteral("Decompression of %1 failed with code %2").arg(path_).arg(result));
    }
    std::optional<Error> failure = renameIntoPlace(decoded);
    if (failure)
        ::unlink(native(decoded).constData());
    return failure;
}

std::optional<Error> DownloadFile::renameIntoPlace(const QString& source)
{
    // rename replaces the destination in one step. Only EXDEV, meaning the source lies on another
    // file system (as a caller's temporary path may), is retried by copying.
    if (::rename(native(source).constData(), native(destination_).constData()) == 0)
        return std::nullopt;
    if (errno != EXDEV)
        return moveError(source, destination_, errno);
    // Another file system: a copy beside the destination is renamed instead.
    QString copy;
    if (std::optional<Error> failure = copyBesideDestination(source, copy))
        return failure;
    // The copy sits in the destination's folder, so this rename stays on one file system.
    if (::rename(native(copy).constData(), native(destination_).constData()) == 0)
        return std::nullopt;
    const int code = errno;
    ::unlink(native(copy).constData());
    return moveError(source, destination_, code);
}

std::optional<Error> DownloadFile::copyBesideDestination(const QString& source, QString& copy)
{
    const int output = createBeside(destination_, copy);
    if (output < 0)
        return moveError(source, destination_, errno);
    const int input = ::open(native(source).constData(), O_RDONLY | O_CLOEXEC);
    // errno is taken right after the copy, before the closes can change it.
    bool copied = input >= 0 && DescriptorIO::copyAll(input, output);
    const int code = errno;
    if (input >= 0)
        ::close(input);
    // A failed close of the output also counts as a failed copy, since its bytes may not have been
    // written.
    copied = ::close(output) == 0 && copied;
    if (copied)
        return std::nullopt;
    ::unlink(native(copy).constData());
    return moveError(source, destination_, code);
}
