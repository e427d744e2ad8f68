// The wording of picture reading and saving errors; see ImageErrors.h.
#include "platform/image/ImageErrors.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace ImageErrors {
namespace {

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

// Trims first, so a trailing line break adds no "; ", then replaces "\r\n" before the lone "\n"
// and "\r", so a two-character break becomes one separator rather than two; for example "
// a\r\nb\n" gives "a; b".
QString detailOf(const std::string& libraryText)
{
    QString text = QString::fromStdString(libraryText).trimmed();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("; "));
    text.replace(QLatin1Char('\n'), QStringLiteral("; "));
    text.replace(QLatin1Char('\r'), QStringLiteral("; "));
    return text;
}

QString withDetail(const QString& message, const std::string& libraryText)
{
    const QString detail = detailOf(libraryText);
    // Detail that is empty, or only white space, leaves the message as it is, so callers may pass
    // the library's text without checking it.
    return detail.isEmpty() ? message : QStringLiteral("%1 (%2)").arg(message, detail);
}

QString doesNotExist(const QString& path)
{
    return QStringLiteral("The file “%1” does not exist.").arg(fileName(path));
}

QString isAFolder(const QString& path)
{
    return QStringLiteral("“%1” is a folder, not a picture file.").arg(fileName(path));
}

QString notARegularFile(const QString& path)
{
    return QStringLiteral("“%1” is not a regular file (it is a pipe, socket or device), so it "
                          "cannot be opened as a picture.")
        .arg(fileName(path));
}

// The error number is worded through reasonOf, so a read failure and a failed save describe the
// same cause in the same words.
QString cannotRead(const QString& path, int errorNumber)
{
    return QStringLiteral("The file “%1” could not be read: %2.")
        .arg(fileName(path), reasonOf(errorNumber));
}

QString notAPicture(const QString& path, const std::string& detail)
{
    return withDetail(QStringLiteral("The file “%1” could not be opened because it is not a "
                                     "picture in a format that can be read.")
                          .arg(fileName(path)),
                      detail);
}

QString damaged(const QString& path, const std::string& detail)
{
    return withDetail(QStringLiteral("The picture in “%1” could not be read; the file is damaged "
                                     "or incomplete.")
                          .arg(fileName(path)),
                      detail);
}

QString tooLarge(long long width, long long height)
{
    return QStringLiteral("The photo is %1 x %2 pixels, too large to open on this computer.")
        .arg(width)
        .arg(height);
}

QString notEnoughMemory(const QString& path)
{
    return QStringLiteral("There is not enough memory to open the picture in “%1”.")
        .arg(fileName(path));
}

// Some numbers share a wording: a quota running out (EDQUOT) reads as a full disk, and EPERM reads
// like EACCES as a denied permission.
QString reasonOf(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EFBIG:
        return QStringLiteral("the file would be too large");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission was denied");
    case EROFS:
        return QStringLiteral("the disk can only be read");
    case ENOENT:
        return QStringLiteral("the file or its folder does not exist");
    case ENOTDIR:
        return QStringLiteral("a part of its path is not a folder");
    case ENOMEM:
        return QStringLiteral("there is not enough memory");
    case EIO:
        return QStringLiteral("the disk could not be read or written");
    default:
        // Any other number gets the C library's own text, decoded from the local 8-bit encoding,
        // so its wording and language can vary from system to system.
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

} // namespace ImageErrors
