// CacheFile: mkstemp makes the new file exclusively (0600, never through a link); rename(2)
// replaces the name itself, so a link at path is replaced rather than followed.
#include "sharing/http/CacheFile.h"

#include "platform/foundation/DescriptorIO.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

// Fills a new file beside path through fill(descriptor), then puts it in path's place.
int replace(const QString& path, const std::function<bool(int)>& fill)
{
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    int error = fill(descriptor) ? 0 : (errno ? errno : EIO);
    if (error == 0 && ::fsync(descriptor) != 0)
        error = errno;
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.constData());
    return error;
}

} // namespace

int CacheFile::write(const QString& path, const QByteArray& bytes)
{
    return replace(path, [&](int descriptor) {
        return DescriptorIO::writeAll(descriptor, bytes.constData(), std::size_t(bytes.size()));
    });
}

int CacheFile::copy(const QString& path, const QString& source)
{
    const int from = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return errno;
    const int error =
        replace(path, [from](int descriptor) { return DescriptorIO::copyAll(from, descriptor); });
    ::close(from);
    return error;
}

bool CacheFile::isNameOfKind(const QString& fileName, const QString& extension)
{
    // mkstemp's six characters may follow the extension.
    const QRegularExpression pattern(
        QStringLiteral("\\.%1(\\.[A-Za-z0-9]{6})?$").arg(QRegularExpression::escape(extension)));
    return pattern.match(fileName).hasMatch();
}
