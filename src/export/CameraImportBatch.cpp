// CameraImportBatch: each name is taken before its download starts (ImportDestination), so an
// import never replaces a file, however many run at once.
#include "export/CameraImportBatch.h"

#include "export/ImportDestination.h"
#include "platform/devices/GPhotoCamera.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <numeric>

namespace {

// The camera library's answer when it does not know a file's type.
bool isUnknownType(const QString& mimeType)
{
    // Any of these makes mimeTypeOf ignore the camera's type and look at the downloaded file
    // instead.
    return mimeType.isEmpty() || mimeType == QLatin1String("application/octet-stream") ||
           mimeType == QLatin1String("unknown/unknown");
}

// The camera's name for a file as a plain name in the destination folder: no folders, no leading
// dots (a hidden file or a way out of the folder), never empty.
QString safeFileName(const QString& cameraName)
{
    // Only the part after the last slash is kept, so "DCIM/100/IMG_0001.JPG" gives "IMG_0001.JPG".
    // Leading dots are then dropped, which turns ".." into an empty name and so the fallback.
    QString name = cameraName.section(QLatin1Char('/'), -1);
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Imported") : name;
}

std::uint64_t totalBytes(const std::vector<CameraFileEntry>& entries)
{
    // The sum is taken in 64 bits. It is zero when no sizes are known, and run then counts files
    // instead of bytes.
    return std::accumulate(
        entries.begin(), entries.end(), std::uint64_t(0),
        [](std::uint64_t sum, const CameraFileEntry& entry) { return sum + entry.size; });
}

} // namespace

QString CameraImportBatch::mimeTypeOf(const CameraFileEntry& entry, const QString& downloadedPath)
{
    if (!isUnknownType(entry.mimeType))
        return entry.mimeType;
    return QMimeDatabase().mimeTypeForFile(downloadedPath).name();
}

CameraImportBatch::Result CameraImportBatch::run(GPhotoCamera& camera,
                                                 const std::vector<CameraFileEntry>& entries,
                                                 const QString& folder, const Progress& progress,
                                                 const FileDone& fileDone)
{
    Result result;
    const std::uint64_t total = totalBytes(entries);
    std::uint64_t doneBytes = 0;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const CameraFileEntry& entry = entries[index];
        const auto bytes = [&](std::uint64_t written) {
            // written is capped at the entry's size so a file never passes its share. For example,
            // with 300 bytes in all, 100 done and a 200-byte entry, 250 written still gives 300 /
            // 300 = 1.
            if (progress && total > 0)
                progress(double(doneBytes + std::min(written, entry.size)) / double(total));
        };
        ImportedFile file;
        // On failure the files already done are returned with importOne's error.
        if (!importOne(camera, entry, folder, bytes, file, result.error)) {
            result.cancelled = camera.isCancelled();
            return result;
        }
        doneBytes += entry.size;
        result.files.push_back(file);
        if (fileDone)
            fileDone(file);
        // With no sizes known, four files give 0.25, 0.5, 0.75 and 1.
        if (progress)
            progress(total > 0 ? double(doneBytes) / double(total)
                               : double(index + 1) / double(entries.size()));
    }
    return result;
}

bool CameraImportBatch::importOne(GPhotoCamera& camera, const CameraFileEntry& entry,
                                  const QString& folder,
                                  const std::function<void(std::uint64_t)>& bytes,
                                  ImportedFile& file, QString& error)
{
    const QFileInfo name(safeFileName(entry.name));
    // The name is reserved before anything downloads: "IMG_0001.JPG" goes in as base "IMG_0001"
    // and suffix "JPG". An empty path means the reservation failed and set the error.
    const QString path =
        ImportDestination::reserve(folder, name.completeBaseName(), name.suffix(), &error);
    if (path.isEmpty())
        return false;
    QFile destination(path);
    QString failure;
    // The && chain downloads only into an opened file and flushes only after a complete download.
    const bool downloaded = destination.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                            camera.download(entry, destination, bytes, &failure) &&
                            destination.flush();
    destination.close();
    if (!downloaded) {
        // The partial file is removed. The camera's reason is preferred over the file's, and the
        // camera's name for the file is put in front of it.
        QFile::remove(path);
        error = failure.isEmpty() ? destination.errorString() : failure;
        error = QStringLiteral("%1: %2").arg(entry.name, error);
        return false;
    }
    // The type is read after close, so a content check sees the whole file.
    file = {path, mimeTypeOf(entry, path)};
    return true;
}
