// Saving from the main window with its real panel, options, writer and canvas: a photo saved in
// another type keeps its metadata and becomes that type; a save that fails changes nothing; the
// question before unsaved work goes, answered every way. Files are read back with OpenImageIO
// and Exiv2 directly.
#include "OpenWindowFixture.h"

#include "app/opening/OpenedImageProperties.h"
#include "app/saving/DocumentSaving.h"
#include "app/saving/SavePrompt.h"
#include "export/SavePanel.h"
#include "export/TLExportOptionsView.h"
#include "kit/ServiceUtils.h"
#include "platform/foundation/Localisation.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/UniformType.h"
#include "support/FixedReachability.h"

#include <OpenImageIO/imageio.h>
#include <exiv2/exiv2.hpp>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using namespace openwindow;

namespace {

namespace ip = ImageProperties;
namespace ut = UniformType;

// The EXIF entries of a file, as Exiv2 reads them; absent entries are missing from the map.
std::map<std::string, std::string> exifOf(const QString& path,
                                          std::initializer_list<const char*> keys)
{
    // Each call opens the file afresh and reads all its metadata, so a helper result always
    // reflects what is on disk at that moment.
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    std::map<std::string, std::string> found;
    for (const char* key : keys) {
        const auto entry = exif.findKey(Exiv2::ExifKey(key));
        // Absent keys are left out of the map rather than mapped to an empty value, so callers
        // test count() before at() where an entry may be missing.
        if (entry != exif.end())
            found[key] = entry->toString();
    }
    return found;
}

// A GPS position entry (degrees, minutes, seconds) in decimal degrees.
double degreesOf(const QString& path, const char* key)
{
    auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    const auto entry = image->exifData().findKey(Exiv2::ExifKey(key));
    // -1 stands for an absent entry or one without three components; it can never equal the 48.5
    // expected, so a bad entry fails the comparison.
    if (entry == image->exifData().end() || entry->count() != 3)
        return -1;
    // Degrees, plus minutes over 60, plus seconds over 3600: 48, 30 and 0 give 48.5.
    return entry->toFloat(0) + entry->toFloat(1) / 60 + entry->toFloat(2) / 3600;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which differs from any real photo's bytes in the
    // byte comparisons.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Saving : public OpenWindowFixture {
protected:
    // A dynamic_cast to a reference throws std::bad_cast, rather than giving null, if the window's
    // saving object is of another type.
    DocumentSaving& saving() { return dynamic_cast<DocumentSaving&>(*window().documentSaving()); }
    QString folder() const { return QString::fromStdString(scratch.path().string()); }

    // A photo of the camera with its position, stored on its side (EXIF orientation 6).
    QString cameraJpeg(const QString& path)
    {
        // Orientation 6 on a 64 by 40 picture means the upright photo is 40 wide and 64 high. The
        // GPS values are given in decimal degrees with their hemisphere references.
        const QVariantMap properties{
            {ip::orientationKey, 6},
            {ip::tiffGroup, QVariantMap{{"Model", "Quorvel Test Camera"}}},
            {ip::exifGroup, QVariantMap{{"ExposureTime", 0.01}}},
            {ip::gpsGroup, QVariantMap{{"Latitude", 48.5},
                                       {"LatitudeRef", "N"},
                                       {"Longitude", 2.25},
                                       {"LongitudeRef", "E"}}},
        };
        // The written path is returned, so callers can pass the result straight on to openAndWait.
        return photofiles::write(path, ut::jpeg, photofiles::redOverBlue(64, 40), properties);
    }

    // Opens the photo and makes one change, so that the window is edited.
    void openEdited(const QString& path)
    {
        openAndWait(path);
        // Opening records no change, even once its turn of the event loop has ended.
        QCoreApplication::processEvents();
        // Running the queued events first means a change recorded late by opening would still make
        // this assertion fail.
        ASSERT_FALSE(document->isDocumentEdited());
        // A single Done change is what makes the save question and the edited state appear in the
        // tests below.
        document->updateChangeCount(MyDocument::ChangeType::Done);
    }

    SavePanel* waitForPanel()
    {
        // ASSERT cannot be used in a function that returns a value, so this expects and then
        // returns the panel, which is null after a timeout; callers assert on it.
        EXPECT_TRUE(
            waitFor([&] { return saving().savePanel() && saving().savePanel()->isVisible(); }));
        return saving().savePanel();
    }
    TLExportOptionsView* options()
    {
        // The options view is the panel's accessory view; qobject_cast gives null if it is of
        // another kind.
        return qobject_cast<TLExportOptionsView*>(saving().savePanel()->accessoryView());
    }

    // Confirms the panel with a file and a type.
    void confirmPanel(const QString& path, const QString& type,
                      int depthItem = TLExportOptionsView::kEightBitsItem)
    {
        SavePanel* panel = waitForPanel();
        ASSERT_NE(panel, nullptr);
        QComboBox* types = options()->popUpButton();
        // The type's position in saveTypes is taken as its index in the combo box. setCurrentIndex
        // does not send activated, which Qt sends only for user choices, so the test emits it
        // itself for the options view to react.
        types->setCurrentIndex(int(TLExportOptionsView::saveTypes().indexOf(type)));
        emit types->activated(types->currentIndex());
        options()->depthPopUpButton()->setCurrentIndex(depthItem);
        panel->fileNameField()->setText(path);
        static_cast<QDialog*>(panel)->accept();
    }

    void waitForSaveToEnd()
    {
        // Asserting here stops the test at once if a save hangs, instead of checking the results
        // of a half-finished write.
        ASSERT_TRUE(waitFor([&] { return !saving().isSaving() && !isSheetUp(); }));
    }

    // Answers the save question with the button of that answer.
    void answerPrompt(SavePrompt::Answer answer)
    {
        ASSERT_TRUE(
            waitFor([&] { return saving().savePrompt() && saving().savePrompt()->isVisible(); }));
        QMessageBox* box = saving().savePrompt();
        // Save maps to AcceptRole, Don't Save to DestructiveRole and any other answer to
        // RejectRole. Buttons are matched by role, not by title, so translated titles make no
        // difference.
        const QMessageBox::ButtonRole role =
            answer == SavePrompt::Answer::Save       ? QMessageBox::AcceptRole
            : answer == SavePrompt::Answer::DontSave ? QMessageBox::DestructiveRole
                                                     : QMessageBox::RejectRole;
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == role) {
                button->click();
                return;
            }
        }
        // This is reached only when the box has no button with that role.
        FAIL() << "no button for the answer";
    }

    QMessageBox* savingAlert()
    {
        // The alert is found by its object name among the window's children, and is null until one
        // has been made.
        return window().tlWindow()->findChild<QMessageBox*>("savingAlert");
    }
};

TEST_F(Saving, AJpegSavedAsASixteenBitLzwTiffKeepsItsMetadataAndBecomesATiff)
{
    launch();
    const QString source = cameraJpeg(scratchFile("camera.jpg"));
    openEdited(source);
    const QString target = QDir(folder()).filePath("camera.tiff");

    window().saveImage();
    // Only the type and the sixteen-bit depth are chosen; the checks below expect a 16-bit file
    // with LZW compression.
    confirmPanel(target, ut::tiff, TLExportOptionsView::kSixteenBitsItem);
    waitForSaveToEnd();

    auto written = OIIO::ImageInput::open(target.toStdString());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->spec().format, OIIO::TypeDesc::UINT16);
    EXPECT_EQ(written->spec().get_string_attribute("compression"), "lzw");
    // Upright: the photo was stored on its side.
    EXPECT_EQ(written->spec().width, 40);
    EXPECT_EQ(written->spec().height, 64);
    // All six keys are read at once; the orientation key may be absent, which is why it is checked
    // with count below.
    const auto exif = exifOf(target, {"Exif.Image.Model", "Exif.Photo.ExposureTime",
                                      "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLongitudeRef",
                                      "Exif.Image.Software", "Exif.Image.Orientation"});
    EXPECT_EQ(exif.count("Exif.Image.Model"), 1u);
    EXPECT_EQ(exif.at("Exif.Image.Model"), "Quorvel Test Camera");
    // The stored 0.01 seconds is shown by Exiv2 as the rational 1/100.
    EXPECT_EQ(exif.at("Exif.Photo.ExposureTime"), "1/100");
    EXPECT_DOUBLE_EQ(degreesOf(target, "Exif.GPSInfo.GPSLatitude"), 48.5);
    EXPECT_EQ(exif.at("Exif.GPSInfo.GPSLongitudeRef"), "E");
    // The Software entry is expected to hold the application's own value rather than anything
    // carried over from the camera.
    EXPECT_EQ(QString::fromStdString(exif.at("Exif.Image.Software")),
              OpenedImageProperties::software());
    // Stored upright: no turn is left to apply.
    EXPECT_TRUE(exif.count("Exif.Image.Orientation") == 0 ||
                exif.at("Exif.Image.Orientation") == "1");

    // The window holds the saved file now: clean, a TIFF, a recent document.
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(window().tlWindow()->isWindowModified());
    EXPECT_EQ(window().imageUTType(), ut::tiff);
    EXPECT_EQ(window().currentImageURL(), QUrl::fromLocalFile(target));
    EXPECT_EQ(documentController->recentDocumentURLs().value(0), QUrl::fromLocalFile(target));
    // One successful save counts once towards the review request.
    EXPECT_EQ(saving().reviewRequest().countOfSavings(), 1);
    EXPECT_EQ(savingAlert(), nullptr);

    // The next save proposes the TIFF.
    window().saveImage();
    // The panel proposes the bare file name and the TIFF type; rejecting it ends the test with
    // nothing written.
    ASSERT_NE(waitForPanel(), nullptr);
    EXPECT_EQ(options()->type(), ut::tiff);
    EXPECT_EQ(saving().savePanel()->fileNameField()->text(), "camera.tiff");
    saving().savePanel()->reject();
}

TEST_F(Saving, ThePanelProposesThePhotosFolderNameTypeAndDepth)
{
    // The window is launched once, and each case replaces the picture shown by the one before.
    launch();
    struct Case {
        const char* name;
        std::function<void()> open;
        QString folder; // empty: the panel's own
        QString fileName;
        QString type;
        int depth;
    };
    // A pasted picture has no file, so no name is proposed and it defaults to an 8-bit TIFF.
    // Opened files propose their own folder, name, type and depth, which is 16 for the 16-bit
    // TIFF.
    const Case cases[] = {
        {"a pasted photo",
         [&] { opening().openNewImage(photofiles::redOverBlue(40, 20)); },
         {},
         "",
         ut::tiff,
         8},
        {"a 16-bit TIFF",
         [&] {
             openAndWait(photofiles::write(scratchFile("deep.tif"), ut::tiff,
                                           photofiles::redOverBlue(40, 20, 16)));
         },
         folder(), "deep.tif", ut::tiff, 16},
        {"a JPEG", [&] { openAndWait(cameraJpeg(scratchFile("camera.jpg"))); }, folder(),
         "camera.jpg", ut::jpeg, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        window().saveImage();
        ASSERT_NE(waitForPanel(), nullptr);
        // An empty folder means the panel's own default, which this test does not check.
        if (!c.folder.isEmpty()) {
            EXPECT_EQ(saving().savePanel()->directory().absolutePath(), c.folder);
        }
        EXPECT_EQ(saving().savePanel()->fileNameField()->text(), c.fileName);
        EXPECT_EQ(options()->type(), c.type);
        EXPECT_EQ(options()->depth(), c.depth);
        saving().savePanel()->reject();
        // Waiting for the panel to be gone makes the next case's saveImage create a fresh one.
        ASSERT_TRUE(waitFor([&] { return !saving().savePanel(); }));
    }
}

TEST_F(Saving, AFailedSaveShowsWhyAndChangesNothing)
{
    struct Case {
        const char* name;
        QString type;
        bool overTheOpenedFile; // the save replaces the photo's own file
    };
    const Case cases[] = {
        {"replacing the photo's file", ut::jpeg, true},
        {"a new TIFF", ut::tiff, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case launches its own window, so the two failures share no state.
        launch();
        // The album folder is named after the case, so the two cases never touch each other's
        // files.
        const QString album = QDir(folder()).filePath(c.name);
        const QString moved = album + " (moved)";
        QDir().mkpath(album);
        const QString source = cameraJpeg(QDir(album).filePath("photo.jpg"));
        // The original bytes are kept to show the photo survives even when the save was aimed at
        // that very file.
        const QByteArray sourceBytes = bytesOf(source);
        openEdited(source);
        const Picture before = window().image();
        int continued = 0;

        // The save goes through the continuation path; the counter shows whether the continuation
        // ever runs.
        window().saveDocumentIfUserNeededWithContinueSelector([&] { ++continued; });
        answerPrompt(SavePrompt::Answer::Save);
        SavePanel* panel = waitForPanel();
        ASSERT_NE(panel, nullptr);
        // Turning off the overwrite question lets accept go straight through when photo.jpg is
        // being replaced.
        panel->setOption(QFileDialog::DontConfirmOverwrite);
        // The folder goes away between the panel and the write (accepted comes before the
        // finished signal the save starts on, and the write starts at once on another thread).
        QObject::connect(panel, &QFileDialog::accepted,
                         [&] { ASSERT_TRUE(QDir().rename(album, moved)); });
        confirmPanel(QDir(album).filePath(c.overTheOpenedFile ? "photo.jpg" : "photo.tiff"),
                     c.type);
        waitForSaveToEnd();

        ASSERT_TRUE(waitFor([&] { return savingAlert() && savingAlert()->isVisible(); }));
        EXPECT_EQ(savingAlert()->text(), tr_key("VanteloImageCanNotBeSaved"));
        EXPECT_FALSE(savingAlert()->informativeText().isEmpty());
        // The original file keeps its exact bytes in the moved folder, and it is the only file
        // there, hidden files included, so no partial or temporary file is left behind.
        EXPECT_EQ(bytesOf(QDir(moved).filePath("photo.jpg")), sourceBytes);
        EXPECT_EQ(QDir(moved).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.jpg"});
        // A failed save leaves the window as it was: still edited, same type, same file and same
        // picture.
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_EQ(window().imageUTType(), ut::jpeg);
        EXPECT_EQ(window().currentImageURL(), QUrl::fromLocalFile(source));
        EXPECT_EQ(window().image(), before);
        EXPECT_FALSE(saving().hasContinuationAfterSaving());
        // The alert is dismissed with its first button before the next save.
        savingAlert()->buttons().first()->click();

        // The dropped continuation stays dropped through a later save that succeeds.
        window().saveImage();
        // This save goes to the scratch folder, which still exists, so it succeeds.
        confirmPanel(QDir(folder()).filePath(QString(c.name) + ".jpg"), ut::jpeg);
        waitForSaveToEnd();
        EXPECT_FALSE(document->isDocumentEdited());
        // Queued events are run first, so a continuation kept from the failed save would have had
        // its chance to run before the count is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(continued, 0);
    }
}

TEST_F(Saving, TheQuestionBeforeUnsavedWorkGoes)
{
    enum class Panel { None, Cancelled, Confirmed };
    struct Case {
        const char* name;
        bool closing; // the question comes from closing the window, else before another photo
        SavePrompt::Answer answer;
        Panel panel;
        bool continued; // the window closed, or the other photo's continuation ran
        // Only a Don't Save answer while closing is expected to set the controller's flag that
        // skips later questions.
        bool noNeedSaveDocument;
    };
    using A = SavePrompt::Answer;
    const Case cases[] = {
        {"closing, Save, the panel cancelled: nothing happens", true, A::Save, Panel::Cancelled,
         false, false},
        {"closing, Save, saved: the window closes", true, A::Save, Panel::Confirmed, true, false},
        {"closing, Don't Save: closes and quitting asks no more", true, A::DontSave, Panel::None,
         true, true},
        {"closing, Cancel: nothing happens", true, A::Cancel, Panel::None, false, false},
        {"another photo, Don't Save: it comes", false, A::DontSave, Panel::None, true, false},
        {"another photo, Save, saved: it comes", false, A::Save, Panel::Confirmed, true, false},
        {"another photo, Save, the panel cancelled: it never comes", false, A::Save,
         Panel::Cancelled, false, false},
        {"another photo, Cancel: it never comes", false, A::Cancel, Panel::None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launch();
        // The window is shown so that its visibility afterwards tells whether closing went
        // through.
        window().tlWindow()->show();
        openEdited(cameraJpeg(scratchFile("photo.jpg")));
        int anotherPhoto = 0;
        // Closing asks the question through close(), which returns false while the answer is
        // awaited. Otherwise the question comes from the continuation path, with a counter
        // standing for the other photo.
        if (c.closing)
            EXPECT_FALSE(window().tlWindow()->close()) << "the window waits for the answer";
        else
            window().saveDocumentIfUserNeededWithContinueSelector([&] { ++anotherPhoto; });
        answerPrompt(c.answer);
        // A cancelled panel is rejected; a confirmed one saves to a JPEG named after the case in
        // the scratch folder.
        if (c.panel == Panel::Cancelled)
            waitForPanel()->reject();
        else if (c.panel == Panel::Confirmed)
            confirmPanel(QDir(folder()).filePath(QString(c.name) + ".jpg"), ut::jpeg);
        waitForSaveToEnd();
        // Both the prompt and the panel must be gone before any result is read.
        ASSERT_TRUE(waitFor([&] { return !saving().savePrompt() && !saving().savePanel(); }));
        QCoreApplication::processEvents();

        const bool closed = !window().tlWindow()->isVisible();
        // When closing, the result is whether the window is hidden; otherwise it is whether the
        // continuation ran exactly once.
        EXPECT_EQ(c.closing ? closed : anotherPhoto == 1, c.continued);
        EXPECT_EQ(documentController->noNeedSaveDocument(), c.noNeedSaveDocument);
        // Only a confirmed save clears the edited state; every other answer leaves the work
        // unsaved.
        EXPECT_EQ(document->isDocumentEdited(), c.panel != Panel::Confirmed);
        EXPECT_FALSE(saving().hasContinuationAfterSaving());
        // A hidden window or a clean document has nothing left to ask about, so the next case
        // starts.
        if (closed || !document->isDocumentEdited())
            continue;
        // Still open and edited: closing asks again.
        window().closeDocumentWithSaving();
        // Cancel on the repeated question must leave the window shown.
        answerPrompt(A::Cancel);
        ASSERT_TRUE(waitFor([&] { return !saving().savePrompt(); }));
        EXPECT_TRUE(window().tlWindow()->isVisible());
    }
}

TEST_F(Saving, TheThirdSaveAsksForAReviewAndItsAnswerGivesTheWindowBack)
{
    // The network is reported reachable so the review can be asked for. The scope guard puts the
    // default back even when an assertion leaves the test early.
    ServiceUtils::setNetworkReachability(std::make_unique<testsupport::FixedReachability>(true));
    const auto restore = qScopeGuard([] { ServiceUtils::setNetworkReachability(nullptr); });
    launch();
    window().tlWindow()->show();
    openEdited(cameraJpeg(scratchFile("photo.jpg")));
    for (int save = 1; save <= 3; ++save) {
        SCOPED_TRACE(save);
        // A new change before each save gives every save something to write.
        document->updateChangeCount(MyDocument::ChangeType::Done);
        window().saveImage();
        confirmPanel(QDir(folder()).filePath(QStringLiteral("save%1.jpg").arg(save)), ut::jpeg);
        waitForSaveToEnd();
        // The review view exists after the third save only.
        EXPECT_EQ(window().reviewAppViewController() != nullptr, save == 3);
    }
    QWidget* review = window().reviewAppViewController();
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->isVisible());
    // The review covers the whole content view; while it shows, the saving count is reset to 0,
    // window interaction is off and the canvas is disabled.
    EXPECT_EQ(review->geometry(), window().contentView()->rect());
    EXPECT_EQ(saving().reviewRequest().countOfSavings(), 0);
    EXPECT_TRUE(window().isDisabledInteraction());
    EXPECT_FALSE(canvas()->isEnabled());

    // The decline button is found by its object name; declining gives the window back and declines
    // for good.
    review->findChild<QAbstractButton*>("No, Thanks")->click();
    ASSERT_TRUE(waitFor([&] { return window().reviewAppViewController() == nullptr; }));
    EXPECT_FALSE(window().isDisabledInteraction());
    EXPECT_TRUE(canvas()->isEnabled());
    EXPECT_TRUE(saving().reviewRequest().isDeclinedForGood());
}

TEST_F(Saving, ThePluginOkWithNothingToWriteBackIsAFailureShown)
{
    // In plug-in mode with no photo open, OK has nothing to write back and shows the saving alert
    // instead.
    launch({"quorvel", "-TLPluginMode"});
    window().tlWindow()->show();
    window().onOk();
    ASSERT_TRUE(waitFor([&] { return savingAlert() && savingAlert()->isVisible(); }));
    EXPECT_EQ(savingAlert()->text(), tr_key("VanteloImageCanNotBeSaved"));
    EXPECT_EQ(savingAlert()->informativeText(), tr_key("kStringNoPictureToSave"));
    EXPECT_TRUE(window().tlWindow()->isVisible()) << "the window stays for a cancel";
}

TEST_F(Saving, AQuitRequestAfterDontSaveClosesWithoutAsking)
{
    launch();
    window().tlWindow()->show();
    openEdited(cameraJpeg(scratchFile("photo.jpg")));
    // The flag is set as a Don't Save answer would set it, so terminating closes the edited window
    // without creating a prompt.
    documentController->setNoNeedSaveDocument(true);
    documentController->terminate();
    EXPECT_EQ(saving().savePrompt(), nullptr);
    EXPECT_FALSE(window().tlWindow()->isVisible());
}

} // namespace
