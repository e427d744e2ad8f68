// Snapshot files: ordered writes, no half-written reads, deletion with the last handle.
#include "canvas/SnapshotStore.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>

namespace {

Picture smallPicture(std::uint8_t value)
{
    // Two by two pixels at 8 bits per component take 2 * 2 * 4 = 16 bytes, all set to value, so
    // the first byte identifies the picture.
    return Picture::fromPixels(2, 2, 8, std::vector<std::uint8_t>(16, value));
}

// Stores the first byte of the picture in the file.
bool byteWriter(const Picture& picture, const QString& path)
{
    QFile file(path);
    // Succeeds only when the file opens and exactly one byte lands in it.
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(picture.bits()), 1) == 1;
}

// A writer that holds every write until the test opens the gate, so the test decides what happens
// while a write is under way.
SnapshotStore::Writer gatedWriter(std::shared_future<void> gate)
{
    // Every writer copy holds the same shared future, so setting the one promise releases all the
    // held writes together.
    return [gate](const Picture& picture, const QString& path) {
        gate.wait();
        return byteWriter(picture, path);
    };
}

Picture byteReader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // A file of any length other than one byte gives a null Picture, so a missing or partial file
    // reads as no picture.
    return bytes.size() == 1 ? smallPicture(std::uint8_t(bytes[0])) : Picture();
}

QString folderOf(const testsupport::ScratchDir& dir)
{
    // Snapshots go into an UndoCache folder inside the scratch directory, and the tests list that
    // folder to count the files left behind.
    return QString::fromStdString((dir.path() / "UndoCache").string());
}

} // namespace

TEST(SnapshotStore, LoadWaitsForTheWriteAndNamesFilesByUuid)
{
    testsupport::ScratchDir dir;
    std::promise<void> gate;
    // The reader sets this flag when it runs before the file exists, which would mean load did not
    // wait for the write.
    std::atomic<bool> readBeforeWrite = false;
    const auto reader = [&](const QString& path) {
        readBeforeWrite = !QFile::exists(path);
        return byteReader(path);
    };
    SnapshotStore store(folderOf(dir), gatedWriter(gate.get_future().share()), reader);
    const SnapshotHandle snapshot = store.save(smallPicture(42));
    EXPECT_TRUE(snapshot->path().endsWith(".tiff"));
    EXPECT_EQ(QFileInfo(snapshot->path()).completeBaseName().size(), 36); // a UUID
    // The load runs on its own thread, so the test can see it still blocked while the gate is
    // closed.
    std::future<Picture> loading =
        std::async(std::launch::async, [&] { return store.load(snapshot); });
    // A zero timeout only polls, and timeout here means the load has not returned.
    EXPECT_EQ(loading.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "the write is held, so the load waits";
    gate.set_value();
    const Picture loaded = loading.get();
    EXPECT_FALSE(readBeforeWrite);
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded.bits()[0], 42);
}

TEST(SnapshotStore, WritesHappenInOrderOneAtATime)
{
    testsupport::ScratchDir dir;
    std::atomic<int> running = 0;
    std::atomic<int> maxRunning = 0;
    std::vector<int> order;
    std::mutex orderMutex;
    std::promise<void> gate;
    const SnapshotStore::Writer heldWriter = gatedWriter(gate.get_future().share());
    auto writer = [&](const Picture& p, const QString& path) {
        // Records the largest number of writers inside at once; serialized writes keep it at 1.
        maxRunning = std::max(maxRunning.load(), ++running);
        {
            // save returns while the write is still held at the gate, so the writer runs on
            // another thread, and the mutex guards the shared order vector.
            std::lock_guard lock(orderMutex);
            order.push_back(p.bits()[0]);
        }
        const bool ok = heldWriter(p, path);
        --running;
        return ok;
    };
    SnapshotStore store(folderOf(dir), writer, byteReader);
    std::vector<SnapshotHandle> handles;
    for (int i = 1; i <= 4; ++i)
        handles.push_back(store.save(smallPicture(std::uint8_t(i))));
    // Every write is queued before the first may end: writes running side by side would show.
    gate.set_value();
    // Blocks until every queued write has finished, so the order and count below cover all four
    // writes.
    store.waitForWrites();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(maxRunning.load(), 1);
    EXPECT_EQ(QDir(folderOf(dir)).entryList(QDir::Files).size(), 4); // no partial files left
}

TEST(SnapshotStore, FileGoesWithTheLastHandle)
{
    testsupport::ScratchDir dir;
    std::promise<void> gate;
    SnapshotStore store(folderOf(dir), gatedWriter(gate.get_future().share()), byteReader);
    SnapshotHandle snapshot = store.save(smallPicture(1));
    const QString path = snapshot->path();
    // A second handle to the same snapshot, as an undo step would hold, so the file must outlive
    // the first handle.
    SnapshotHandle undoStepCopy = snapshot;
    // The last handle of the second goes while its write is held: its file goes once written.
    SnapshotHandle dropped = store.save(smallPicture(2));
    const QString droppedPath = dropped->path();
    dropped.reset();
    snapshot.reset();
    gate.set_value();
    // After this wait the second file must be gone even though its handle went before it was
    // written.
    store.waitForWrites();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(droppedPath));
    undoStepCopy.reset();
    // Waiting again gives the removal that follows the last handle time to finish before the
    // check.
    store.waitForWrites();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SnapshotStore, FailedWriteLeavesNoFileAndLoadsNothing)
{
    testsupport::ScratchDir dir;
    // Starts true, so the check below fails unless the callback ran and reported failure.
    bool reported = true;
    SnapshotStore store(
        folderOf(dir), [](const Picture&, const QString&) { return false; }, byteReader);
    const SnapshotHandle snapshot = store.save(smallPicture(1), [&](bool ok) { reported = ok; });
    // A snapshot whose write failed loads as a null picture.
    EXPECT_TRUE(store.load(snapshot).isNull());
    EXPECT_FALSE(reported);
    EXPECT_TRUE(QDir(folderOf(dir)).entryList(QDir::Files).isEmpty());
}
