// The import window with real libraries: the camera library's "Directory Browse" camera on a
// memory card made in a scratch folder, and the scanner library's "test" scanners. Each test has
// its own home folder, so downloads land in its own Documents folder.
#include "export/CameraImportBatch.h"
#include "export/ImportCameraView.h"
#include "export/ImportScannerView.h"
#include "export/QKImportWindowController.h"
#include "kit/TLButton.h"
#include "platform/devices/GPhotoCamera.h"
#include "platform/devices/SaneScanner.h"
#include "platform/foundation/Folders.h"
#include "platform/ui/ModalWindowLoop.h"
#include "support/DeviceTestSetup.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One generous deadline for every wait on the devices.
constexpr int kDeadlineMs = 20000;

// If the file cannot be opened, readAll gives an empty array, so the comparisons then see empty
// contents.
QByteArray contents(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Records the URLs handed over for opening, in order, and the modal flag of each release request.
struct Owner : TLWindowControllerDelegate {
    QList<QUrl> opened;
    std::vector<bool> releases;
    void openImageWithUrl(const QUrl& url, QObject*) override { opened.append(url); }
    void tlWindowControllerWantsRelease(QObject*, bool modal) override
    {
        releases.push_back(modal);
    }
};

class ImportWindow : public ::testing::Test {
protected:
    // HOME points to the test's scratch folder, so Folders::documents resolves inside it; the
    // Documents folder is created up front because imports are written there.
    void SetUp() override
    {
        devicetest::useTestScanners();
        previousHome_ = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(home_.path().string()));
        QDir().mkpath(documents());
    }
    // Restores the HOME value saved in SetUp, so later tests see the usual home folder.
    void TearDown() override { qputenv("HOME", previousHome_); }

    static QString documents() { return Folders::documents(); }

    // The window with the memory card as its one camera, once both libraries have answered.
    void open(QKImportWindowController& import, const std::vector<CameraDeviceInfo>& cameras)
    {
        import.setDeviceFinders([cameras](QString*) { return cameras;
    }, &SaneScanner::devices);
    import.setDelegate(&owner);
    import.window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !import.deviceBrowser()->isSearching(); },
                                kDeadlineMs));
} const ImportDevice& device(QKImportWindowController& import, int type, int index = 0)
{
    // index counts only devices of the requested type, in browser order; if none matches, a
    // failure is recorded and a static empty device is returned so the caller still gets a valid
    // reference.
    for (const ImportDevice& found : import.deviceBrowser()->devices())
        if (found.type == type && index-- == 0)
            return found;
    ADD_FAILURE() << "no device of type " << type;
    static const ImportDevice none;
    return none;
}
// Chooses the camera and waits for its files.
void chooseCamera(QKImportWindowController& import)
{
    import.deviceBrowserSelectionDidChange(device(import, ImportDevice::kCamera));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !import.cameraView()->isBusy(); }, kDeadlineMs));
}
// Clearing the selection first ensures only the named row is imported; the name must match exactly
// one row, and the wait lasts until the camera view is no longer busy.
void importRow(QKImportWindowController& import, const QString& name)
{
    QListWidget* list = import.cameraView()->fileList();
    list->clearSelection();
    const auto items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    items.front()->setSelected(true);
    import.cameraView()->importButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !import.cameraView()->isBusy(); }, kDeadlineMs));
}

// Receives the URLs each window opens and its release requests during one test.
Owner owner;
// The scratch memory card that the "Directory Browse" camera reads its files from.
devicetest::MemoryCard card;

private:
// Lives as long as the fixture, so HOME stays valid for the whole test.
testsupport::ScratchDir home_;
QByteArray previousHome_;
}; // namespace

TEST_F(ImportWindow, ACameraPhotoOpensUnderAFreeNameAndOtherFilesGetTheAlert)
{
    const QString photo = card.addPhoto("IMG_0001.JPG");
    // The contents are not an image, so importing it should end in the alert rather than an open.
    card.addFile("SND_0002.WAV", "RIFF....WAVE");
    QFile::copy(photo, documents() + "/IMG_0001.JPG"); // a photo of that name is already there
    // The original's bytes are saved to prove later that the import did not overwrite it.
    const QByteArray existing = contents(documents() + "/IMG_0001.JPG");

    QKImportWindowController import;
    open(import, {card.device()});
    EXPECT_EQ(import.deviceBrowser()->devices().front().type, ImportDevice::kCamera)
        << "cameras first";
    chooseCamera(import);
    EXPECT_EQ(import.tabView()->currentIndex(), QKImportWindowController::kCameraTab);
    // Two files: the photo and the sound file.
    EXPECT_EQ(import.cameraView()->files().size(), 2u);
    EXPECT_EQ(import.cameraView()->importAllButton()->title(), "Import All");

    importRow(import, "IMG_0001.JPG");
    // The bare name is taken, so the copy gets a space and the number 2 before the extension.
    const QString freeName = documents() + "/IMG_0001 2.JPG";
    ASSERT_EQ(owner.opened, QList<QUrl>{QUrl::fromLocalFile(freeName)});
    EXPECT_EQ(contents(freeName), contents(photo));
    EXPECT_EQ(contents(documents() + "/IMG_0001.JPG"), existing)
        << "the file already there is untouched";

    importRow(import, "SND_0002.WAV");
    // A file type that cannot be opened brings up a single-button alert, while the copy stays in
    // Documents.
    ASSERT_NE(import.alert(), nullptr);
    EXPECT_EQ(import.alert()->text(), "Quorvel can't open files of this type.");
    EXPECT_EQ(import.alert()->buttons().size(), 1);
    EXPECT_EQ(owner.opened.size(), 1) << "nothing more opened";
    EXPECT_TRUE(QFile::exists(documents() + "/SND_0002.WAV")) << "the file stays imported";
    import.alert()->close();

    // Import All: every file lands in Documents, only the last photo opens.
    card.addPhoto("IMG_0003.JPG");
    import.cameraView()->refresh();
    // refresh reads the card again; the wait lasts until the third file is listed.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return import.cameraView()->files().size() == 3; }, kDeadlineMs));
    import.cameraView()->importAllButton()->click();
    // Import All is over when a second URL has been opened, since only the batch's last photo
    // opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.opened.size() == 2; }, kDeadlineMs));
    EXPECT_EQ(owner.opened.back(), QUrl::fromLocalFile(documents() + "/IMG_0003.JPG"));
    // IMG_0001 already has its bare name and 2, so it becomes 3; SND_0002 has its bare name, so it
    // becomes 2; IMG_0003 is new and keeps its name.
    EXPECT_TRUE(QFile::exists(documents() + "/IMG_0001 3.JPG"));
    EXPECT_TRUE(QFile::exists(documents() + "/SND_0002 2.WAV"));
    // The status line reports the number of files imported, here 3.
    EXPECT_TRUE(import.statusLine()->text().contains("3"))
        << import.statusLine()->text().toStdString();
}

TEST_F(ImportWindow, AScanOpensAsAPngOfTheScannersSizeAndClearsTheCamera)
{
    card.addPhoto("IMG_0001.JPG");
    QKImportWindowController import;
    open(import, {card.device()});
    chooseCamera(import);
    ASSERT_TRUE(import.cameraView()->cameraDevice().has_value());

    import.deviceBrowserSelectionDidChange(device(import, ImportDevice::kScanner));
    // Choosing the scanner switches tabs and drops the camera, including its file list.
    EXPECT_EQ(import.tabView()->currentIndex(), QKImportWindowController::kScannerTab);
    EXPECT_FALSE(import.cameraView()->cameraDevice().has_value())
        << "the camera view lost its camera";
    EXPECT_TRUE(import.cameraView()->files().empty());
    // "test:0" is the first of the scanner library's test scanners.
    EXPECT_EQ(import.scannerView()->scannerDevice()->name, "test:0");

    import.scannerView()->scanButton()->click();
    // The status line is printed if the scan never opens, since that is where device errors
    // appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.opened.empty(); }, kDeadlineMs))
        << import.statusLine()->text().toStdString();
    // The scan is saved as a PNG named Scan.png in Documents, with the size the test scanner
    // produces.
    EXPECT_EQ(owner.opened.front(), QUrl::fromLocalFile(documents() + "/Scan.png"));
    QImageReader scan(documents() + "/Scan.png");
    EXPECT_EQ(scan.format(), "png");
    EXPECT_EQ(scan.size(), QSize(devicetest::kScanWidth, devicetest::kScanHeight));

    // Choosing the camera again clears the scanner.
    chooseCamera(import);
    // Choosing the camera again clears the scanner, just as choosing the scanner cleared the
    // camera.
    EXPECT_FALSE(import.scannerView()->scannerDevice().has_value());
}

TEST_F(ImportWindow, DeviceErrorsShowInTheStatusLine)
{
    QKImportWindowController import;
    // A camera at a port where no device answers: choosing it leaves an error in the status line,
    // no files and Import All disabled.
    open(import, {{"No Such Camera 3000", "usb:999,999"}});
    chooseCamera(import);
    EXPECT_FALSE(import.statusLine()->text().isEmpty());
    EXPECT_TRUE(import.cameraView()->files().empty());
    EXPECT_FALSE(import.cameraView()->importAllButton()->isEnabled());

    // This camera finder reports its error through the out pointer and finds nothing; the message
    // reaches the status line while the scanners from the other finder are still listed.
    QKImportWindowController failing;
    failing.setDeviceFinders(
        [](QString* error) {
            *error = "the bus is gone";
            return std::vector<CameraDeviceInfo>{};
        },
        &SaneScanner::devices);
    failing.window();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !failing.deviceBrowser()->isSearching(); }, kDeadlineMs));
    EXPECT_TRUE(failing.statusLine()->text().contains("the bus is gone"));
    EXPECT_FALSE(failing.deviceBrowser()->devices().empty()) << "the scanners are still listed";
}

TEST_F(ImportWindow, ClosingStopsTheModalLoopAndReportsModally)
{
    QKImportWindowController import;
    open(import, {card.device()});
    chooseCamera(import);
    // The close is queued with a zero timer, so it runs only after the modal loop below has
    // started.
    QTimer::singleShot(0, [&] { import.close(); });
    ModalWindowLoop::runModalForWindow(import.window());
    EXPECT_FALSE(import.window()->isVisible());
    EXPECT_FALSE(import.cameraView()->cameraDevice().has_value());
    // The release request may come after the loop returns; its flag is true because the window was
    // closed while it was running modally.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.releases.empty(); }, kDeadlineMs));
    EXPECT_EQ(owner.releases, std::vector<bool>{true});
}

TEST_F(ImportWindow, ACancelledBatchKeepsTheFilesDoneAndNothingOfTheRest)
{
    card.addPhoto("IMG_0001.JPG");
    // A large non-image file that sits between the two photos in name order.
    card.addFile("MVI_0002.MOV", QByteArray(300 * 1024, 'x'));
    card.addPhoto("IMG_0003.JPG");
    struct Case {
        const char* name;
        bool cancelInsideTheFilm; // else after the first file
    };
    // The batch is cancelled either from the first file's completion callback or from a progress
    // callback after that file is done, which falls during the movie.
    for (const Case c : {Case{"between files", false}, Case{"inside a file", true}}) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDir folder;
        const QString destination = QString::fromStdString(folder.path().string());
        // A fresh camera for each case; sorting by name means the batch meets IMG_0001 first, then
        // the movie, then IMG_0003.
        GPhotoCamera camera(card.device());
        std::vector<CameraFileEntry> files;
        ASSERT_TRUE(camera.listFiles(files, nullptr));
        std::sort(files.begin(), files.end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });
        // Counts finished files; both callbacks read it to choose when to cancel.
        int done = 0;
        const auto result = CameraImportBatch::run(
            camera, files, destination,
            [&](double) {
                // After the first file is done, progress comes from the movie, so the cancel lands
                // partway through it.
                if (c.cancelInsideTheFilm && done == 1)
                    camera.cancel();
            },
            [&](const CameraImportBatch::ImportedFile&) {
                if (++done == 1 && !c.cancelInsideTheFilm)
                    camera.cancel();
            });
        EXPECT_TRUE(result.cancelled);
        // Only the first photo is reported, and it is an image.
        ASSERT_EQ(result.files.size(), 1u);
        EXPECT_TRUE(result.files.front().isImage());
        // The destination holds only the first photo; neither the interrupted movie nor the last
        // photo leaves a file.
        EXPECT_EQ(QDir(destination).entryList(QDir::Files), QStringList{"IMG_0001.JPG"})
            << "no partial file";
    }
}

} // namespace
