// When each item of the main menu is enabled, written out for every action the menu names, in
// the window with a photo in the painter: normally, in plug-in mode, while a pane covers the
// window, and while the start panel does. Then the mask item's check mark, the export items with
// and without an application for them, and shortcuts that must do nothing.
#include "EraseWindowFixture.h"

#include "platform/foundation/Workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>

using namespace erasewindow;

namespace {

// The states in the four situations: normal, plug-in mode, covered, under the start panel.
struct Expected {
    // Matched against MainMenu::actionName of a menu item; when the menu has no item with this
    // name, item() makes one, so the row is still checked through the same window call.
    const char* action;
    bool normal;
    bool plugin;
    bool covered;
    bool startPanel;
};

// A photo is open in erase mode with no undo history; the clipboard is empty; no application
// for the exports is installed; the share button is disabled.
const Expected kExpected[] = {
    {"aboutMenuItemClick", true, true, true, true},
    {"preferencesMenuItemClick", true, true, false, false},
    {"showEXIFInfoForCurrentImage", true, true, false, false},
    {"installPluginsMenuItemClick", true, true, true, true},
    {"closeApplication", true, true, true, true},
    {"openImage", true, false, false, true},
    {"importItemClick", true, false, false, true},
    {"importFromIMediaMenuItemClick", true, false, false, false},
    {"saveImage", true, false, false, false},
    {"revertToOriginalButtonClick", true, true, false, false},
    {"runPageLayout", false, false, false, false},
    {"printDocument", true, true, false, false},
    {"performClose", true, true, true, true},
    {"buttonUndoClick", false, false, false, false},
    {"buttonRedoClick", false, false, false, false},
    {"copy", true, false, false, false},
    {"paste", false, false, false, false},
    {"invertMask", false, false, false, false},
    {"clearMask", false, false, false, false},
    {"showMask", false, false, false, false},
    {"addPresetWithShareCodeClick", false, false, false, false},
    {"restorePresetsClick", false, false, false, false},
    {"zoomInClick", true, true, false, false},
    {"zoomOutClick", true, true, false, false},
    {"zoomToActualSizeClick", true, true, false, false},
    {"zoomToFitClick", true, true, false, false},
    {"buttonCompareClick", true, true, false, false},
    {"buttonCropClick", false, false, false, false},
    {"enterRotationMode", false, false, false, false},
    {"onBackgroundMenuItemClick", true, false, false, false},
    {"toggleFullScreen", true, true, true, true},
    {"enterFullScreenMode", true, true, false, false},
    {"qkToolButtonClick", false, false, false, false},
    {"buttonShareClick", false, false, false, false},
    {"helpMenuItemClick", true, true, false, false},
    {"showWelcomeScreen", true, true, true, true},
    {"supportMenuItemClick", true, true, true, true},
    {"acknowledgementsMenuItemClick", true, true, true, true},
    {"exportToIPhotoItemClick", false, false, false, false},
    {"exportToApertureItemClick", false, false, false, false},
    {"exportToPhotoshopItemClick", false, false, false, false},
    {"exportToPhotoshopElementsItemClick", false, false, false, false},
    {"exportToLightroomClick", false, false, false, false},
    {"eraseHelpVideosClick", true, true, true, true},
    {"cloneHelpVideoClick", true, true, true, true},
    {"retouchHelpVideoClick", true, true, true, true},
    {"adjustHelpVideoClick", true, true, true, true},
    {"cropHelpVideoClick", true, true, true, true},
    {"removeSingleObjectClick", true, true, true, true},
    {"removeMultipleObjectClick", true, true, true, true},
    {"removeSkinClick", true, true, true, true},
    {"removeObjectsUsing2AlgorithmsClick", true, true, true, true},
    {"removeWatermarksClick", true, true, true, true},
    {"removeWiresClick", true, true, true, true},
};

// Flattens a menu tree depth first, in menu order, into the items that carry an action name: an
// entry with a submenu is replaced by that submenu's items, to any depth, and items whose action
// name is empty are dropped.
QList<QAction*> allItems(const QList<QAction*>& items)
{
    QList<QAction*> all;
    for (QAction* item : items) {
        // The submenu entry itself is never returned, only what lies under it.
        if (QMenu* submenu = MainMenu::submenu(item))
            all.append(allItems(submenu->actions()));
        else if (!MainMenu::actionName(item).isEmpty())
            all.append(item);
    }
    return all;
}

// Points the application lookup for the exports at the test's own temporary folder and empties the
// clipboard, so the export and paste rows of the table start disabled.
class MenuValidation : public EraseWindowFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first; the environment is changed after it.
        EraseWindowFixture::SetUp();
        // No application for the exports: only the test's folders are searched.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        // This subfolder is never created, so the system's shared data folders are left out of the
        // search.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(dataHome.path() + "/none"));
        // The clipboard is shared by the whole process; clearing it keeps paste disabled whatever
        // an earlier test left there.
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        EraseWindowFixture::TearDown();
        // Runs after the base teardown has closed the window, which puts back the variables the
        // process started with.
        restore("XDG_DATA_HOME", savedDataHome);
        restore("XDG_DATA_DIRS", savedDataDirs);
    }
    // qgetenv gives a null array for an unset variable; such a variable is unset again rather than
    // set to an empty value.
    static void restore(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    // Launches with the given arguments, writes a 60 x 40 gradient PNG to the scratch folder and
    // opens it. It then brings the window to the state the table assumes.
    void openInPainter(const QStringList& arguments)
    {
        launch(arguments);
        openFile(photofiles::write(scratchFile("photo.png"), UniformType::png,
                                   canvastest::gradientPicture(60, 40)));
        // Opening may leave undo steps; clearing them is what makes the undo and redo rows false
        // in every column.
        document->undoManager()->removeAllActions();
        // Runs after the clear so the window's undo and redo state follows the empty history.
        window().validateUndoRedoButtonsState();
        // The share row expects false in every column, so the button is turned off by hand.
        window().tlWindow()->findChild<TLButton*>("shareButton")->setEnabled(false);
    }

    // The item of the action in the main menu, or one made for an action the menu has no item for.
    QAction* item(const QString& action)
    {
        // The whole menu bar is searched on every call; when two items share a name, the first in
        // menu order wins.
        for (QAction* candidate : allItems(menu->menuBar()->actions())) {
            if (MainMenu::actionName(candidate) == action)
                return candidate;
        }
        // A new item is made on each call for an action the menu lacks.
        return menu->makeItem(action, action, {});
    }
    // Reads only the window's answer for the item; the item's own enabled flag is not consulted.
    bool enabled(const char* action) { return window().validateUserInterfaceItem(item(action)); }

    // Read when the fixture is constructed, before SetUp changes the variables, so TearDown can
    // restore them.
    QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    QByteArray savedDataDirs = qgetenv("XDG_DATA_DIRS");
    // Removed with its contents when the fixture is destroyed, which is after TearDown.
    QTemporaryDir dataHome;
};

// Each named item in the menu bar, at any depth, must have a row in kExpected, so a new menu item
// cannot go unchecked.
TEST_F(MenuValidation, EveryActionOfTheMenuHasItsWrittenOutState)
{
    QSet<QString> listed;
    for (const Expected& expected : kExpected)
        listed.insert(expected.action);
    // No photo is opened: only the menu's structure is needed here.
    launch();
    for (QAction* menuItem : allItems(menu->menuBar()->actions())) {
        const QString action = MainMenu::actionName(menuItem);
        // Quitting and the recent list belong to the document controller, not the window.
        if (documentController->respondsToAction(action))
            continue;
        // The action's name is printed with a failure, so the missing row can be found.
        EXPECT_TRUE(listed.contains(action)) << action.toStdString();
    }
}

// All three columns are checked on one window in order. The pane is never taken away, so the
// start-panel column is checked with both the pane and the panel up.
TEST_F(MenuValidation, StatesNormallyCoveredAndUnderTheStartPanel)
{
    openInPainter({"quorvel"});
    for (const Expected& expected : kExpected)
        EXPECT_EQ(enabled(expected.action), expected.normal) << expected.action << " normally";
    window().setDisabledInteractions(true);
    for (const Expected& expected : kExpected)
        EXPECT_EQ(enabled(expected.action), expected.covered) << expected.action << " covered";
    // The assertion makes sure the panel really is up; otherwise the last loop would only repeat
    // the covered check.
    window()._showSplashView();
    ASSERT_TRUE(window().isSplashViewShown());
    for (const Expected& expected : kExpected)
        EXPECT_EQ(enabled(expected.action), expected.startPanel)
            << expected.action << " under the start panel";
}

TEST_F(MenuValidation, StatesInPluginMode)
{
    // A separate launch, since the flag is given as a launch argument.
    openInPainter({"quorvel", "-TLPluginMode"});
    // Stops the test if the argument did not switch on plug-in mode, since the column would then
    // be meaningless.
    ASSERT_TRUE(window().isPluginMode());
    for (const Expected& expected : kExpected)
        EXPECT_EQ(enabled(expected.action), expected.plugin)
            << expected.action << " in plug-in mode";
}

// In erase mode the table expects the three mask items off; retouch mode turns them on, and
// validation keeps the show-mask item's check mark equal to the canvas's state.
TEST_F(MenuValidation, MaskItemsFollowRetouchModeAndShowMaskCarriesItsState)
{
    openInPainter({"quorvel"});
    window().retouchButtonClick();
    ASSERT_EQ(canvas()->mode(), CIZuradEriraView::Retouch);
    // The same item object is kept, so its check mark can be followed across the calls below.
    QAction* showMask = item("showMask");
    for (const char* action : {"invertMask", "clearMask", "showMask"})
        EXPECT_TRUE(enabled(action)) << action;
    // The validation of "showMask" in the loop above has already set the check mark.
    EXPECT_EQ(showMask->isChecked(), canvas()->isShowMask());

    // The item is passed as the sender; the canvas, the item and the palette's button all end up
    // on.
    window().showMask(showMask);
    EXPECT_TRUE(canvas()->isShowMask());
    EXPECT_TRUE(showMask->isChecked());
    EXPECT_EQ(palette().showMaskButton()->state(), 1);
    // Puts the check mark out of step with the canvas by hand.
    showMask->setChecked(false);
    EXPECT_TRUE(enabled("showMask"));
    EXPECT_TRUE(showMask->isChecked()); // validation puts the canvas's state back on the item
    // With the item and the canvas in step again, a second call turns both off.
    window().showMask(showMask);
    EXPECT_FALSE(canvas()->isShowMask());
    EXPECT_FALSE(showMask->isChecked());
}

// An export item turns on once a desktop entry it looks for is found in the searched data folders.
TEST_F(MenuValidation, ExportItemsNeedAnInstalledApplication)
{
    openInPainter({"quorvel"});
    EXPECT_FALSE(enabled("exportToPhotoshopItemClick"));
    EXPECT_FALSE(enabled("exportToLightroomClick"));
    // XDG_DATA_HOME now points here, so the entries go into its applications folder.
    QDir(dataHome.path()).mkpath("applications");
    // Two entries are written; the test only requires that the Photoshop and Lightroom items turn
    // on with both present.
    for (const char* id : {"org.gimp.GIMP.desktop", "darktable.desktop"}) {
        QFile entry(dataHome.filePath(QStringLiteral("applications/") + id));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        // A minimal desktop entry: its type, a name and a command that takes a list of files.
        entry.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=true %F\n");
    }
    // The window is not launched again, so these expect the lookup to run anew at validation time.
    EXPECT_TRUE(enabled("exportToPhotoshopItemClick"));
    EXPECT_TRUE(enabled("exportToLightroomClick"));
    // Neither entry turns on the iPhoto item.
    EXPECT_FALSE(enabled("exportToIPhotoItemClick"));
}

// A shortcut must not run an action whose item is disabled: Ctrl+Z must not undo while a pane
// covers the window.
TEST_F(MenuValidation, ShortcutsOfDisabledItemsDoNothing)
{
    openInPainter({"quorvel"});
    // The mode click is the one undo step that Ctrl+Z can reverse.
    window().retouchButtonClick();
    QCoreApplication::processEvents(); // ends the click's undo group
    // Key events go to the active window; the wait covers activation arriving later than the call.
    QApplication::setActiveWindow(window().tlWindow());
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window().tlWindow(); }));

    // Under a progress pane Ctrl+Z leaves the mode as it is ...
    window().setDisabledInteractions(true);
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    // Still in retouch: the undo did not run.
    EXPECT_EQ(canvas()->mode(), CIZuradEriraView::Retouch);
    // ... and once the pane is gone it undoes the click.
    window().setDisabledInteractions(false);
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    // Back in the erase mode the photo was opened in, so the click was undone.
    EXPECT_EQ(canvas()->mode(), CIZuradEriraView::MarkForErase);
}

// The paste row is false in plug-in mode; here the shortcut is checked as well, with a picture
// actually on the clipboard.
TEST_F(MenuValidation, PasteDoesNothingInPluginMode)
{
    openInPainter({"quorvel", "-TLPluginMode"});
    QApplication::setActiveWindow(window().tlWindow());
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window().tlWindow(); }));
    // The clipboard takes ownership of the mime data.
    auto* data = new QMimeData;
    // The pixels are left as they are: only the presence of an image on the clipboard matters.
    data->setImageData(QImage(8, 8, QImage::Format_ARGB32));
    QApplication::clipboard()->setMimeData(data);
    const Picture before = window().image();
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    // Handles any work the shortcut posted before the pictures are compared.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window().image() == before);
    // Validation agrees with the shortcut: the item stays disabled even with an image on the
    // clipboard.
    EXPECT_FALSE(enabled("paste"));
}

} // namespace
