// MultipartBoundary: files are scanned in 256 KB pieces, each searched together with the last
// bytes of the one before (the needle's length less one), so a match across two pieces is found.
#include "sharing/http/MultipartBoundary.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace {

// Bytes read from a file at once while scanning it.
constexpr qint64 scanPiece = 256 * 1024;
// Random characters added to the boundary each time it is found in the content.
constexpr int extensionLength = 16;

QByteArray randomCharacters(int count)
{
    static const QByteArray alphabet =
        QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QByteArray characters(count, Qt::Uninitialized);
    for (char& character : characters)
        character = alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    return characters;
}

bool anyHolds(const QList<QByteArray>& blocks, const QStringList& paths, const QByteArray& needle)
{
    const auto blockHolds = [&](const QByteArray& block) { return block.contains(needle); };
    const auto fileHolds = [&](const QString& path) {
        return MultipartBoundary::fileHolds(path, needle);
    };
    return std::any_of(blocks.begin(), blocks.end(), blockHolds) ||
           std::any_of(paths.begin(), paths.end(), fileHolds);
}

} // namespace

QByteArray MultipartBoundary::choose(const QList<QByteArray>& blocks, const QStringList& paths)
{
    QByteArray boundary = fixed;
    while (anyHolds(blocks, paths, "--" + boundary))
        boundary += randomCharacters(extensionLength);
    return boundary;
}

bool MultipartBoundary::fileHolds(const QString& path, const QByteArray& needle)
{
    QFile file(path);
    if (needle.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const qint64 overlap = needle.size() - 1;
    QByteArray buffer(overlap + scanPiece, Qt::Uninitialized);
    qint64 kept = 0;
    for (;;) {
        const qint64 count = file.read(buffer.data() + kept, scanPiece);
        if (count <= 0)
            return false;
        const qint64 filled = kept + count;
        if (::memmem(buffer.constData(), std::size_t(filled), needle.constData(),
                     std::size_t(needle.size())))
            return true;
        // The end of this piece may hold the start of a match that the next piece completes.
        kept = std::min(overlap, filled);
        std::memmove(buffer.data(), buffer.constData() + filled - kept, std::size_t(kept));
    }
}
