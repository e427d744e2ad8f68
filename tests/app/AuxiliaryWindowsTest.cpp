// The main window as the hub of its auxiliary windows: one controller of each kind while its
// window lives, modal windows that end their loops, the import window as the only one whose files
// open, the media browser, the support link and the menu items' rules. Every photo they hand over
// goes through the save question first.
#include "OpenWindowFixture.h"

#include "app/AuxiliaryWindowHub.h"
#include "app/MediaBrowserOwner.h"
#include "app/saving/SavePrompt.h"
#include "export/AboutWindowController.h"
#include "export/AcknowledgementsWindowController.h"
#include "export/MediaBrowserPanelController.h"
#include "export/MediaLibraryController.h"
#include "export/MediaObjectListModel.h"
#include "export/MediaParser.h"
#include "export/PicturesFolderParser.h"
#include "export/PreferencesWindowController.h"
#include "export/QKImportWindowController.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/ModalWindowLoop.h"
#include "support/UrlCatcher.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTimer>

namespace {

using openwindow::AnsweringSaving;
using openwindow::OpenWindowFixture;

// Depth-first search through the given items and every submenu for the item whose action name
// matches; nullptr when none does.
QAction* itemWithAction(const QList<QAction*>& items, const QString& action)
{
    for (QAction* item : items) {
        if (MainMenu::actionName(item) == action)
            return item;
        if (QMenu* submenu = MainMenu::submenu(item)) {
            if (QAction* found = itemWithAction(submenu->actions(), action))
                return found;
        }
    }
    return nullptr;
}

class AuxiliaryWindows : public OpenWindowFixture {
protected:
    void SetUp() override
    {
        // Whatever fails, no modal loop outlives the deadline.
        loopGuard.setInterval(kDeadlineMilliseconds);
        // Whatever a test's scheduled step does, the guard stops the running modal loop after the
        // deadline, so a window that never ends fails the test instead of hanging it.
        QObject::connect(&loopGuard, &QTimer::timeout, [] { ModalWindowLoop::stopModal(); });
        loopGuard.start();
    }

    AuxiliaryWindowHub& hub() { return *window().auxiliaryWindows(); }
    void perform(const char* action)
    {
        window().performAction(QString::fromLatin1(action), nullptr);
    }
    // Runs step on a later turn, inside whatever modal loop runs by then.
    void later(std::function<void()> step) { QTimer::singleShot(0, &loopGuard, std::move(step)); }

    // An import window that looks for no devices.
    QKImportWindowController& quietImportWindow()
    {
        // The factory gives the hub an import controller whose camera and scanner finders return
        // empty lists, so opening the import window starts no device search.
        return hub().controller<QKImportWindowController>(
            [] {
                auto import = std::make_unique<QKImportWindowController>();
            import->setDeviceFinders([](QString*) { return std::vector<CameraDeviceInfo>();
            },
            [](QString*) { return std::vector<ScannerDeviceInfo>(); });
        return import;
    });
}

AnsweringSaving&
answeringSaving()
{
    auto saving = std::make_unique<AnsweringSaving>();
    AnsweringSaving& answering = *saving;
    // Ownership moves to the window; the returned reference lets the test read the question count
    // and answer the question later.
    window().setDocumentSaving(std::move(saving));
    return answering;
}

// An open photo with unsaved edits.
void openEditedPhoto()
{
    openAndWait(dataFile("coffee.png"));
    // Counting a change makes the document edited, so opening another photo first asks whether to
    // save this one.
    document->updateChangeCount(MyDocument::ChangeType::Done);
}

QTimer loopGuard;
};

TEST_F(AuxiliaryWindows, EachWindowHasOneControllerUntilItIsDone)
{
    struct Case {
        const char* action;
        std::function<WindowController*(AuxiliaryWindowHub&)> existing;
    };
    // Each case pairs a menu action with a lookup of the hub's controller of that kind, which is
    // nullptr until the first command.
    const Case cases[] = {
        {"preferencesMenuItemClick",
         [](AuxiliaryWindowHub& h) { return h.existing<PreferencesWindowController>(); }},
        {"acknowledgementsMenuItemClick",
         [](AuxiliaryWindowHub& h) { return h.existing<AcknowledgementsWindowController>(); }},
    };
    launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(c.existing(hub()), nullptr) << "made on first use";
        perform(c.action);
        WindowController* first = c.existing(hub());
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->loadedWindow()->isVisible());
        // The hub is the controller's delegate; closing below then checks that the hub drops its
        // entry.
        EXPECT_EQ(first->delegate(), &hub());
        perform(c.action);
        EXPECT_EQ(c.existing(hub()), first) << "a second command shows the same window";

        QPointer<WindowController> closed = first;
        first->close();
        // The QPointer turns null only when the controller is deleted; both the hub's release and
        // the deletion can come on later event turns, hence the polling.
        ASSERT_TRUE(waitFor([&] { return c.existing(hub()) == nullptr && closed.isNull(); }));
        perform(c.action);
        ASSERT_NE(c.existing(hub()), nullptr) << "the next command makes a new one";
        // Closes the new window so the next case starts with none of its kind open.
        c.existing(hub())->close();
    }
}

TEST_F(AuxiliaryWindows, AboutRunsModallyUntilItsOkAndMeetsASecondRequestWithTheSameWindow)
{
    launch();
    AboutWindowController* shown = nullptr;
    AboutWindowController* shownAgain = nullptr;
    // The about command runs a modal loop and returns only when that loop ends, so the checks on
    // the running window are scheduled to run inside it.
    later([&] {
        shown = hub().existing<AboutWindowController>();
        EXPECT_EQ(ModalWindowLoop::modalWindow(), shown ? shown->loadedWindow() : nullptr);
        perform("aboutMenuItemClick"); // returns at once: the window already runs
        shownAgain = hub().existing<AboutWindowController>();
        if (shown)
            shown->okButtonClick();
    });
    // Returns once okButtonClick in the scheduled step ends the loop, or when the guard stops it.
    perform("aboutMenuItemClick");

    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shownAgain, shown);
    EXPECT_FALSE(ModalWindowLoop::isRunning());
    EXPECT_EQ(hub().existing<AboutWindowController>(), nullptr) << "released once it ended";
}

TEST_F(AuxiliaryWindows, ClosingTheDocumentEndsTheImportAndAboutWindows)
{
    launch();
    QKImportWindowController& import = quietImportWindow();
    QPointer<QKImportWindowController> importWindow = &import;
    bool importReturned = false;
    // The outer step runs inside the about loop and starts the import loop; the inner step runs
    // inside the import loop and closes every modal window, which must unwind both loops for the
    // outer perform to return.
    later([&] {
        // The import window opens over the about window; then the document closes.
        later([&] {
            EXPECT_EQ(ModalWindowLoop::modalWindow(),
                      importWindow ? importWindow->loadedWindow() : nullptr);
            window().closeModalWindows();
        });
        perform("importItemClick");
        // Set only when the import command returned, that is when its loop ended while the about
        // loop still ran.
        importReturned = true;
    });
    perform("aboutMenuItemClick");

    EXPECT_TRUE(importReturned);
    EXPECT_FALSE(ModalWindowLoop::isRunning());
    EXPECT_EQ(hub().existing<QKImportWindowController>(), nullptr);
    EXPECT_EQ(hub().existing<AboutWindowController>(), nullptr);
    // The hub drops the import controller at once, but its deletion can come later, so the
    // QPointer is polled.
    EXPECT_TRUE(waitFor([&] { return importWindow.isNull(); }));
}

TEST_F(AuxiliaryWindows, OnlyTheImportWindowsFilesOpenAfterTheSaveQuestion)
{
    launch();
    AnsweringSaving& question = answeringSaving();
    openEditedPhoto();
    const QUrl chelsea = QUrl::fromLocalFile(dataFile("chelsea.png"));

    QObject stranger;
    auto& about = hub().controller<AboutWindowController>(
        [] { return std::make_unique<AboutWindowController>(); });
    // A null sender, an unrelated object and the about window are all ignored: no save question is
    // asked for any of them.
    for (QObject* sender :
         {static_cast<QObject*>(nullptr), &stranger, static_cast<QObject*>(&about)}) {
        hub().openImageWithUrl(chelsea, sender);
        EXPECT_EQ(question.questions, 0)
            << (sender ? sender->metaObject()->className() : "no sender");
    }

    // From the import window the open goes ahead, but only through the save question; the current
    // photo stays until it is answered.
    hub().openImageWithUrl(chelsea, &quietImportWindow());
    ASSERT_EQ(question.questions, 1) << "the edited photo is offered for saving first";
    EXPECT_EQ(window().currentImageURL(), QUrl::fromLocalFile(dataFile("coffee.png")));
    question.answerDontSave();
    // The photo opens after the answer, on later turns; the address is checked once the opening
    // has finished.
    ASSERT_TRUE(waitFor([&] { return !opening().isOpening(); }));
    EXPECT_EQ(window().currentImageURL(), chelsea);
}

TEST_F(AuxiliaryWindows, TheSaveQuestionShowsAboveTheImportWindowAndItsAnswerOpensThePhoto)
{
    launch(); // with the real save question
    openEditedPhoto();
    QKImportWindowController& import = quietImportWindow();
    const QUrl chelsea = QUrl::fromLocalFile(dataFile("chelsea.png"));
    bool questionOnTop = false;
    // Runs inside the import window's modal loop, so the real save question must become the
    // application's modal window above it.
    later([&] {
        hub().openImageWithUrl(chelsea, &import);
        // The prompt is found among the main window's children by its object name; waitFor polls
        // until it is the modal window.
        auto* question = window().window()->findChild<QMessageBox*>(SavePrompt::kObjectName);
        questionOnTop = question && waitFor([&] {
                            return QGuiApplication::modalWindow() == question->windowHandle();
                        });
        for (QAbstractButton* button : question ? question->buttons() : QList<QAbstractButton*>()) {
            if (question->buttonRole(button) == QMessageBox::DestructiveRole)
                button->click(); // "Don't Save"
        }
        // Waits for the new photo before closing the import window, whose closing ends its loop so
        // perform returns.
        waitFor([&] { return window().currentImageURL() == chelsea; });
        import.close();
    });
    perform("importItemClick");

    EXPECT_TRUE(questionOnTop)
        << "the question takes input although the import window runs modally";
    EXPECT_EQ(window().currentImageURL(), chelsea);
}

class MediaBrowser : public AuxiliaryWindows {
protected:
    // The user's Pictures folder is one of the test's own.
    QString usePicturesFolder()
    {
        // Writes an XDG user-dirs file into the config location so that the Pictures location
        // resolves to the test's scratch folder.
        const QString pictures = scratchFile("Pictures");
        QDir().mkpath(pictures);
        const QString config =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QDir().mkpath(config);
        QFile dirs(config + "/user-dirs.dirs");
        EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(pictures).toUtf8());
        return pictures;
    }
};

TEST_F(MediaBrowser, TheCommandTogglesThePanelAndADoubleClickedPhotoOpensAfterTheSaveQuestion)
{
    const QString pictures = usePicturesFolder();
    ASSERT_TRUE(QFile::copy(dataFile("chelsea.png"), pictures + "/chelsea.png"));
    launch();
    AnsweringSaving& question = answeringSaving();
    openEditedPhoto();

    // The same command shows the one shared panel, hides it, and shows it again.
    perform("importFromIMediaMenuItemClick");
    MediaBrowserPanelController* panel = MediaBrowserPanelController::sharedPanelController();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isWindowVisible());
    perform("importFromIMediaMenuItemClick");
    EXPECT_FALSE(panel->isWindowVisible());
    perform("importFromIMediaMenuItemClick");
    ASSERT_TRUE(panel->isWindowVisible());

    // Selecting the Pictures node lists the folder on later turns; the one copied photo yields a
    // single row.
    panel->selectNode(0, MediaNode{"Pictures", pictures, false, {}});
    ASSERT_TRUE(waitFor([&] { return panel->objectModel()->rowCount() == 1; }));
    // A double-click hides the browser and asks the save question before the photo opens.
    EXPECT_TRUE(panel->doubleClickRow(0));
    EXPECT_FALSE(panel->isWindowVisible()) << "the browser hides";
    ASSERT_EQ(question.questions, 1);
    question.answerDontSave();
    ASSERT_TRUE(waitFor([&] { return !opening().isOpening(); }));
    EXPECT_EQ(window().currentImageURL(), QUrl::fromLocalFile(pictures + "/chelsea.png"));
}

TEST_F(MediaBrowser, PicturesWithoutALocationGetAnAlertAndOpenNothing)
{
    launch();
    AnsweringSaving& question = answeringSaving();
    MediaBrowserOwner& owner = *window().mediaBrowser();
    // An empty selection and an object with a null location both return false, and neither asks
    // the save question.
    EXPECT_FALSE(owner.libraryControllerDidDoubleClickSelectedObjects(nullptr, {}, {}));
    EXPECT_FALSE(owner.libraryControllerDidDoubleClickSelectedObjects(
        nullptr, {MediaObject{"x", QVariant()}}, {}));
    EXPECT_EQ(question.questions, 0);
    // The alert is found among the window's message boxes by its localised text.
    EXPECT_TRUE(waitFor([&] {
        const auto boxes = window().window()->findChildren<QMessageBox*>();
        return std::any_of(boxes.begin(), boxes.end(), [](QMessageBox* box) {
            return box->text() == tr_key("Cannot open this image");
        });
    }));
}

TEST_F(AuxiliaryWindows, TheParserQuestionsLeaveOutDevicesAndWebPhotos)
{
    launch();
    MediaBrowserOwner& owner = *window().mediaBrowser();
    struct NamedParser : MediaParser {
        QString parserName;
        QString name() const override { return parserName; }
        QString mediaType() const override { return MediaLibraryController::kMediaTypeImage; }
        MediaNode rootNode() const override { return {}; }
        std::vector<MediaObject> objectsInNode(const MediaNode&) const override { return {}; }
    };
    struct Case {
        QString name;
        bool loaded, kept;
    };
    // Per parser name, whether it should load and whether it is kept once loaded: devices are not
    // loaded but kept, web photos are loaded but dropped, the Pictures folder is both.
    const Case cases[] = {
        {PicturesFolderParser::kName, true, true},
        {MediaBrowserOwner::kDeviceParserName, false, true},
        {MediaBrowserOwner::kWebPhotosParserName, true, false},
    };
    for (const Case& c : cases) {
        NamedParser parser;
        parser.parserName = c.name;
        EXPECT_EQ(owner.parserControllerShouldLoadParser(nullptr, c.name, parser.mediaType()),
                  c.loaded)
            << c.name.toStdString();
        EXPECT_EQ(owner.parserControllerDidLoadParser(nullptr, parser, parser.mediaType()), c.kept)
            << c.name.toStdString();
    }
}

TEST_F(AuxiliaryWindows, SupportOpensTheSupportPageInTheBrowser)
{
    // The catcher records the addresses handed to the desktop browser, so the test can count them.
    testsupport::UrlCatcher browser;
    launch();
    perform("supportMenuItemClick");
    ASSERT_EQ(browser.urls.size(), 1);
    EXPECT_EQ(browser.urls.front(), QUrl(tr_key("kStringSupportLink")));
    EXPECT_EQ(browser.urls.front().scheme(), "https");
}

TEST_F(AuxiliaryWindows, MenuItemsFollowTheWindowAndThePluginMode)
{
    struct Case {
        const char* action;
        bool startPanel, photo, pluginPhoto;
    };
    const Case cases[] = {
        {"aboutMenuItemClick", true, true, true},
        {"supportMenuItemClick", true, true, true},
        {"acknowledgementsMenuItemClick", true, true, true},
        {"preferencesMenuItemClick", false, true, true},
        {"importItemClick", true, true, false},
        {"importFromIMediaMenuItemClick", false, true, false},
    };
    // Finds the item, lets the menu validate it against the window's current state and reads
    // whether it came out enabled; a missing item fails the test and counts as disabled.
    const auto enabled = [&](const char* action) {
        QAction* item = itemWithAction(menu->menuBar()->actions(), QString::fromLatin1(action));
        EXPECT_NE(item, nullptr) << action;
        if (!item)
            return false;
        menu->validateItem(item);
        return item->isEnabled();
    };
    launch();
    // The first checks run over the start panel, before any photo is open.
    ASSERT_TRUE(waitFor([&] { return window().isSplashViewShown(); }));
    for (const Case& c : cases)
        EXPECT_EQ(enabled(c.action), c.startPanel) << c.action << " over the start panel";
    openAndWait(dataFile("coffee.png"));
    for (const Case& c : cases)
        EXPECT_EQ(enabled(c.action), c.photo) << c.action << " with a photo";

    documentController.reset();
    // A second launch with the plug-in mode argument; with a photo open, the import window and the
    // media browser are then disabled.
    launch({"quorvel", "-TLPluginMode"});
    openAndWait(dataFile("coffee.png"));
    for (const Case& c : cases)
        EXPECT_EQ(enabled(c.action), c.pluginPhoto) << c.action << " in plug-in mode";
}

} // namespace
