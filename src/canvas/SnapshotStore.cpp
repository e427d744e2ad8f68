// Snapshot files of the canvas: ordered writes through a temporary name, deletion with the last
// handle. The folder is made on the first write.
#include "canvas/SnapshotStore.h"

#include "platform/foundation/FileManagerDirectoryLocations.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/foundation/StringPhotoFiltersAdditonal.h"

#include <QDir>
#include <QFile>

namespace {

// Suffix of a snapshot while it is being written.
const QString kPartialSuffix = QStringLiteral(".part");

} // namespace

Snapshot::Snapshot(QString path, std::shared_ptr<SerialQueue> writer,
                   std::shared_future<bool> written)
    : path_(std::move(path)), writer_(std::move(writer)), written_(std::move(written))
{
}

bool Snapshot::waitUntilWritten() const
{
    return !written_.valid() || written_.get();
}

Snapshot::~Snapshot()
{
    // Queued behind the write, so the file is complete (or absent) when it is removed.
    writer_->async([path = path_] { QFile::remove(path); });
}

SnapshotStore::SnapshotStore(QString folder, Writer writer, Reader reader)
    : folder_(std::move(folder)), writer_(std::move(writer)), reader_(std::move(reader)),
      queue_(std::make_shared<SerialQueue>(QStringLiteral("undoSnapshotWriter")))
{
}

SnapshotStore::~SnapshotStore()
{
    waitForWrites();
}

QString SnapshotStore::defaultFolder()
{
    const QString support = FileManagerDirectoryLocations::applicationSupportDirectory();
    return support.isEmpty() ? QString() : QDir(support).filePath(QStringLiteral("UndoCache"));
}

QString SnapshotStore::newPath() const
{
    return QDir(folder_).filePath(StringPhotoFiltersAdditonal::stringWithUUID() +
                                  QStringLiteral(".tiff"));
}

SnapshotHandle SnapshotStore::save(const Picture& picture, std::function<void(bool ok)> written)
{
    auto done = std::make_shared<std::promise<bool>>();
    auto snapshot = std::make_shared<Snapshot>(newPath(), queue_, done->get_future().share());
    queue_->async([folder = folder_, path = snapshot->path(), picture, writer = writer_, done,
                   written = std::move(written)] {
        const QString partial = path + kPartialSuffix;
        // Without a folder (no support folder could be made) nothing is written.
        bool ok = !folder.isEmpty() && QDir().mkpath(folder) && writer(picture, partial);
        ok = ok && QFile::rename(partial, path);
        if (!ok)
            QFile::remove(partial);
        if (written)
            written(ok);
        done->set_value(ok);
    });
    return snapshot;
}

Picture SnapshotStore::load(const SnapshotHandle& snapshot) const
{
    if (!snapshot)
        return {};
    if (!snapshot->waitUntilWritten())
        return {};
    if (!QFile::exists(snapshot->path()))
        return {};
    return reader_(snapshot->path());
}

void SnapshotStore::waitForWrites() const
{
    queue_->sync([] {});
}
