// Checks on a picture file's path before opening; see PhotoFileCheck.h.
#include "platform/image/PhotoFileCheck.h"

#include "platform/image/ExrHeaderCheck.h"
#include "platform/image/ImageErrors.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace PhotoFileCheck {

// stat follows symbolic links, so a link to a regular file passes, while a link to a device is
// refused and a dangling link reports doesNotExist. The order of the checks decides which message
// a path gets; for example, a directory reports isAFolder rather than notARegularFile.
QString problemWith(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return errno == ENOENT ? ImageErrors::doesNotExist(path)
                               : ImageErrors::cannotRead(path, errno);
    }
    if (S_ISDIR(status.st_mode))
        return ImageErrors::isAFolder(path);
    if (!S_ISREG(status.st_mode))
        return ImageErrors::notARegularFile(path);
    if (::access(name.constData(), R_OK) != 0)
        return ImageErrors::cannotRead(path, errno);
    // The OpenEXR header check runs last, only on a path already known to be a regular file and
    // readable.
    if (ExrHeaderCheck::claimsMoreThanTheFileHolds(path))
        return ImageErrors::damaged(path, "a header value is longer than the file");
    return {};
}

} // namespace PhotoFileCheck
