#pragma once
// Undo snapshots of the canvas's baked pictures: one TIFF file per picture, named by a fresh UUID,
// so an undo step holds a file and not a whole picture in memory.
//
// One writer thread writes the files one at a time, in the order they were asked for. A file is
// written under a temporary name and renamed when complete, and loading a snapshot first waits
// for its write, so an undo never reads a half-written file. A snapshot file lives as long as
// someone holds its handle (the canvas for its current picture, the undo steps that refer to it):
// when the undo manager drops a step that falls off its levels, the file is deleted.
#include "platform/image/Picture.h"

#include <QString>

#include <functional>
#include <future>
#include <memory>

class SerialQueue;

// One snapshot file; the file is deleted (after its write) when the last handle goes. Made by
// SnapshotStore::save.
class Snapshot {
public:
    // The file at path, written on writer; `written` becomes true once it is complete.
    Snapshot(QString path, std::shared_ptr<SerialQueue> writer, std::shared_future<bool> written);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    const QString& path() const { return path_; }
    // Waits for the file's write; false when it failed.
    bool waitUntilWritten() const;

private:
    QString path_;
    std::shared_ptr<SerialQueue> writer_;
    std::shared_future<bool> written_;
};

using SnapshotHandle = std::shared_ptr<Snapshot>;

class SnapshotStore {
public:
    // Writes a picture to a file (a single-image TIFF); true on success.
    using Writer = std::function<bool(const Picture&, const QString& path)>;
    // Reads a picture back; a null picture when the file cannot be read.
    using Reader = std::function<Picture(const QString& path)>;

    SnapshotStore(QString folder, Writer writer, Reader reader);
    ~SnapshotStore();
    SnapshotStore(const SnapshotStore&) = delete;
    SnapshotStore& operator=(const SnapshotStore&) = delete;

    // "UndoCache" under the program's application-support folder; empty when there is none.
    static QString defaultFolder();

    const QString& folder() const { return folder_; }

    // Queues the picture's write to a fresh file of the folder and answers its handle at once.
    // `written` runs on the writer thread once the file is complete (or failed to write).
    SnapshotHandle save(const Picture& picture, std::function<void(bool ok)> written = {});
    // Waits for the snapshot's write, then reads it; a null picture when it cannot be read.
    Picture load(const SnapshotHandle& snapshot) const;
    // Waits until every write and deletion queued so far is done.
    void waitForWrites() const;

private:
    QString newPath() const;

    QString folder_;
    Writer writer_;
    Reader reader_;
    std::shared_ptr<SerialQueue> queue_;
};
