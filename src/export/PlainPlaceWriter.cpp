// PlainPlaceWriter: each step is one system call, its errno passed on.
#include "export/PlainPlaceWriter.h"

#include "export/WholeFile.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// New folders: readable by everyone, as host folders are.
constexpr mode_t folderMode = 0755;
// The bits a copy may keep of its source.
constexpr mode_t copyableBits = 0755;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

int answer(int result)
{
    return result == 0 ? 0 : errno;
}

} // namespace

int PlainPlaceWriter::makeFolder(const QString& path)
{
    return answer(::mkdir(encoded(path).constData(), folderMode));
}

int PlainPlaceWriter::copyFile(const QString& source, const QString& destination)
{
    QByteArray bytes;
    if (const int error = WholeFile::read(source, &bytes))
        return error;
    return WholeFile::createNew(destination, bytes,
                                WholeFile::existingMode(source, 0644) & copyableBits);
}

int PlainPlaceWriter::makeLink(const QString& target, const QString& linkPath)
{
    return answer(::symlink(encoded(target).constData(), encoded(linkPath).constData()));
}

int PlainPlaceWriter::moveFile(const QString& source, const QString& destination)
{
    return answer(::rename(encoded(source).constData(), encoded(destination).constData()));
}

int PlainPlaceWriter::removeFile(const QString& path)
{
    return answer(::unlink(encoded(path).constData()));
}

int PlainPlaceWriter::removeEmptyFolder(const QString& path)
{
    return answer(::rmdir(encoded(path).constData()));
}
