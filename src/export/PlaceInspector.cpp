// PlaceInspector: lstat and readlink, so a link is judged by itself and not by what it names.
#include "export/PlaceInspector.h"

#include "export/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How far into a file the marker may sit.
constexpr qsizetype markerWindow = 512;

using State = PlaceInspector::State;

// Unlike inspect(), stat follows links, so this asks whether the link's target is a regular file.
bool isRegularFile(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// A link's own target as a clean absolute path (a relative one counts from the link's folder).
QString linkTarget(const QString& link)
{
    // readlink does not terminate the buffer, so exactly length bytes are used; a length that
    // fills the whole buffer may be cut short and is refused like an error or an empty target.
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return {};
    const QString target = QFile::decodeName(QByteArray(buffer, length));
    // A relative target counts from the link's folder: "../store/x" on the link "/a/b/link"
    // becomes "/a/store/x".
    return QDir::cleanPath(QDir(QFileInfo(link).path()).absoluteFilePath(target));
}

// A link whose target the store does not hold belongs to someone else. Within the store it is
// Current only when a link is wanted, it names exactly this item and that item is a regular file;
// otherwise it is Stale.
State inspectLink(const PluginPlacePaths& paths, const PluginStore& store)
{
    const QString target = linkTarget(paths.place);
    if (!store.holds(target))
        return State::Foreign;
    const bool working =
        !paths.wantsCopy() && target == QDir::cleanPath(paths.item) && isRegularFile(target);
    return working ? State::Current : State::Stale;
}

// The marker decides ownership first, so a file without it is never read further. Current needs
// both a wanted copy and equal bytes; a failed read of either file counts as different.
State inspectFile(const PluginPlacePaths& paths)
{
    if (!PlaceInspector::hasPayloadMarker(paths.place))
        return State::Foreign;
    QByteArray placed;
    QByteArray stored;
    const bool equal = WholeFile::read(paths.place, &placed) == 0 &&
                       WholeFile::read(paths.item, &stored) == 0 && placed == stored;
    return paths.wantsCopy() && equal ? State::Current : State::Stale;
}

} // namespace

PlaceInspector::State PlaceInspector::inspect(const PluginPlacePaths& paths,
                                              const PluginStore& store)
{
    struct stat status {};
    // ENOENT or ENOTDIR mean nothing is there, or a parent is not a folder, so Empty; any other
    // failure, EACCES for one, gives Foreign, so the place is left alone.
    if (::lstat(QFile::encodeName(paths.place).constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? State::Empty : State::Foreign;
    if (S_ISLNK(status.st_mode))
        return inspectLink(paths, store);
    if (S_ISREG(status.st_mode))
        return inspectFile(paths);
    // Folders, sockets and any other kind of entry are Foreign.
    return State::Foreign;
}

bool PlaceInspector::hasPayloadMarker(const QString& file)
{
    QFile input(file);
    // Only the first markerWindow bytes (512) are searched; a file that cannot be opened counts as
    // having no marker.
    return input.open(QIODevice::ReadOnly) && input.read(markerWindow).contains(payloadMarker);
}
