// The launch of the document and its main window: the set-up from the launch arguments and the
// settings, the start panel, the window background, menus, undo, waiting and closing.
#include "app/LaunchDefaults.h"
#include "app/MainMenu.h"
#include "app/MyDocument.h"
#include "app/QKDocumentController.h"
#include "app/TLUndoManager.h"
#include "app/VanteloViewController.h"
#include "app/services/DocumentSavingService.h"
#include "app/services/ImageOpeningService.h"
#include "canvas/CIZuradEriraView.h"
#include "kit/QKDialog.h"
#include "kit/TLButtonController.h"
#include "kit/TLPopoverWindow.h"
#include "kit/TLWindow.h"
#include "kit/services/DocumentControllerServices.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/image/ImageSource.h"
#include "platform/ui/Animation.h"
#include "platform/ui/YFlip.h"
#include "support/TestData.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString dataPath(const char* name)
{
    // Resolves a file in the test data folder to the QString path the application code takes.
    return QString::fromStdString(testsupport::dataFile(name).string());
}

// Runs the event loop until the condition holds, under a deadline generous enough for a loaded
// machine.
bool runUntil(const std::function<bool()>& condition)
{
    // Each pass first waits for the global dispatch queues, then lets the main loop run for up to
    // 20 ms, so results posted back from background work get delivered. The condition is checked
    // once more at the end, so a condition that became true on the last pass still succeeds.
    const QDeadlineTimer deadline(20000);
    while (!condition() && !deadline.hasExpired()) {
        Dispatch::waitForGlobalQueues();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condition();
}

// Records what the window asks of its opener instead of opening anything. It counts open panels
// and pasteboard reads and keeps the requested URLs. imageFromURL returns a null picture, and
// isOpening is always false.
class RecordingOpening : public ImageOpeningService {
public:
    void openImage() override { ++openPanels; }
    void openImageURL(const QUrl& url) override { opened.append(url); }
    void openWithSavingCurrentImageURL(const QUrl& url) override { openedWithSaving.append(url); }
    void openWithSavingCurrentImageNewImage(const Picture&) override {}
    void readDataFromPasteboard(const QMimeData&) override { ++pasteboardReads; }
    Picture imageFromURL(const QUrl&) override { return {}; }
    bool isOpening() const override { return false; }

    int openPanels = 0;
    int pasteboardReads = 0;
    QList<QUrl> opened;
    QList<QUrl> openedWithSaving;
};

// Counts both save prompts in one counter; the other calls do nothing.
class RecordingSaving : public DocumentSavingService {
public:
    void closeDocumentWithSaving() override { ++prompts; }
    void saveDocumentIfUserNeededWithContinueSelector(std::function<void()>) override { ++prompts; }
    void saveImage() override {}
    void saveImageThen(std::function<void()>) override {}
    void onOk() override {}
    bool isSaving() const override { return false; }
    int prompts = 0;
};

// Member order matters on teardown. documentController is declared after defaults and menu, so it
// is destroyed first while the pointers it was given are still valid.
class MainWindowTest : public ::testing::Test {
protected:
    VanteloViewController& launch(const QStringList& arguments = {"quorvel"})
    {
        // Assigning a new controller destroys any earlier one. Tests that launch twice reset it
        // first, and some also make a fresh MainMenu.
        documentController = std::make_unique<QKDocumentController>(
            AppContext{defaults.get(), arguments, menu.get()});
        // document is owned through documentController. It must not be used after
        // documentController.reset() until the next launch.
        document = &documentController->openUntitledDocumentAndDisplay();
        return *document->vanteloViewController();
    }
    VanteloViewController& controller() { return *document->vanteloViewController(); }
    RecordingOpening& installOpening()
    {
        // The controller takes ownership, so the returned reference is valid only while this
        // controller lives.
        auto opening = std::make_unique<RecordingOpening>();
        RecordingOpening& recorder = *opening;
        controller().setImageOpening(std::move(opening));
        return recorder;
    }
    static Picture photo() { return ImageSource(dataPath("chelsea.png")).createImage(); }
    // The photo's step has closed with its turn, and the canvas has written the photo's snapshot
    // (Undo is off until then).
    bool photoStepRecorded(const VanteloViewController& window) const
    {
        // Both parts are needed: a recorded step alone still leaves Undo off until the canvas has
        // written its snapshot.
        return document->undoManager()->undoCount() > 0 && !window.isUndoDisabled();
    }

    AnimationScale instant{0};
    testsupport::ScratchDir scratch;
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(
        QString::fromStdString(scratch.file("settings.conf").string()));
    std::unique_ptr<MainMenu> menu = std::make_unique<MainMenu>();
    std::unique_ptr<QKDocumentController> documentController;
    MyDocument* document = nullptr;
};

TEST_F(MainWindowTest, StartPanelAppearsOnTheNextTurnWithoutRecentDocuments)
{
    VanteloViewController& window = launch();
    // Right after launch the start panel is not shown yet and no tool is chosen. It only appears
    // once the event loop has turned.
    EXPECT_FALSE(window.isSplashViewShown());
    EXPECT_EQ(window.tool(), VanteloViewController::kNoTool);
    ASSERT_TRUE(runUntil([&] { return window.isSplashViewShown(); }));

    EXPECT_TRUE(window.splashOpenRecentButton()->isHidden());
    EXPECT_TRUE(window.recentsButtonImageView()->isHidden());
    // Without a recent document the open button sits at x 175; with one (next test) it moves to
    // 305 to make room for the recent button.
    EXPECT_EQ(geo::frameOf(*window.splashOpenImageButton()).origin, (geo::Point{175, 43}));
    EXPECT_FALSE(window.topBarView()->interactionsEnabled());
    // It fades in from transparent, one more turn later.
    EXPECT_TRUE(runUntil([&] { return Animation::opacity(window.splashView()) == 1.0; }));
    EXPECT_EQ(window.splashViewContent()->delegate(), &window);
    EXPECT_TRUE(window.splashViewContent()->acceptDrops());
    // The document's window opens photos from the start.
    EXPECT_TRUE(window.splashOpenImageButton()->isEnabled());
}

TEST_F(MainWindowTest, StartPanelShowsTheMostRecentDocumentWithItsThumbnail)
{
    // chelsea.png is noted last, so it is the most recent document and the one the panel offers.
    RecentDocuments(*defaults).noteNewRecentDocumentURL(
        QUrl::fromLocalFile(dataPath("coffee.png")));
    RecentDocuments(*defaults).noteNewRecentDocumentURL(
        QUrl::fromLocalFile(dataPath("chelsea.png")));
    VanteloViewController& window = launch();
    RecordingOpening& opening = installOpening();
    ASSERT_TRUE(runUntil([&] { return window.isSplashViewShown(); }));

    EXPECT_FALSE(window.splashOpenRecentButton()->isHidden());
    EXPECT_FALSE(window.recentsButtonImageView()->isHidden());
    EXPECT_EQ(geo::frameOf(*window.splashOpenImageButton()).origin, (geo::Point{305, 43}));
    // chelsea.png is 451 x 300: the thumbnail's longer side is 160.
    ASSERT_TRUE(runUntil([&] { return !window.recentsButtonImageView()->pixmap().isNull(); }));
    // 451 x 300 scaled so the longer side is 160 gives 300 x 160 / 451 = 106.4, expected as 106.
    EXPECT_EQ(window.recentsButtonImageView()->pixmap().size(), QSize(160, 106));

    // The click goes through openWithSavingCurrentImageURL, and hiding the panel re-enables the
    // top bar and drops on the responder view.
    window.openRecentFromSplashClick();
    EXPECT_EQ(opening.openedWithSaving, QList<QUrl>{QUrl::fromLocalFile(dataPath("chelsea.png"))});
    EXPECT_TRUE(runUntil([&] { return !window.isSplashViewShown(); }));
    EXPECT_TRUE(window.topBarView()->interactionsEnabled());
    EXPECT_TRUE(window.responderView()->acceptDrops());
}

TEST_F(MainWindowTest, RecentDocumentThatCannotBeReadLeavesTheThumbnailEmpty)
{
    // The file is never created, so reading it for the thumbnail fails.
    const QString missing = QString::fromStdString(scratch.file("gone.jpg").string());
    RecentDocuments(*defaults).noteNewRecentDocumentURL(QUrl::fromLocalFile(missing));
    VanteloViewController& window = launch();
    ASSERT_TRUE(runUntil([&] { return window.isSplashViewShown(); }));
    // One more drain of the queues and the event loop gives the failed thumbnail load its chance
    // to finish before the empty pixmap is checked.
    Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.splashOpenRecentButton()->isHidden());
    EXPECT_TRUE(window.recentsButtonImageView()->pixmap().isNull());
}

TEST_F(MainWindowTest, PluginModeComesFromWholeLaunchArguments)
{
    struct Case {
        QStringList arguments;
        bool pluginMode;
        bool photoshop;
    };
    const Case cases[] = {
        {{"quorvel"}, false, false},
        {{"quorvel", "-TLPluginMode"}, true, false},
        {{"quorvel", "-TLPluginMode", "-TLPhotoshopPluginOwner"}, true, true},
        {{"quorvel", "-TLPluginModes"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        menu = std::make_unique<MainMenu>();
        VanteloViewController& window = launch(c.arguments);
        EXPECT_EQ(window.isPluginMode(), c.pluginMode);
        EXPECT_EQ(window.isPhotoshopPlugin(), c.photoshop);
        QAction* install = menu->itemWithTag(MainMenu::kInstallPluginsItemTag);
        ASSERT_NE(install, nullptr);
        // In plugin mode the Install Plug-ins item is hidden and pluginsView takes hidingView's
        // place with the same geometry. The crop mode button is hidden only when the Photoshop
        // owner flag is given.
        EXPECT_EQ(install->isVisible(), !c.pluginMode);
        EXPECT_EQ(window.hidingView()->isHidden(), c.pluginMode);
        EXPECT_EQ(window.pluginsView()->isHidden(), !c.pluginMode);
        EXPECT_EQ(window.cropModeButton()->isHidden(), c.photoshop);
        if (c.pluginMode) {
            EXPECT_EQ(window.pluginsView()->geometry(), window.hidingView()->geometry());
        }
        // Resetting the controller here lets the next case's launch start from a fresh document
        // and menu.
        documentController.reset();
    }
}

TEST_F(MainWindowTest, PluginModeKeepsTheHostsFilesOutOfRecentDocuments)
{
    launch({"quorvel", "-TLPluginMode"});
    documentController->noteNewRecentDocumentURL(QUrl::fromLocalFile(dataPath("coffee.png")));
    // In plugin mode a noted document is not kept; after relaunching normally the same call keeps
    // one entry.
    EXPECT_TRUE(documentController->recentDocumentURLs().isEmpty());
    documentController.reset();
    launch();
    documentController->noteNewRecentDocumentURL(QUrl::fromLocalFile(dataPath("coffee.png")));
    EXPECT_EQ(documentController->recentDocumentURLs().size(), 1);
}

TEST_F(MainWindowTest, FirstLaunchStoresTheBackgroundAndForgetsTheCropProportion)
{
    // A stored crop proportion should be removed on launch.
    defaults->setInteger(LaunchDefaults::kCropProportionsKey, 4);
    VanteloViewController& window = launch();
    // On first launch the background index 2 is stored, and the background shows
    // "back_medium_grey".
    EXPECT_EQ(defaults->integer(LaunchDefaults::kBackgroundKey), 2);
    EXPECT_EQ(window.backgroundView()->patternImageName(), "back_medium_grey");
    EXPECT_FALSE(window.shadowLeftView()->isHidden());
    EXPECT_FALSE(window.shadowRightView()->isHidden());
    EXPECT_FALSE(defaults->contains(LaunchDefaults::kCropProportionsKey));
    // The first run of a version asks for a review again, and the version label shows it.
    EXPECT_FALSE(defaults->string(LaunchDefaults::kLastVersionKey).isEmpty());
    // A new version clears the never-show-review flag.
    EXPECT_FALSE(defaults->boolValue(LaunchDefaults::kNeverShowReviewKey));
    EXPECT_TRUE(window.versionLabel()->stringValue().startsWith("Version "));
}

TEST_F(MainWindowTest, SetUpPreparesTheWindow)
{
    VanteloViewController& window = launch();
    TLWindow* tlWindow = window.tlWindow();
    EXPECT_DOUBLE_EQ(tlWindow->titleBarHeight(), TLWindow::kTitleBarHeight);
    EXPECT_EQ(window.topBarView()->parentWidget(), tlWindow->titleBarView());
    EXPECT_EQ(window.topBarView()->size(), tlWindow->titleBarView()->size());
    EXPECT_EQ(window.responderView()->height(), window.contentView()->height());
    EXPECT_EQ(window.responderView()->delegate(), &window);
    EXPECT_EQ(tlWindow->delegate(), &window);
    EXPECT_EQ(window.undoManager(), document->undoManager());
    // The window shares the document's undo manager, limited to 10 levels.
    EXPECT_EQ(window.undoManager()->levelsOfUndo(), 10);
    EXPECT_FALSE(window.frameButton()->isEnabled());
    EXPECT_TRUE(window.fullScreenButton()->isHidden());
    EXPECT_TRUE(window.spinnerTimer().isActive());
    EXPECT_FALSE(window.effectCenterProgress()->cell().isSpinning());
    EXPECT_EQ(window.buttonController()->buttons().size(), 3);
    EXPECT_EQ(window.sharingPopoverWindow()->borderColor(),
              QColor::fromRgbF(0.3f, 0.3f, 0.3f, 1.0f));
    EXPECT_DOUBLE_EQ(window.sharingPopoverWindow()->arrowWidth(), 18.0);
    EXPECT_DOUBLE_EQ(window.sharingPopoverWindow()->arrowHeight(), 9.0);
    // One document, one controller, made once.
    EXPECT_EQ(document->vanteloViewController(), &window);
    // A second openUntitledDocumentAndDisplay returns the same document rather than making
    // another.
    EXPECT_EQ(&documentController->openUntitledDocumentAndDisplay(), document);
    EXPECT_EQ(DocumentControllerServices::currentMainWindow(), &window);
}

TEST_F(MainWindowTest, BackgroundMenuOffersFourBackgroundsAndKeepsThePick)
{
    VanteloViewController& window = launch();
    QMenu* backgrounds = window._backgroundMenu();
    ASSERT_NE(backgrounds, nullptr);
    const QList<QAction*> items = backgrounds->actions();
    // The four items carry tags 0 to 3, and their titles come from _backgroundsArray in the same
    // order.
    ASSERT_EQ(items.size(), 4);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(MainMenu::tag(items[index]), index);
        EXPECT_EQ(items[index]->text(), VanteloViewController::_backgroundsArray()[index]);
    }
    // Picking item 0 stores index 0 and switches the pattern to "back_dark_grey".
    window.onBackgroundMenuItemClick(items[0]);
    EXPECT_EQ(defaults->integer(LaunchDefaults::kBackgroundKey), 0);
    EXPECT_EQ(window.backgroundView()->patternImageName(), "back_dark_grey");
    // Index 4 has no brush, while index 3 has one.
    EXPECT_EQ(VanteloViewController::getBackgroundColorForIndex(4).style(), Qt::NoBrush);
    EXPECT_NE(VanteloViewController::getBackgroundColorForIndex(3).style(), Qt::NoBrush);

    // Once the start panel is gone the item of the stored background is checked.
    window._hideSplashView();
    // Validation checks only the item whose tag matches the stored background.
    menu->validateItem(items[0]);
    menu->validateItem(items[2]);
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[2]->isChecked());
}

TEST_F(MainWindowTest, MenuItemsAreEnabledOnlyWhenTheirActionCanRun)
{
    VanteloViewController& window = launch();
    // Without an opener, Open stays disabled even after validation.
    window.setImageOpening(nullptr);
    QMenu* help = MainMenu::submenu(menu->itemWithTag(MainMenu::kHelpMenuTag));
    const QList<QAction*> helpItems = help->actions();
    const qsizetype helpItem =
        helpItems.indexOf(MainMenu::itemWithTag(help, MainMenu::kHelpItemTag));
    ASSERT_GE(helpItem, 0);
    // The welcome item is expected to come right after the help item in the Help menu.
    QAction* welcome = helpItems.value(helpItem + 1);
    EXPECT_EQ(MainMenu::actionName(welcome), "showWelcomeScreen");
    EXPECT_EQ(welcome->text(), "Welcome to Quorvel...");

    int validations = 0;
    // The observer counts the validation notifications the window posts while the File menu is
    // validated.
    const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        VanteloViewController::kValidationMenuItemNotification, &window,
        [&](const Notification&) { ++validations; });
    menu->validateMenu(help);
    EXPECT_FALSE(welcome->isEnabled()); // this controller was given no welcome window

    // File is the second entry of the menu bar. item() looks up an entry by its action name and
    // returns nullptr when none matches.
    QMenu* file = menu->menuBar()->actions().value(1)->menu();
    const auto item = [&](const char* action) {
        for (QAction* candidate : file->actions()) {
            if (MainMenu::actionName(candidate) == QLatin1String(action))
                return candidate;
        }
        return static_cast<QAction*>(nullptr);
    };
    menu->validateMenu(file);
    EXPECT_GT(validations, 0);
    // With no picture and no opener, Print, Open and Save are disabled, while Close stays enabled.
    EXPECT_FALSE(item("printDocument")->isEnabled());
    EXPECT_FALSE(item("openImage")->isEnabled());
    EXPECT_FALSE(item("saveImage")->isEnabled());
    EXPECT_TRUE(item("performClose")->isEnabled());

    // Open works from the start panel once opening exists; Print needs a photo.
    RecordingOpening& opening = installOpening();
    ASSERT_TRUE(runUntil([&] { return window.isSplashViewShown(); }));
    menu->validateMenu(file);
    EXPECT_TRUE(item("openImage")->isEnabled());
    menu->performItem(item("openImage"));
    EXPECT_EQ(opening.openPanels, 1);
    // An opened photo takes the start panel away.
    window._setImage(photo(), false);
    // Setting a photo alone is not enough here; the start panel is also hidden before Print is
    // validated.
    window._hideSplashView();
    menu->validateMenu(file);
    EXPECT_TRUE(item("printDocument")->isEnabled());
}

TEST_F(MainWindowTest, UndoButtonsFollowTheUndoManager)
{
    VanteloViewController& window = launch();
    EXPECT_FALSE(window.undoButton()->isEnabled());
    const Picture picture = photo();
    window._setImage(picture, false);
    // A photo in the window: the start panel is gone, so the window's commands work.
    window._hideSplashView();
    ASSERT_TRUE(runUntil([&] { return photoStepRecorded(window); }));
    // The button states are refreshed on this notification, so it is posted once the step is
    // recorded.
    NotificationCenter::defaultCenter().post("UndoManagerStackChanged");
    EXPECT_TRUE(window.undoButton()->isEnabled());
    EXPECT_EQ(window.tool(), VanteloViewController::kPainterTool);

    // The disableUNDO and enableUNDO notifications switch the Undo button off and back on.
    NotificationCenter::defaultCenter().post("disableUNDO");
    EXPECT_TRUE(window.isUndoDisabled());
    EXPECT_FALSE(window.undoButton()->isEnabled());
    NotificationCenter::defaultCenter().post("enableUNDO");
    EXPECT_TRUE(window.undoButton()->isEnabled());

    // Undoing the photo's step leaves no picture. Redo brings back a picture equal to the one set.
    window.undoButton()->click();
    EXPECT_TRUE(window.image().isNull());
    EXPECT_TRUE(window.redoButton()->isEnabled());
    window.redoButton()->click();
    EXPECT_EQ(window.image(), picture);
}

TEST_F(MainWindowTest, DropsAreReadOnlyWithAnOpenerAndOutsidePluginMode)
{
    VanteloViewController& window = launch();
    window.setImageOpening(nullptr);
    QMimeData photoFile;
    photoFile.setUrls({QUrl::fromLocalFile("/photos/IMG_1.JPG")});
    QMimeData textFile;
    textFile.setUrls({QUrl::fromLocalFile("/notes/list.txt")});
    QMimeData tiff;
    // The byte count is passed explicitly so the trailing zero byte is kept in the data.
    tiff.setData("image/tiff", QByteArray("II*\0", 4));
    EXPECT_FALSE(window.canReadDataFromPasteboard(photoFile));

    RecordingOpening& opening = installOpening();
    EXPECT_TRUE(window.canReadDataFromPasteboard(photoFile));
    EXPECT_TRUE(window.canReadDataFromPasteboard(tiff));
    EXPECT_FALSE(window.canReadDataFromPasteboard(textFile));
    // A text file is refused without reaching the opener, so only the photo file adds to
    // pasteboardReads.
    window.readDataFromPasteboard(textFile);
    window.readDataFromPasteboard(photoFile);
    EXPECT_EQ(opening.pasteboardReads, 1);

    documentController.reset();
    menu = std::make_unique<MainMenu>();
    VanteloViewController& plugin = launch({"quorvel", "-TLPluginMode"});
    installOpening();
    // In plugin mode drops are refused even though an opener is installed.
    EXPECT_FALSE(plugin.canReadDataFromPasteboard(photoFile));
}

TEST_F(MainWindowTest, SmallProgressAndTheContinueBlock)
{
    VanteloViewController& window = launch();
    window.startSmallProgress();
    // Two starts are undone by a single stop.
    window.startSmallProgress();
    EXPECT_TRUE(window.isShowedSmallProgress());
    EXPECT_FALSE(window.topBarView()->interactionsEnabled());
    window.stopSmallProgress();
    EXPECT_FALSE(window.isShowedSmallProgress());

    int runs = 0;
    window.setContinueAfterApplyingBlock([&] { ++runs; });
    window.startSmallProgress();
    // The first finish notification runs the continue block once, hides the small progress and
    // clears the block. The second notification then runs nothing.
    NotificationCenter::defaultCenter().post(CIZuradEriraView::kDidFinishGeneratingNotification);
    NotificationCenter::defaultCenter().post(CIZuradEriraView::kDidFinishGeneratingNotification);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(window.isShowedSmallProgress());
    EXPECT_FALSE(window.hasContinueAfterApplyingBlock());
}

TEST_F(MainWindowTest, ErasePaneOpensOnTheNextTurnAndClosesWhenTheRunEnds)
{
    VanteloViewController& window = launch();
    // Stopping before any start does nothing.
    window.stopProgress(); // harmless without a pane
    window.startProgress();
    // The progress becomes active at once, but the pane only appears on a later turn of the event
    // loop.
    EXPECT_TRUE(window.progressIsActive());
    ASSERT_TRUE(
        runUntil([&] { return window.currentDialog() && window.currentDialog()->isShown(); }));
    window.updateProgress(40);
    window.stopProgress();
    EXPECT_FALSE(window.progressIsActive());
    EXPECT_EQ(window.currentDialog(), nullptr);
}

TEST_F(MainWindowTest, ClosingAnEditedWindowAsksToSaveFirst)
{
    VanteloViewController& window = launch();
    auto saving = std::make_unique<RecordingSaving>();
    RecordingSaving& prompts = *saving;
    window.setDocumentSaving(std::move(saving));
    window.tlWindow()->show();
    document->updateChangeCount(MyDocument::ChangeType::Done);
    EXPECT_TRUE(document->isDocumentEdited());
    // An edited document refuses to close: one save prompt is counted and the window stays
    // visible.
    EXPECT_FALSE(window.tlWindow()->close());
    EXPECT_EQ(prompts.prompts, 1);
    EXPECT_TRUE(window.tlWindow()->isVisible());

    document->updateChangeCount(MyDocument::ChangeType::Cleared);
    // Once the change count is cleared, the window closes without another prompt.
    EXPECT_TRUE(window.tlWindow()->close());
    EXPECT_FALSE(window.tlWindow()->isVisible());
    EXPECT_EQ(prompts.prompts, 1);
}

TEST_F(MainWindowTest, ClosingWithoutAnUndoFolderLeavesTheWorkingFolderAlone)
{
    VanteloViewController& window = launch();
    // A file stands where the application's data folder belongs, so there is no undo folder.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QString blockedHome = QString::fromStdString(scratch.file("blocked-data").string());
    QDir().mkpath(blockedHome);
    // A file named after the executable takes the place of the application's folder under
    // XDG_DATA_HOME. The QFile goes out of scope and closes at the end of this statement, leaving
    // an empty file.
    QFile(QDir(blockedHome).filePath(Bundle::executableName())).open(QIODevice::WriteOnly);
    const QString workingFolder = QString::fromStdString(scratch.file("working").string());
    QDir().mkpath(workingFolder);
    const QString keep = QDir(workingFolder).filePath("keep.txt");
    QFile(keep).open(QIODevice::WriteOnly);
    const QString previousFolder = QDir::currentPath();
    qputenv("XDG_DATA_HOME", blockedHome.toUtf8());
    QDir::setCurrent(workingFolder);

    window.close();

    // The working folder and XDG_DATA_HOME are restored before the check, so a failure does not
    // leave them changed for later tests.
    QDir::setCurrent(previousFolder);
    qputenv("XDG_DATA_HOME", dataHome);
    EXPECT_TRUE(QFileInfo::exists(keep));
}

TEST_F(MainWindowTest, DocumentReadsAndWritesNoData)
{
    launch();
    Error error;
    // Writing data always fails with kWriteErrorCode in the OSStatus domain. Reading empty data
    // succeeds, even with a null error pointer.
    EXPECT_FALSE(document->dataOfType("public.jpeg", &error).has_value());
    EXPECT_EQ(error, Error(Error::osStatusDomain, MyDocument::kWriteErrorCode));
    EXPECT_TRUE(document->readFromData({}, "public.jpeg", nullptr));
}

TEST_F(MainWindowTest, PrintingNeedsAPictureAndUsesOneMargin)
{
    VanteloViewController& window = launch();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString output = QString::fromStdString(scratch.file("print.pdf").string());
    printer.setOutputFileName(output);

    Error error;
    // Without a picture, printing fails with "Print error" in the document's error domain.
    EXPECT_FALSE(document->printOperationWithSettings(printer, &error));
    EXPECT_EQ(error.domain(), MyDocument::kErrorDomain);
    EXPECT_EQ(error.code(), MyDocument::kPrintErrorCode);
    EXPECT_EQ(error.localizedDescription(), "Print error");

    window._setImage(photo(), false);
    ASSERT_TRUE(document->printOperationWithSettings(printer, &error));
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Point);
    // All four page margins are equal, and the PDF written is not empty.
    EXPECT_DOUBLE_EQ(margins.left(), margins.right());
    EXPECT_DOUBLE_EQ(margins.top(), margins.bottom());
    EXPECT_DOUBLE_EQ(margins.left(), margins.top());
    EXPECT_GT(QFileInfo(output).size(), 0);
}

TEST_F(MainWindowTest, PrintingThatCannotStartIsAnError)
{
    VanteloViewController& window = launch();
    window._setImage(photo(), false);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder for the PDF is never created, so printing cannot start.
    printer.setOutputFileName(
        QString::fromStdString(scratch.file("missing/folder/print.pdf").string()));

    Error error;
    EXPECT_FALSE(document->printOperationWithSettings(printer, &error));
    EXPECT_EQ(error.domain(), MyDocument::kErrorDomain);
    EXPECT_EQ(error.code(), MyDocument::kPrintErrorCode);
}

TEST_F(MainWindowTest, KeyShortcutRunsAnItemThatBecameUsableSinceTheMenuLastOpened)
{
    VanteloViewController& window = launch();
    QAction* undo = nullptr;
    // The undo item is searched for in the third menu of the menu bar by its action name.
    for (QAction* item : menu->menuBar()->actions().value(2)->menu()->actions()) {
        if (MainMenu::actionName(item) == QLatin1String("buttonUndoClick"))
            undo = item;
    }
    ASSERT_NE(undo, nullptr);
    window._hideSplashView();
    menu->validateItem(undo);
    // Before a photo is set, validation leaves Undo disabled.
    EXPECT_FALSE(undo->isEnabled());

    window._setImage(photo(), false);
    ASSERT_TRUE(runUntil([&] { return photoStepRecorded(window); }));
    NotificationCenter::defaultCenter().post("UndoManagerStackChanged");
    window.tlWindow()->show();
    window.tlWindow()->activateWindow();
    // The window must be active for Ctrl+Z to reach it. The shortcut then runs Undo even though
    // the item was disabled at its last validation, and the picture is cleared.
    ASSERT_TRUE(runUntil([&] { return QApplication::activeWindow() == window.tlWindow(); }));
    QTest::keyClick(window.tlWindow(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window.image().isNull());
}

} // namespace
