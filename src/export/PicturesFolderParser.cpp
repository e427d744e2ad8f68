// PicturesFolderParser: folders and files are read with QDir, sorted by name as a person reads
// them (numbers in order, whatever the locale); types are judged by name alone, so listing never
// opens a file.
#include "export/PicturesFolderParser.h"

#include "export/MediaLibraryController.h"
#include "platform/foundation/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>

namespace {

// The run of digits starting at index (moved past it), without its leading zeros.
QStringView digitRun(const QString& text, qsizetype& index)
{
    const qsizetype start = index;
    while (index < text.size() && text[index].isDigit())
        ++index;
    QStringView run = QStringView(text).mid(start, index - start);
    while (run.size() > 1 && run.front() == QLatin1Char('0'))
        run = run.mid(1);
    return run;
}

// Names compared as people read them: runs of digits by their value ("IMG_2" before "IMG_10"),
// everything else without regard to case.
bool naturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const QStringView numberA = digitRun(a, i);
            const QStringView numberB = digitRun(b, j);
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size();
            if (numberA != numberB)
                return numberA < numberB;
            continue;
        }
        const int order =
            QStringView(a).mid(i, 1).compare(QStringView(b).mid(j, 1), Qt::CaseInsensitive);
        if (order != 0)
            return order < 0;
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

QFileInfoList sortedEntries(const QString& folder, QDir::Filters filters)
{
    QFileInfoList entries = QDir(folder).entryInfoList(filters | QDir::NoDotAndDotDot);
    std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return naturalLess(a.fileName(), b.fileName());
    });
    return entries;
}

} // namespace

PicturesFolderParser::PicturesFolderParser(QString rootFolder) : rootFolder_(std::move(rootFolder))
{
}

QString PicturesFolderParser::mediaType() const
{
    return MediaLibraryController::kMediaTypeImage;
}

bool PicturesFolderParser::isPictureFileName(const QString& fileName)
{
    static const QMimeDatabase types;
    const QString type = types.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
    // Drawings in SVG are pictures to the desktop, but not photos to edit.
    return type.startsWith(QLatin1String("image/")) && type != QLatin1String("image/svg+xml");
}

MediaNode PicturesFolderParser::rootNode() const
{
    MediaNode root;
    root.path = rootFolder_.isEmpty() ? Folders::pictures() : rootFolder_;
    root.name = QFileInfo(root.path).fileName();
    root.missing = !QFileInfo(root.path).isDir();
    int folders = 0;
    if (!root.missing)
        addSubnodes(root, 1, folders);
    return root;
}

void PicturesFolderParser::addSubnodes(MediaNode& node, int depth, int& folders) const
{
    if (depth > kMaximumDepth)
        return;
    for (const QFileInfo& entry : sortedEntries(node.path, QDir::Dirs)) {
        if (++folders > kMaximumFolders)
            return;
        MediaNode subnode{entry.fileName(), entry.filePath(), false, {}};
        addSubnodes(subnode, depth + 1, folders);
        node.subnodes.push_back(std::move(subnode));
    }
}

std::vector<MediaObject> PicturesFolderParser::objectsInNode(const MediaNode& node) const
{
    std::vector<MediaObject> objects;
    for (const QFileInfo& entry : sortedEntries(node.path, QDir::Files)) {
        if (isPictureFileName(entry.fileName()))
            objects.push_back({entry.fileName(), entry.filePath()});
    }
    return objects;
}
