// ExclusiveFileName: open(O_CREAT | O_EXCL) on each name in turn until one is created.
#include "platform/foundation/ExclusiveFileName.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Gives up after this many taken names rather than looping without end.
constexpr long kMaximumAttempts = 100000;

} // namespace

QString ExclusiveFileName::nameAt(const QString& baseName, const QString& extension, long n)
{
    // Without an extension the suffix stays empty and the names get no dot; with "png" it is
    // ".png".
    const QString suffix = extension.isEmpty() ? QString() : "." + extension;
    if (n <= 1)
        return baseName + suffix;
    // Any n of 1 or less gives the bare name; for example base "Shot", extension "png" and n = 3
    // give "Shot 3.png".
    return QStringLiteral("%1 %2%3").arg(baseName).arg(n).arg(suffix);
}

QString ExclusiveFileName::reserve(const QString& folder, const QString& baseName,
                                   const QString& extension, int* errorNumber)
{
    // Starts as EEXIST so that, when every attempt finds its name taken, the caller is told
    // EEXIST.
    int lastError = EEXIST;
    for (long n = 1; n <= kMaximumAttempts; ++n) {
        const QString path = QDir(folder).filePath(nameAt(baseName, extension, n));
        // O_CREAT with O_EXCL makes check and creation one atomic step, and it fails with EEXIST
        // when anything is already at the path. The descriptor is closed at once; the empty file
        // left behind is the reservation.
        const int descriptor = ::open(QFile::encodeName(path).constData(),
                                      O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (descriptor >= 0) {
            ::close(descriptor);
            return path;
        }
        lastError = errno;
        // Any other error, such as a missing folder or no permission, ends the search at once
        // instead of trying further names.
        if (lastError != EEXIST)
            break;
    }
    if (errorNumber != nullptr)
        *errorNumber = lastError;
    return {};
}
