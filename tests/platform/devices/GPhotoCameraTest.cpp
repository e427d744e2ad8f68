// The camera library's "Directory Browse" camera over a memory card in a scratch folder: listing
// every folder with the library's types, downloading byte for byte, cancelling, and the errors of
// a camera that is not there.
#include "platform/devices/GPhotoCamera.h"
#include "support/DeviceTestSetup.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // If the file fails to open, readAll returns an empty array and the comparison fails.
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(GPhotoCamera, ListsEveryFolderWithTheLibrarysTypes)
{
    devicetest::MemoryCard card;
    card.addPhoto("IMG_0001.JPG");
    card.addFile("SND_0001.WAV", "RIFF");
    // A second folder holding a copy brings the card to three files in two folders.
    QDir(card.root()).mkpath("DCIM/101TEST");
    QFile::copy(card.filePath("IMG_0001.JPG"), card.root() + "/DCIM/101TEST/IMG_0100.JPG");

    GPhotoCamera camera(card.device());
    std::vector<CameraFileEntry> files;
    QString error;
    ASSERT_TRUE(camera.listFiles(files, &error)) << error.toStdString();
    ASSERT_EQ(files.size(), 3u);
    const auto find = [&](const QString& path) {
        return std::find_if(files.begin(), files.end(),
                            [&](const CameraFileEntry& e) { return e.path() == path; });
    };
    const auto photo = find("/DCIM/100TEST/IMG_0001.JPG");
    ASSERT_NE(photo, files.end());
    EXPECT_EQ(photo->mimeType, "image/jpeg");
    // The listed size must match the file on disk.
    EXPECT_EQ(photo->size,
              static_cast<std::uint64_t>(QFileInfo(card.filePath("IMG_0001.JPG")).size()));
    ASSERT_NE(find("/DCIM/100TEST/SND_0001.WAV"), files.end());
    EXPECT_EQ(find("/DCIM/100TEST/SND_0001.WAV")->mimeType, "audio/wav");
    EXPECT_NE(find("/DCIM/101TEST/IMG_0100.JPG"), files.end());
}

TEST(GPhotoCamera, DownloadsByteForByteAndCancelsAtTheNextChunk)
{
    devicetest::MemoryCard card;
    card.addPhoto("IMG_0001.JPG", 320, 240);
    // 300 KiB spans several chunks, so a cancel during the first chunk leaves a partial file.
    QByteArray film(300 * 1024, 'x'); // several chunks
    card.addFile("MVI_0002.MOV", film);

    GPhotoCamera camera(card.device());
    QString error;
    QBuffer photo;
    photo.open(QIODevice::WriteOnly);
    std::uint64_t reported = 0;
    ASSERT_TRUE(camera.download(
        {"/DCIM/100TEST", "IMG_0001.JPG", {}, 0}, photo,
        [&](std::uint64_t written) { reported = written; }, &error))
        << error.toStdString();
    EXPECT_EQ(photo.data(), contents(card.filePath("IMG_0001.JPG")));
    EXPECT_EQ(reported, static_cast<std::uint64_t>(photo.data().size()));

    // Cancelled after the first chunk: the download stops there, and so does the next call.
    QBuffer partial;
    partial.open(QIODevice::WriteOnly);
    EXPECT_FALSE(camera.download(
        {"/DCIM/100TEST", "MVI_0002.MOV", {}, 0}, partial, [&](std::uint64_t) { camera.cancel(); },
        &error));
    EXPECT_EQ(error, "Cancelled.");
    EXPECT_GT(partial.data().size(), 0);
    EXPECT_LT(partial.data().size(), film.size());
    QBuffer later;
    later.open(QIODevice::WriteOnly);
    // The cancel stays in force across calls, so this download fails before writing anything.
    EXPECT_FALSE(camera.download({"/DCIM/100TEST", "IMG_0001.JPG", {}, 0}, later, {}, &error));
    EXPECT_TRUE(later.data().isEmpty());

    // resetCancel clears the flag, and the same buffer then takes a full download.
    camera.resetCancel();
    EXPECT_TRUE(camera.download({"/DCIM/100TEST", "IMG_0001.JPG", {}, 0}, later, {}, &error));
}

TEST(GPhotoCamera, AMissingCameraOrFileGivesAMessage)
{
    devicetest::MemoryCard card;
    QString error;
    // The model name is unknown but the port is the card's, so opening fails on the model alone.
    GPhotoCamera unknown({"No Such Camera 3000", card.device().port});
    EXPECT_FALSE(unknown.open(&error));
    EXPECT_FALSE(error.isEmpty());

    GPhotoCamera camera(card.device());
    ASSERT_TRUE(camera.open(&error)) << error.toStdString();
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    error.clear();
    // A file missing from an existing folder fails with a message.
    EXPECT_FALSE(camera.download({"/DCIM/100TEST", "GONE.JPG", {}, 0}, sink, {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(GPhotoCamera, AutodetectAnswersWithoutACamera)
{
    QString error;
    const auto cameras = GPhotoCamera::autodetect(&error);
    // Nothing is plugged in on a build machine; the call itself must work.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // An empty list is acceptable, but any camera reported must name its port.
    for (const CameraDeviceInfo& camera : cameras)
        EXPECT_FALSE(camera.port.isEmpty());
}

} // namespace
