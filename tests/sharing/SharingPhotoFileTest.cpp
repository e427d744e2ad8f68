// The JPEG a panel sends: written off the main thread at the chosen size with the image
// properties, whole or not at all, under names of its own, and deleted with its owner.
#include "sharing/RequestTestSupport.h"

#include "kit/ServiceUtils.h"
#include "platform/foundation/Dispatch.h"
#include "platform/image/ImageSource.h"
#include "sharing/SharingPhotoFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// Builds a solid-colour RGBA picture of the given pixel size. These tests check sizes, names and
// files, not the colour.
Picture photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor(30, 140, 220));
    return Picture::fromQImage(image);
}

// The folder where every written photo is expected to land: the sharing photos subfolder of the
// caches directory that ServiceUtils reports.
QString sharingFolder()
{
    return QDir(ServiceUtils::applicationCashesDirrectory())
        .filePath(ServiceUtils::sharingPhotosFolderName);
}

// Every entry of the folder, hidden temporary files included.
QStringList folderEntries()
{
    // NoDotAndDotDot keeps "." and ".." out, so a folder with nothing left in it gives an empty
    // list, which the tests check with isEmpty.
    return QDir(sharingFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// What one completion reported. calls counts the calls, so a test can tell a write that reported
// once from one that never reported.
struct Result {
    int calls = 0;
    QString path;
    Error error;
};

// The lambda captures result by reference, so the Result must outlive any write that may still
// report into it.
SharingPhotoFile::Completion recordInto(Result& result)
{
    return [&result](const QString& path, const Error& error) {
        ++result.calls;
        result.path = path;
        result.error = error;
    };
}

// Lets every write started so far finish and report.
void settle()
{
    // The global queues are drained first so background writes end, and only then are events
    // processed, so anything they posted to the main thread is delivered. In the other order, a
    // completion posted after processEvents would be missed.
    Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
}

TEST(SharingPhotoFileTest, WritesTheChosenSizeWithThePropertiesAndDeletesItWithItsOwner)
{
    // Nested maps keyed by the image property dictionary names. Only the TIFF Artist value is read
    // back below.
    const QVariantMap properties{{"{TIFF}", QVariantMap{{"Artist", "Quorvel tests"}}},
                                 {"{Exif}", QVariantMap{{"UserComment", "shared"}}}};
    auto file = std::make_unique<SharingPhotoFile>();
    Result result;
    file->write(SharingImage(photo(400, 300), QSize(200, 150)), properties, recordInto(result));
    // write returns while the encode is still running, so isWriting is already true here and turns
    // false only once the completion has run.
    EXPECT_TRUE(file->isWriting());
    ASSERT_TRUE(waitUntil([&] { return result.calls == 1; }));
    EXPECT_FALSE(file->isWriting());
    // On failure, the test prints the reported error's description.
    ASSERT_FALSE(result.path.isEmpty()) << result.error.localizedDescription().toStdString();
    EXPECT_EQ(result.path, file->path());
    EXPECT_EQ(QFileInfo(result.path).absolutePath(), sharingFolder());

    // The file is read back from disk. It must be a JPEG at the chosen 200 x 150 rather than the
    // photo's 400 x 300, with the TIFF property kept.
    const ImageSource written(result.path);
    ASSERT_TRUE(written.isValid());
    EXPECT_EQ(written.typeIdentifier(), "public.jpeg");
    EXPECT_EQ(written.size(), QSize(200, 150));
    EXPECT_EQ(written.properties().value("{TIFF}").toMap().value("Artist"), "Quorvel tests");

    // Destroying the owner must delete the file it wrote.
    file.reset();
    EXPECT_FALSE(QFileInfo::exists(result.path));
}

TEST(SharingPhotoFileTest, AFailedWriteLeavesNothingAndSaysWhy)
{
    // Wider than a JPEG can be: the encoder refuses it after the name was taken.
    SharingPhotoFile file;
    Result result;
    // A picture 70000 pixels wide and 1 pixel high, with no target size, so it is written at its
    // own width.
    file.write(SharingImage(photo(70000, 1)), {}, recordInto(result));
    ASSERT_TRUE(waitUntil([&] { return result.calls == 1; }));
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_EQ(result.error.domain(), Error::osStatusDomain);
    EXPECT_EQ(result.error.code(), -36);
    EXPECT_FALSE(
        result.error.userInfo().value(Error::localizedDescriptionKey).toString().isEmpty());
    // The message lists whatever is left, so a partial file that survived the failure shows up by
    // name.
    EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(", ").toStdString();
}

TEST(SharingPhotoFileTest, ConcurrentWritesGetFilesOfTheirOwn)
{
    constexpr int writers = 6;
    std::vector<std::unique_ptr<SharingPhotoFile>> files;
    // Sized before any write starts so the references that recordInto captures are never moved by
    // the vector growing.
    std::vector<Result> results(writers);
    for (int i = 0; i < writers; ++i) {
        files.push_back(std::make_unique<SharingPhotoFile>());
        files.back()->write(SharingImage(photo(64, 48)), {}, recordInto(results[std::size_t(i)]));
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(results.begin(), results.end(),
                           [](const Result& r) { return r.calls == 1; });
    }));
    std::set<QString> paths;
    for (const Result& result : results) {
        // Each path must decode to the 64 x 48 picture, which shows that no writer overwrote
        // another's file with different content.
        EXPECT_TRUE(QImage(result.path).size() == QSize(64, 48)) << result.path.toStdString();
        paths.insert(result.path);
    }
    // One distinct path per writer: six writes, six names.
    EXPECT_EQ(paths.size(), std::size_t(writers));
    // Clearing the owners deletes each file, so the folder ends up empty.
    files.clear();
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST(SharingPhotoFileTest, AWriteNobodyWaitsForIsDeletedWhenItEnds)
{
    // The owner goes while its write runs.
    Result abandoned;
    auto gone = std::make_unique<SharingPhotoFile>();
    gone->write(SharingImage(photo(640, 480)), {}, recordInto(abandoned));
    // The owner is destroyed right after starting, likely while its write is still under way.
    gone.reset();

    // A second write replaces the first; remove() drops a running one.
    SharingPhotoFile rewritten;
    Result first;
    Result second;
    rewritten.write(SharingImage(photo(640, 480)), {}, recordInto(first));
    // A second write on the same object before the first has ended. Only this one is to report.
    rewritten.write(SharingImage(photo(32, 32)), {}, recordInto(second));
    SharingPhotoFile removed;
    Result dropped;
    removed.write(SharingImage(photo(640, 480)), {}, recordInto(dropped));
    removed.remove();

    // Lets all four writes end, including those whose owners let them go.
    settle();
    EXPECT_EQ(abandoned.calls + first.calls + dropped.calls, 0)
        << "nobody is told of a write they let go";
    ASSERT_EQ(second.calls, 1);
    // Exactly one file is left, the awaited one, so the files of the abandoned, replaced and
    // removed writes were all deleted when those writes ended.
    EXPECT_EQ(folderEntries(), QStringList{QFileInfo(second.path).fileName()})
        << "only the awaited file stays";
    // takePath hands over the path and leaves path() empty afterwards.
    EXPECT_EQ(rewritten.takePath(), second.path);
    EXPECT_TRUE(rewritten.path().isEmpty());
}

} // namespace
