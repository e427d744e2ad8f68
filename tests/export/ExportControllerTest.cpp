// Export to photo managers and editors: the JPEG in "ImportPhotos" under the first free name with
// the properties as handed in, the application started with the file through its desktop entry
// (fake entries in a private applications folder record their arguments), and the failures.
#include "export/ExportController.h"
#include "support/FakeApplications.h"

#include "kit/ServiceUtils.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/image/ImageSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Fills every pixel with one colour; the tests check only the picture's dimensions and the
// properties written beside it, so the content does not matter.
Picture photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor(90, 160, 40));
    return Picture::fromQImage(image);
}

// Holds the two arguments the export completion was called with, so they can be checked after the
// wait returns.
struct Outcome {
    bool exported = false;
    QString message;
};

// Runs an export and waits for its answer.
std::optional<Outcome> runExport(const std::function<void(ExportController::Completion)>& start)
{
    // The completion writes into this local through a reference capture, so it must run within the
    // wait below; a result of nullopt means no answer came within 30 seconds, and the callers turn
    // that into a failed assertion.
    std::optional<Outcome> outcome;
    start([&](bool exported, const QString& message) { outcome = Outcome{exported, message}; });
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 30000))
        return std::nullopt;
    return outcome;
}

// Lists plain and hidden files but no subfolders; the failure test counts these to tell whether a
// JPEG was left in the export folder.
QStringList exportFolderFiles()
{
    return QDir(ExportController::exportPath()).entryList(QDir::Files | QDir::Hidden);
}

class ExportControllerTest : public ::testing::Test {
protected:
    // Removes the whole application caches directory before each test, so each test starts from an
    // empty cache; the first photo-manager case, "no folder yet", relies on that starting state.
    void SetUp() override { QDir(ServiceUtils::applicationCashesDirrectory()).removeRecursively(); }

    // filesGivenTo gives no value until the application with that desktop id has been started,
    // which is why the tests poll it with qWaitFor instead of reading it once.
    testsupport::FakeApplications applications;
};

TEST_F(ExportControllerTest, PhotoManagersGetTheNextFreeJpegWithThePropertiesAsHandedIn)
{
    // The iPhoto export is expected to reach the Shotwell entry and the Aperture export the
    // digiKam entry, as each case's desktopId shows.
    applications.install("org.gnome.Shotwell.desktop");
    applications.install("org.kde.digikam.desktop");
    // Keys are metadata groups and each maps to its own field dictionary; the check below reads
    // back only these fields, so other fields written into the file do not affect the result.
    const QVariantMap properties{{"{TIFF}", QVariantMap{{"Artist", "Export test"}}},
                                 {"{Exif}", QVariantMap{{"UserComment", "to a photo manager"}}}};
    const ExportController exporter(photo(120, 80), properties);

    struct Case {
        const char* name;
        std::function<void(ExportController::Completion)> start;
        QString desktopId;
        QString fileName;
    };
    // The cases run in order and share one export folder: the first writes the bare name, then the
    // second takes "2" by hand, so "3" is the first free name left, e.g. bare taken, 2 taken, 3
    // free.
    const std::vector<Case> cases{
        {"iPhoto, no folder yet", [&](auto done) { exporter.exportToIPhoto(done); },
         "org.gnome.Shotwell.desktop", "QuorvelExportedImage.jpg"},
        {"Aperture, bare name and 2 taken",
         [&](auto done) {
             // An empty file under the suffix-2 name is enough to occupy it, so the free-name
             // search has to step past both the bare name and 2.
             QFile(QDir(ExportController::exportPath()).filePath("QuorvelExportedImage 2.jpg"))
                 .open(QIODevice::WriteOnly);
             exporter.exportToAperture(done);
         },
         "org.kde.digikam.desktop", "QuorvelExportedImage 3.jpg"},
    };
    for (const Case& c : cases) {
        const auto outcome = runExport(c.start);
        ASSERT_TRUE(outcome.has_value()) << c.name;
        EXPECT_TRUE(outcome->exported) << c.name << ": " << outcome->message.toStdString();
        // The fake application's record may appear only after the completion has run, so it is
        // polled separately with its own 30-second limit.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return applications.filesGivenTo(c.desktopId).has_value(); }, 30000));
        const QStringList files = *applications.filesGivenTo(c.desktopId);
        // Exactly one argument is expected: the full path of the new JPEG inside the export
        // folder.
        ASSERT_EQ(files.size(), 1) << c.name;
        EXPECT_EQ(files.first(), QDir(ExportController::exportPath()).filePath(c.fileName))
            << c.name;
        // The JPEG is read back from the path the application received, and its 120x80 size shows
        // it was written without scaling.
        const ImageSource written(files.first());
        EXPECT_EQ(written.size(), QSize(120, 80)) << c.name;
        // Each handed-in field is compared group by group, so a field that went missing or changed
        // value shows up with its case and key.
        for (const QString& group : properties.keys()) {
            const QVariantMap given = properties.value(group).toMap();
            const QVariantMap read = written.properties().value(group).toMap();
            for (auto entry = given.begin(); entry != given.end(); ++entry)
                EXPECT_EQ(read.value(entry.key()), entry.value())
                    << c.name << " " << entry.key().toStdString();
        }
    }
}

TEST_F(ExportControllerTest, FailuresAreReportedAndLeaveNoPartialFile)
{
    // leavesFile means each of the case's two exports keeps its JPEG, so two files remain; saysWhy
    // means the completion's message is non-empty. Starting the application fails only after the
    // JPEG is written; a width of 70000 is beyond what a JPEG can hold; an empty Picture writes
    // nothing and gives no message.
    struct Case {
        const char* name;
        Picture picture;
        bool leavesFile;
        bool saysWhy;
    };
    // No photo manager is installed here.
    const std::vector<Case> cases{
        {"the application cannot be started", photo(20, 20), true, true},
        {"the JPEG cannot be written", photo(70000, 1), false, true},
        {"there is no picture", Picture(), false, false},
    };
    // Removing the export folder first makes the count at the end cover only this case's two
    // exports.
    for (const Case& c : cases) {
        QDir(ExportController::exportPath()).removeRecursively();
        for (const bool aperture : {false, true}) {
            // An empty property map, so each failure depends only on the picture and on no
            // application being installed.
            const ExportController exporter(c.picture, {});
            const auto outcome = runExport([&](auto done) {
                // Both entry points run for every case, first iPhoto and then Aperture.
                aperture ? exporter.exportToAperture(done) : exporter.exportToIPhoto(done);
            });
            ASSERT_TRUE(outcome.has_value()) << c.name;
            EXPECT_FALSE(outcome->exported) << c.name << (aperture ? " (Aperture)" : " (iPhoto)");
            EXPECT_EQ(!outcome->message.isEmpty(), c.saysWhy)
                << c.name << ": " << outcome->message.toStdString();
        }
        // When files are left, the second export could not reuse the first one's name and took the
        // next free one, so the count is 2, not 1.
        EXPECT_EQ(exportFolderFiles().size(), c.leavesFile ? 2 : 0)
            << c.name << ": " << exportFolderFiles().join(", ").toStdString();
    }
    // removeExportFolder deletes the folder itself, not just its contents, as the check below
    // shows.
    ExportController::removeExportFolder();
    EXPECT_FALSE(QFileInfo::exists(ExportController::exportPath()));
}

TEST_F(ExportControllerTest, EditorsAndTheNewestInstalledLightroom)
{
    // With no fake entries installed, no editor is found, no Lightroom identifier is returned, and
    // exportFile returns false at once.
    EXPECT_FALSE(ExportController::isApplicationInstalled(ExportController::kPhotoshopIdentifier));
    EXPECT_TRUE(ExportController::installedLightroomIdentifier().isEmpty())
        << "none installed: nothing to open";
    EXPECT_FALSE(
        ExportController::exportFile("/tmp/photo.jpg", ExportController::kPhotoshopIdentifier));

    applications.install("rawtherapee.desktop"); // Lightroom 3's role
    // With only the entry mapped to Lightroom 3 installed, that identifier is reported.
    EXPECT_EQ(ExportController::installedLightroomIdentifier(), "com.adobe.Lightroom3");
    applications.install("darktable.desktop"); // Lightroom 5's role
    // With both installed, the higher Lightroom version is preferred.
    EXPECT_EQ(ExportController::installedLightroomIdentifier(), "com.adobe.Lightroom5")
        << "5 beats 3";

    applications.install("gimp.desktop");
    EXPECT_TRUE(ExportController::isApplicationInstalled(ExportController::kPhotoshopIdentifier));
    // The path contains a space and must reach the application as a single, unsplit argument, as
    // the comparison below checks.
    EXPECT_TRUE(
        ExportController::exportFile("/tmp/photo one.jpg", ExportController::kPhotoshopIdentifier));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return applications.filesGivenTo("gimp.desktop").has_value(); }, 30000));
    EXPECT_EQ(*applications.filesGivenTo("gimp.desktop"), QStringList{"/tmp/photo one.jpg"});
}

} // namespace
