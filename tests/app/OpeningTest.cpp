// The open road of the main window with its real reader and canvas: photos that open (upright,
// at their depth, scaled when too large), photos that fail and change nothing, superseded
// opens, plug-in mode, the save question, and drops.
#include "OpenWindowFixture.h"

#include "app/opening/OpenPanel.h"
#include "app/opening/OpenedImageProperties.h"
#include "kit/IndeterminateProgressControl.h"
#include "kit/QKDialog.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/UniformType.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>

#include <future>

using namespace openwindow;

namespace {

namespace ip = ImageProperties;

// Adds to the window fixture a snapshot of everything a failed open must leave alone, and a writer
// for the turned JPEG that three tests open.
class Opening : public OpenWindowFixture {
protected:
    // Everything of the current photo that a failed open must leave alone.
    struct PhotoState {
        Picture image, original;
        QVariantMap properties;
        QString type;
        QUrl url;
        QList<QUrl> recents;
        // The canvas and the palette are compared by address, so a failed open that built a new
        // canvas or palette counts as a change even if the picture stayed equal.
        CIZuradEriraView* canvas;
        QWidget* palette;
        // The defaulted comparison checks every member in declaration order; a snapshot equals
        // another only when all eight agree.
        bool operator==(const PhotoState&) const = default;
    };
    // Reads each part from the window, the document controller and the painter at the moment of
    // the call; take it before an open and compare it with a second snapshot taken afterwards.
    PhotoState state()
    {
        return {window().image(),
                window().originalImage(),
                window().imageProperties(),
                window().imageUTType(),
                window().currentImageURL(),
                documentController->recentDocumentURLs(),
                canvas(),
                painter().paletteColumn()};
    }

    // Stores a 40 x 20 red-over-blue picture as a JPEG tagged with orientation 6 and returns its
    // path; opened upright, it becomes 20 x 40, which is the size the first test expects.
    QString turnedJpeg()
    {
        return photofiles::write(scratchFile("turned.jpg"), UniformType::jpeg,
                                 photofiles::redOverBlue(40, 20), {{ip::orientationKey, 6}});
    }
};

TEST_F(Opening, PhotosOpenOntoTheCanvasOverThePreviousOne)
{
    launch();
    struct Case {
        const char* name;
        QString path;
        QSize size;
        int depth;
        QString type;
    };
    // The cases open one after another, each over the photo the previous case left; the 16-bit
    // TIFF keeps its stored 40 x 20 because it carries no orientation.
    const Case cases[] = {
        {"PNG", dataFile("chelsea.png"), {451, 300}, 8, UniformType::png},
        {"JPEG with EXIF orientation 6", turnedJpeg(), {20, 40}, 8, UniformType::jpeg},
        {"16-bit TIFF",
         photofiles::write(scratchFile("deep.tif"), UniformType::tiff,
                           photofiles::redOverBlue(40, 20, 16)),
         {40, 20},
         16,
         UniformType::tiff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The open photo is marked edited first, so the later isDocumentEdited check shows that
        // opening clears the edited state rather than just keeping an unedited one.
        if (window().isPhotoOpen())
            document->updateChangeCount(MyDocument::ChangeType::Done);
        openAndWait(c.path);
        const QUrl url = QUrl::fromLocalFile(c.path);
        EXPECT_EQ(window().image().size(), c.size);
        EXPECT_EQ(window().image().bitsPerComponent(), c.depth);
        // Right after opening, the original and the working image are the same picture because
        // nothing has been edited yet.
        EXPECT_EQ(window().originalImage(), window().image());
        EXPECT_EQ(window().imageUTType(), c.type);
        // The stored properties carry OpenedImageProperties' software value in their TIFF group
        // for every format, PNG included.
        EXPECT_EQ(window().imageProperties().value(ip::tiffGroup).toMap().value(ip::softwareKey),
                  OpenedImageProperties::software());
        EXPECT_EQ(window().currentImageURL(), url);
        // The file just opened heads the recent list.
        EXPECT_EQ(documentController->recentDocumentURLs().value(0), url);
        // The painter, made for this photo, shows it at its own depth.
        EXPECT_EQ(window().tool(), VanteloViewController::kPainterTool);
        // ASSERT ends this test here, so the canvas lines below never dereference a null pointer.
        ASSERT_NE(canvas(), nullptr);
        EXPECT_EQ(canvas()->lastModifyedImage(), window().image());
        EXPECT_EQ(canvas()->bitsPerComponent(), c.depth);
        EXPECT_EQ(painter().painterBackImage(), window().image());
        // A fresh history, a window that is not edited, and no sheet left up.
        EXPECT_FALSE(window().undoButton()->isEnabled());
        EXPECT_FALSE(window().redoButton()->isEnabled());
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_FALSE(isSheetUp());
        EXPECT_FALSE(window().isSplashViewShown());
    }
    // Turned once: the stored top (red) is the upright picture's right side.
    openAndWait(cases[1].path);
    // In the 20 x 40 upright picture, x 17 lies in the right half and x 2 lies in the left half,
    // both at mid-height y 20.
    EXPECT_TRUE(photofiles::isRedAt(window().image(), 17, 20));
    EXPECT_TRUE(photofiles::isBlueAt(window().image(), 2, 20));
}

TEST_F(Opening, FilesThatCannotBeOpenedChangeNothing)
{
    launch();
    // A photo is open first, so each failure can be checked against real state rather than an
    // empty window.
    openAndWait(dataFile("coffee.png"));
    // Creates the folder that the folder case tries to open as a photo.
    QDir(QString::fromStdString(scratch.path().string())).mkdir("Holiday");
    struct Case {
        const char* name;
        QString path;
        QString panelDirectory; // empty: no open panel follows the alert
    };
    // A folder leads to an open panel inside that folder. A missing file leads to a panel in the
    // scratch folder, where the file would have been. Unreadable files get no panel at all.
    const Case cases[] = {
        {"a JPEG cut short",
         photofiles::truncatedJpeg(scratchFile("cut.jpg"), photofiles::redOverBlue(64, 48)),
         {}},
        {"a text file named .jpg", photofiles::textFile(scratchFile("notes.jpg")), {}},
        {"a folder", scratchFile("Holiday"), scratchFile("Holiday")},
        {"a missing file", scratchFile("gone.jpg"),
         QString::fromStdString(scratch.path().string())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PhotoState before = state();
        openAndWait(c.path);
        // The alert can appear after openAndWait returns, so the test polls for it.
        ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
        // The alert names the file and comes after the progress sheet.
        EXPECT_TRUE(alert()->text().contains(QFileInfo(c.path).fileName()));
        EXPECT_FALSE(isSheetUp());
        // The whole snapshot is compared: image, original, properties, type, URL, recents, canvas
        // and palette.
        EXPECT_TRUE(state() == before);
        dismissAlert();
        // An empty panelDirectory marks the cases where dismissing the alert must not raise a
        // panel.
        if (c.panelDirectory.isEmpty()) {
            EXPECT_EQ(openPanel(), nullptr);
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return openPanel() != nullptr; }));
        // Both sides go through absolutePath, so the same folder written in two forms still
        // compares equal.
        EXPECT_EQ(QDir(openPanel()->directory()).absolutePath(),
                  QDir(c.panelDirectory).absolutePath());
        // Cancelling the panel must also leave the photo untouched, and the start panel must stay
        // hidden because a photo is still open.
        openPanel()->reject();
        ASSERT_TRUE(waitFor([&] { return openPanel() == nullptr; }));
        EXPECT_TRUE(state() == before);
        EXPECT_FALSE(window().isSplashViewShown());
    }
}

TEST_F(Opening, FailingWithNoPhotoOpenBringsTheStartPanelBack)
{
    launch();
    // With no photo open, the start panel shows after launch; the test waits for it before the
    // failing open.
    ASSERT_TRUE(waitFor([&] { return window().isSplashViewShown(); }));
    openAndWait(photofiles::textFile(scratchFile("notes.jpg")));
    // The start panel stays hidden while the alert is up and returns only once the alert is
    // dismissed.
    EXPECT_FALSE(window().isSplashViewShown());
    dismissAlert();
    EXPECT_TRUE(waitFor([&] { return window().isSplashViewShown(); }));
    // The failed open left nothing behind: no image, no recent document, no URL.
    EXPECT_TRUE(window().image().isNull());
    EXPECT_TRUE(documentController->recentDocumentURLs().isEmpty());
    EXPECT_TRUE(window().currentImageURL().isEmpty());

    // So does the alert for an extra source that cannot be read.
    window()._hideSplashView();
    window().showErrorOpeningFile();
    dismissAlert();
    EXPECT_TRUE(waitFor([&] { return window().isSplashViewShown(); }));
}

TEST(OpenPanel, ListsEveryReadableTypeInBothCases)
{
    // The filters come from a static call, so no window is launched.
    QStringList filters = OpenPanel::nameFilters();
    // 29 extensions, two of them twice: 27 in each case.
    EXPECT_EQ(filters.size(), 54);
    // removeDuplicates returns how many entries it dropped; zero shows that the two repeated
    // extensions appear only once in the list.
    EXPECT_EQ(filters.removeDuplicates(), 0);
    // Spot checks that both the lower-case and the upper-case pattern are present for four
    // formats.
    for (const char* pattern :
         {"*.jpg", "*.JPG", "*.nef", "*.NEF", "*.tiff", "*.TIFF", "*.exr", "*.EXR"})
        EXPECT_TRUE(filters.contains(pattern)) << pattern;
}

TEST_F(Opening, ExtraSourcesAreReadWithoutTouchingThePhoto)
{
    launch();
    openAndWait(dataFile("coffee.png"));
    const PhotoState before = state();
    // imageFromURL returns the upright picture (the turned JPEG comes back as 20 x 40) without
    // installing it as the photo.
    EXPECT_EQ(opening().imageFromURL(QUrl::fromLocalFile(turnedJpeg())).size(), QSize(20, 40));
    EXPECT_TRUE(
        opening()
            .imageFromURL(QUrl::fromLocalFile(photofiles::textFile(scratchFile("notes.jpg"))))
            .isNull());
    // Neither read changed the open photo, its URL, its recents, its canvas or its palette.
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(alert(), nullptr);
}

// A large photo's scaling, held until the test lets it go.
struct HeldScaling {
    // Setting a value on this promise releases every copy of the shared future at once.
    std::promise<void> release;
    // This initialiser uses release, so release must stay declared above it; members are
    // initialised in declaration order.
    std::shared_future<void> released = release.get_future().share();
    // Read only when downscaler() builds its function, so it must be set before that call, as in
    // the failing-scaling test.
    bool failing = false;

    // The function captures copies of the future and of the flag, so it stays valid on the scaling
    // thread whatever happens to this struct.
    ImageOpening::Downscaler downscaler()
    {
        return [released = released, failing = failing](const Picture& picture, long long limit) {
            // Blocks the scaling thread until the test calls release.set_value().
            released.wait();
            // When failing is set, the function returns a null Picture, which the open treats as a
            // scaling failure.
            return failing ? Picture() : LargePhotoLimit::scaledToLimit(picture, limit);
        };
    }
};

TEST_F(Opening, LargePhotoIsScaledDownBehindTheNotice)
{
    launch();
    openAndWait(dataFile("coffee.png"));
    const QString large = photofiles::write(scratchFile("large.png"), UniformType::png,
                                            photofiles::redOverBlue(100, 80));
    HeldScaling scaling;
    // A limit of 4000 puts the 100 x 80 photo (8000 pixels) over it, so the open goes through the
    // held downscaler.
    opening().setDownscaling(4000, scaling.downscaler());
    // Started without openAndWait, because the held scaling keeps this open running until it is
    // released.
    opening().openImageURL(QUrl::fromLocalFile(large));
    // The notice dialog appears only after the read, so the test polls for it.
    ASSERT_TRUE(waitFor([&] { return window().currentDialog() != nullptr; }));

    // The notice is up, its spinner turning, and the progress sheet has ended under it.
    EXPECT_TRUE(window().currentDialog()->isShown());
    ASSERT_NE(window().resizeSpinner(), nullptr);
    EXPECT_TRUE(window().resizeSpinner()->cell().isSpinning());
    const auto* text = window().currentDialog()->view()->findChild<QLabel*>("resizeNoticeText");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains("40"));
    EXPECT_FALSE(isSheetUp());
    EXPECT_TRUE(opening().isOpening());
    EXPECT_EQ(window().image().size(), QSize(600, 400)); // still the previous photo

    // Lets the held scaling finish; the open then completes on its own.
    scaling.release.set_value();
    ASSERT_TRUE(waitFor([&] { return !opening().isOpening(); }));
    // floor(sqrt(100 / 80 x 4000)) - 1 = 69: 69 x 55.2, whole pixels 69 x 55.
    EXPECT_EQ(window().image().size(), QSize(69, 55));
    // The notice closes once the scaled photo is installed.
    EXPECT_EQ(window().currentDialog(), nullptr);
    EXPECT_EQ(window().currentImageURL(), QUrl::fromLocalFile(large));
    EXPECT_EQ(canvas()->lastModifyedImage(), window().image());
}

TEST_F(Opening, ScalingThatFailsChangesNothing)
{
    launch();
    openAndWait(dataFile("coffee.png"));
    const QString large = photofiles::write(scratchFile("large.png"), UniformType::png,
                                            photofiles::redOverBlue(100, 80));
    HeldScaling scaling;
    // The future is released before the open starts, so the failing downscaler returns its null
    // picture straight away.
    scaling.failing = true;
    scaling.release.set_value();
    opening().setDownscaling(4000, scaling.downscaler());
    const QUrl coffee = window().currentImageURL();
    const Picture image = window().image();
    // openAndWait works here because the scaling is not held.
    openAndWait(large);
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    EXPECT_EQ(window().currentDialog(), nullptr);
    EXPECT_EQ(window().image(), image);
    EXPECT_EQ(window().currentImageURL(), coffee);
    // The failed open adds nothing to the recents; only the photo opened first stays in the list.
    EXPECT_EQ(documentController->recentDocumentURLs(), QList<QUrl>{coffee});
}

TEST_F(Opening, ANewerOpenSupersedesOneStillOnItsWay)
{
    launch();
    // Over the limit, unlike the photo that replaces it (451 x 300).
    const QString large = photofiles::write(scratchFile("large.png"), UniformType::png,
                                            photofiles::redOverBlue(700, 500));
    HeldScaling scaling;
    // 700 x 500 = 350000 pixels is over the 300000 limit, while 451 x 300 = 135300 is under it, so
    // only the first open is scaled.
    opening().setDownscaling(300000, scaling.downscaler());
    opening().openImageURL(QUrl::fromLocalFile(large));
    ASSERT_TRUE(waitFor([&] { return window().currentDialog() != nullptr; }));

    // Chelsea opens while the large photo is still held in scaling.
    openAndWait(dataFile("chelsea.png"));
    // Releasing late lets the superseded open finish. Draining the queues and events gives its
    // result the chance to land, so the checks below show that it was dropped.
    scaling.release.set_value();
    Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
    EXPECT_EQ(window().image().size(), QSize(451, 300));
    EXPECT_EQ(window().currentDialog(), nullptr);
    // Only chelsea enters the recents; the superseded file never does.
    EXPECT_EQ(documentController->recentDocumentURLs(),
              QList<QUrl>{QUrl::fromLocalFile(dataFile("chelsea.png"))});
}

TEST_F(Opening, PluginModeKeepsTheHostsPhoto)
{
    // The -TLPluginMode argument starts the window in plug-in mode.
    launch({"quorvel", "-TLPluginMode"});
    // The first open in plug-in mode installs the host's photo.
    opening().openWithSavingCurrentImageURL(QUrl::fromLocalFile(dataFile("coffee.png")));
    ASSERT_TRUE(waitFor([&] { return !opening().isOpening(); }));
    const Picture host = window().image();
    ASSERT_FALSE(host.isNull());

    opening().openWithSavingCurrentImageURL(QUrl::fromLocalFile(dataFile("chelsea.png")));
    // The second request does not even start an open.
    EXPECT_FALSE(opening().isOpening());
    // Any deferred work is drained before checking that the host's photo and URL still stand.
    Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
    EXPECT_EQ(window().image(), host);
    EXPECT_EQ(window().currentImageURL(), QUrl::fromLocalFile(dataFile("coffee.png")));
}

TEST_F(Opening, EditedWorkIsOfferedForSavingFirst)
{
    launch();
    // A reference is kept before ownership moves to the window. The object stays at the same
    // address, so the test can still answer and count questions through it.
    auto saving = std::make_unique<AnsweringSaving>();
    AnsweringSaving& question = *saving;
    window().setDocumentSaving(std::move(saving));
    const QString copy = scratchFile("copy.png");
    // Works on a copy, so the file can be deleted later without touching the test data.
    ASSERT_TRUE(QFile::copy(dataFile("coffee.png"), copy));
    openAndWait(copy);
    const Picture coffee = window().image();
    const QUrl chelsea = QUrl::fromLocalFile(dataFile("chelsea.png"));

    // Not edited, its file on disk: the file opens without a question.
    opening().openWithSavingCurrentImageURL(QUrl::fromLocalFile(copy));
    ASSERT_TRUE(waitFor([&] { return !opening().isOpening(); }));
    EXPECT_EQ(question.questions, 0);

    // Edited: the question first; Cancel keeps the photo and forgets the request.
    document->updateChangeCount(MyDocument::ChangeType::Done);
    opening().openWithSavingCurrentImageURL(chelsea);
    // The question is asked during the call itself, before any open starts.
    EXPECT_EQ(question.questions, 1);
    // The requested URL is held while the question is unanswered.
    EXPECT_EQ(opening().savedURL(), chelsea);
    question.answerCancel();
    Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
    // Cancel drops the request: nothing is opening and the photo keeps its size.
    EXPECT_FALSE(opening().isOpening());
    EXPECT_EQ(window().image().size(), coffee.size());

    // "Don't Save" opens it.
    opening().openWithSavingCurrentImageURL(chelsea);
    EXPECT_EQ(question.questions, 2);
    question.answerDontSave();
    ASSERT_TRUE(waitFor([&] { return !opening().isOpening(); }));
    EXPECT_EQ(window().currentImageURL(), chelsea);
    // Once the open has gone ahead, the held URL is cleared.
    EXPECT_TRUE(opening().savedURL().isEmpty());

    // A pasted picture asks also when the photo's file is gone, though nothing was edited.
    openAndWait(copy);
    // Deleting the photo's file, with the document unedited, is the case where a pasted picture
    // still has to ask.
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_FALSE(document->isDocumentEdited());
    opening().openWithSavingCurrentImageNewImage(photofiles::redOverBlue(30, 20));
    EXPECT_EQ(question.questions, 3);
    question.answerDontSave();
    // After Don't Save, the pasted picture becomes the photo at once, without a file URL.
    EXPECT_EQ(window().image().size(), QSize(30, 20));
    EXPECT_TRUE(window().currentImageURL().isEmpty());
}

TEST_F(Opening, DropsOpenTheFirstFileOrThePictureData)
{
    launch();
    openAndWait(dataFile("coffee.png"));
    // The recents are recorded after coffee opened, so each drop's effect can be counted against
    // them.
    const QList<QUrl> recents = documentController->recentDocumentURLs();

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(dataFile("chelsea.png")),
                   QUrl::fromLocalFile(dataFile("rocket.jpg")),
                   QUrl::fromLocalFile(dataFile("coffee.png"))});
    // Of the three dropped URLs only the first opens, and the recent list grows by exactly one
    // entry.
    window().readDataFromPasteboard(files);
    ASSERT_TRUE(waitFor([&] { return !opening().isOpening(); }));
    EXPECT_EQ(window().currentImageURL(), QUrl::fromLocalFile(dataFile("chelsea.png")));
    EXPECT_EQ(documentController->recentDocumentURLs().size(), recents.size() + 1);

    // TIFF data becomes a photo without a file, properties or type, and no recent document.
    const QString tiff = photofiles::write(scratchFile("pasted.tif"), UniformType::tiff,
                                           photofiles::redOverBlue(30, 20, 16));
    QFile file(tiff);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QMimeData picture;
    // The data carries only the image/tiff format, so the drop is read as picture data, not as a
    // file.
    picture.setData("image/tiff", file.readAll());
    window().readDataFromPasteboard(picture);
    // Checked without waiting: the picture data becomes the photo during the call.
    EXPECT_EQ(window().image().size(), QSize(30, 20));
    EXPECT_EQ(window().image().bitsPerComponent(), 16);
    EXPECT_TRUE(window().currentImageURL().isEmpty());
    EXPECT_TRUE(window().imageProperties().isEmpty());
    EXPECT_TRUE(window().imageUTType().isEmpty());
    // The recent list is still one longer than before the first drop; the pasted picture added no
    // entry.
    EXPECT_EQ(documentController->recentDocumentURLs().size(), recents.size() + 1);
    EXPECT_EQ(canvas()->lastModifyedImage(), window().image());
}

} // namespace
