// The custom title-bar window, its buttons and the click monitor.
#include "KitTestSupport.h"

#include "kit/OWTitlebarContainer.h"
#include "kit/QKView.h"
#include "kit/QKWindow.h"
#include "kit/TLCloseWindowButton.h"
#include "kit/TLTitleBarLessWindow.h"
#include "kit/TLTitlebarView.h"
#include "kit/TLWindow.h"
#include "kit/TLWindowButton.h"
#include "kit/TextEditingClickMonitor.h"
#include "kit/WindowResizeGrips.h"
#include "kit/WindowSheet.h"
#include "kit/services/DocumentControllerServices.h"
#include "kit/services/MainWindowServices.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using kittest::NotificationCounter;

namespace {

// allow answers windowShouldClose; willClose counts the closes that went ahead.
class ClosingDelegate : public TLWindowDelegate {
public:
    bool allow = true;
    int willClose = 0;
    bool windowShouldClose(QWidget*) override { return allow; }
    void windowWillClose(QWidget*) override { ++willClose; }
};

// Serves as both main window and document controller, returning itself as the current controller,
// so keys the window passes on land in keys; the other members return null or do nothing.
class KeyRecorder : public MainWindowServices, public DocumentControllerServices {
public:
    QStringList keys;
    QWidget* window() const override { return nullptr; }
    PaletteServices* drawingToolbar() const override { return nullptr; }
    void setDisabledInteractions(bool) override {}
    void keyDown(QKeyEvent* event) override { keys << "down " + event->text(); }
    void keyUp(QKeyEvent* event) override { keys << "up " + event->text(); }
    MainWindowServices* currentDocumentController() const override
    {
        // const_cast because the override is const but must return a non-const pointer to the
        // recorder itself.
        return const_cast<KeyRecorder*>(this);
    }
};

// What the window tells its delegate of full screen and minimising, in order.
class StateRecorder : public TLWindowDelegate {
public:
    // Each delegate call appended in arrival order.
    QStringList calls;
    void windowWillEnterFullScreen(QWidget*) override { calls << "will enter"; }
    void windowDidEnterFullScreen(QWidget*) override { calls << "did enter"; }
    void windowWillExitFullScreen(QWidget*) override { calls << "will exit"; }
    void windowDidExitFullScreen(QWidget*) override { calls << "did exit"; }
    void windowDidMiniaturize(QWidget*) override { calls << "minimised"; }
    void windowDidDeminiaturize(QWidget*) override { calls << "restored"; }
};

} // namespace

TEST(TLWindow, TitleBarIs69PointsAnd50InFullScreen)
{
    TLWindow window;
    window.resize(800, 500);
    ASSERT_TRUE(kittest::showAndWait(window));
    // Shown at 800 × 500, the bar and its container are 800 × 69 and the content fills the
    // remaining 431 below.
    EXPECT_DOUBLE_EQ(window.titleBarHeight(), 69);
    EXPECT_EQ(window.titleBarContainer()->geometry(), QRect(0, 0, 800, 69));
    EXPECT_EQ(window.contentView()->geometry(), QRect(0, 69, 800, 431));
    EXPECT_EQ(window.titleBarView()->geometry(), QRect(0, 0, 800, 69));

    // Telling the window full screen is coming shrinks the bar to 50, so the content grows to 450;
    // leaving brings back 69.
    window.windowWillEnterFullScreen();
    EXPECT_DOUBLE_EQ(window.titleBarHeight(), 50);
    EXPECT_EQ(window.contentView()->geometry(), QRect(0, 50, 800, 450));
    window.windowWillExitFullScreen();
    EXPECT_DOUBLE_EQ(window.titleBarHeight(), 69);

    // A height set by hand, 80, comes back after a full-screen round trip rather than 69.
    window.setTitleBarHeight(80);
    window.windowWillEnterFullScreen();
    window.windowWillExitFullScreen();
    EXPECT_DOUBLE_EQ(window.titleBarHeight(), 80);

    // With hiding off, full screen keeps the bar at its 80.
    window.setHideTitleBarInFullScreen(false);
    window.windowWillEnterFullScreen();
    EXPECT_DOUBLE_EQ(window.titleBarHeight(), 80);
}

TEST(TLWindow, ButtonsSitThreePointsBelowTheTopOfTheBar)
{
    TLWindow window;
    window.resize(800, 500);
    ASSERT_TRUE(kittest::showAndWait(window));
    // Close, hide and zoom sit 20 points apart from x 7, each 3 below the window's top.
    EXPECT_EQ(window.closeButton()->mapTo(&window, QPoint(0, 0)), QPoint(7, 3));
    EXPECT_EQ(window.hideButton()->mapTo(&window, QPoint(0, 0)), QPoint(27, 3));
    EXPECT_EQ(window.zoomButton()->mapTo(&window, QPoint(0, 0)), QPoint(47, 3));
    // The tracking rect spans the three, from 7 to 59 at the zoom button's right edge, so 52 wide
    // and 12 high.
    EXPECT_EQ(window.buttonTrackingRect(), QRect(7, 3, 52, 12));
    QAbstractButton* fullScreen = window.standardWindowButton(TLWindow::FullScreenButton);
    ASSERT_NE(fullScreen, nullptr);
    // The full-screen button sits at the other end, its right edge 7 in from the 800-wide window.
    EXPECT_EQ(fullScreen->geometry().right() + 1, 800 - 7);
    EXPECT_EQ(fullScreen->geometry().top(), 3);
    window.setCenterTrafficLightButtons(true);
    // y-up: round(500 - 34.5 - 6) = 460, so the top is 500 - 460 - 12 = 28 from the window's top.
    EXPECT_EQ(window.closeButton()->mapTo(&window, QPoint(0, 0)).y(), 28);
    // Asking for the close button by kind gives the same widget as closeButton.
    EXPECT_EQ(window.standardWindowButton(TLWindow::CloseButton), window.closeButton());
}

TEST(TLWindow, TheSameOrANullTitleBarViewChangesNothing)
{
    TLWindow window;
    window.resize(400, 300);
    ASSERT_TRUE(kittest::showAndWait(window));
    QPointer<QWidget> original = window.titleBarView();
    // Setting the view already in place, or null, leaves the original as it is.
    window.setTitleBarView(original);
    window.setTitleBarView(nullptr);
    EXPECT_EQ(window.titleBarView(), original.data());
    auto* replacement = new QWidget;
    // A new view deletes the old one, moves into the title-bar container and is sized to the full
    // 400 × 69 bar.
    window.setTitleBarView(replacement);
    EXPECT_TRUE(original.isNull());
    EXPECT_EQ(replacement->parentWidget(), window.titleBarContainer());
    EXPECT_EQ(replacement->geometry(), QRect(0, 0, 400, 69));
}

TEST(TLWindow, ADrawingBlockReplacesTheDefaultBar)
{
    TLWindow window;
    window.resize(300, 200);
    ASSERT_TRUE(kittest::showAndWait(window));
    int calls = 0;
    // The block paints the whole bar green; the pixels at rows 2 and 67 show nothing else drawn
    // over it.
    window.setTitleBarDrawingBlock(
        [&calls](QPainter& painter, bool, const QRectF& rect, const QPainterPath&) {
            ++calls;
            painter.fillRect(rect, QColor(10, 200, 30));
        });
    const QImage bar = kittest::render(*window.titleBarView());
    EXPECT_GT(calls, 0);
    EXPECT_EQ(bar.pixelColor(150, 2), QColor(10, 200, 30));
    EXPECT_EQ(bar.pixelColor(150, 67), QColor(10, 200, 30)); // no separator, no gradient

    TLWindow plain;
    plain.resize(300, 200);
    ASSERT_TRUE(kittest::showAndWait(plain));
    // Without a block the default bar is drawn light near its bottom and leaves the top-left pixel
    // transparent for the rounded corner.
    const QImage gradient = kittest::render(*plain.titleBarView());
    EXPECT_GT(gradient.pixelColor(150, 60).red(), 150); // the light default bar
    EXPECT_EQ(gradient.pixelColor(0, 1).alpha(), 0);    // rounded corner left open
}

TEST(TLWindow, DoubleClickMinimisesOnlyWithTheSettingOn)
{
    UserDefaults& defaults = UserDefaults::standard();
    // Unset, false and true in turn: only true minimises on a title-bar double-click.
    for (const QVariant& setting : {QVariant(), QVariant(false), QVariant(true)}) {
        defaults.setObject(TLTitlebarView::kMiniaturizeOnDoubleClickKey, setting);
        TLWindow window;
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseDClick(window.titleBarView(), Qt::LeftButton, {}, QPoint(200, 30));
        EXPECT_EQ(window.isMinimized(), setting.toBool()) << setting.toString().toStdString();
    }
    // Removes the key so later tests start with it unset.
    defaults.removeObject(TLTitlebarView::kMiniaturizeOnDoubleClickKey);
}

TEST(TLWindow, DraggingTheBarMovesTheWindow)
{
    TLWindow window;
    window.resize(400, 300);
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    QWidget* bar = window.titleBarView();
    // Press and move first at the same point, then move 30 right and 20 down; after the release
    // the window has moved by (30, 20).
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(200, 30));
    QMouseEvent drag(QEvent::MouseMove, QPointF(200, 30), bar->mapToGlobal(QPointF(200, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &drag);
    QMouseEvent moved(QEvent::MouseMove, QPointF(230, 50), bar->mapToGlobal(QPointF(230, 50)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &moved);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(230, 50));
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
}

TEST(TLWindow, TheDelegateProxyForwardsAndPlacesSheets)
{
    TLWindow window;
    window.resize(500, 400);
    ASSERT_TRUE(kittest::showAndWait(window));
    ClosingDelegate delegate;
    window.setDelegate(&delegate);
    EXPECT_EQ(window.delegate(), &delegate);
    // A sheet asked for at the window's top, y 400 in y-up coordinates of the 400-high window, is
    // placed at 331 = 400 - 69, just under the bar. sheetFrame centres a 100-wide sheet, (500 -
    // 100) / 2 = 200, with its top at the bar's 69.
    EXPECT_EQ(window.positionSheet(nullptr, geo::Rect(0, 400, 500, 0)), geo::Rect(0, 331, 500, 0));
    EXPECT_EQ(WindowSheet::sheetFrame(&window, QSize(100, 50)), QRect(200, 69, 100, 50));

    window.show();
    // A refusing delegate stops the close and is not told the window will close; once it allows,
    // close succeeds and windowWillClose is called once.
    delegate.allow = false;
    EXPECT_FALSE(window.close());
    EXPECT_EQ(delegate.willClose, 0);
    delegate.allow = true;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(delegate.willClose, 1);
}

TEST(TLWindow, KeysNoControlTookGoToTheMainWindowController)
{
    KeyRecorder controller;
    // Makes the recorder the shared document controller, whose current controller is itself.
    DocumentControllerServices::setShared(&controller);
    TLWindow window;
    // A space press whose text is " " and an 'a' release reach the recorder as "down  " and "up
    // a", since no control in the window takes them.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(&window, &space);
    QKeyEvent letter(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&window, &letter);
    // Cleared before the checks, so the shared pointer does not outlive the recorder on the stack.
    DocumentControllerServices::setShared(nullptr);
    EXPECT_EQ(controller.keys, QStringList({"down  ", "up a"}));
    QCoreApplication::sendEvent(&window, &space); // no controller: nothing
}

TEST(TLWindow, TellsItsDelegateOfFullScreenOnceResizedAndOfMinimising)
{
    StateRecorder delegate;
    TLWindow window;
    window.setDelegate(&delegate);
    window.resize(400, 300);
    ASSERT_TRUE(kittest::showAndWait(window));
    // Real full-screen changes arrive asynchronously from the platform, so each waits up to 20
    // seconds for its will and did pair.
    window.showFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.calls.size() == 2; }, 20000));
    window.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.calls.size() == 4; }, 20000));
    // Minimising and restoring append one call each, after the four full-screen calls.
    window.showMinimized();
    window.showNormal();
    EXPECT_EQ(delegate.calls, QStringList({"will enter", "did enter", "will exit", "did exit",
                                           "minimised", "restored"}));
}

TEST(TLWindowButtons, HoverEditedAndFullScreenStates)
{
    TLCloseWindowButton close;
    TLWindowButton zoom(TLWindowButton::Zoom);
    // The zoom button uses the "full" images; the alternate state adds "_on".
    EXPECT_EQ(close.shownImage(), SkinImage::named("close"));
    EXPECT_EQ(zoom.shownImage(), SkinImage::named("full"));
    close.setIsAlternateState(true);
    zoom.setIsAlternateState(true);
    EXPECT_EQ(close.shownImage(), SkinImage::named("close_on"));
    EXPECT_EQ(zoom.shownImage(), SkinImage::named("full_on"));
    // Dirty shows "close_changed_on" whether or not the alternate state is set, and clearing dirty
    // goes back to "close".
    close.setDirty(true);
    EXPECT_EQ(close.shownImage(), SkinImage::named("close_changed_on"));
    close.setIsAlternateState(false);
    EXPECT_EQ(close.shownImage(), SkinImage::named("close_changed_on"));
    close.setDirty(false);
    EXPECT_EQ(close.shownImage(), SkinImage::named("close"));

    TLWindow window;
    // Marking the document edited marks the close button dirty.
    window.setDocumentEdited(true);
    EXPECT_TRUE(window.closeButton()->isDirty());
    EXPECT_TRUE(window.isDocumentEdited());
}

TEST(TLWindowButtons, EnteringTheGroupHoversAllThree)
{
    TLWindow window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The three buttons share a parent; entering it sets the alternate state on each of them, and
    // leaving clears it.
    QWidget* group = window.closeButton()->parentWidget();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(group, &enter);
    EXPECT_TRUE(window.hideButton()->isAlternateState());
    EXPECT_TRUE(window.zoomButton()->isAlternateState());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(group, &leave);
    EXPECT_FALSE(window.closeButton()->isAlternateState());
}

TEST(WindowResizeGrips, LineTheEdgesAndResizeWithoutAWindowManager)
{
    TLWindow window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto& grips = window.resizeGrips()->grips();
    // Eight grips; index 1 is the right-hand one, 4 wide at x 396 and running from y 6 to 294, 6
    // short of each end.
    ASSERT_EQ(grips.size(), 8u);
    QWidget* right = grips[1];
    EXPECT_EQ(right->geometry(), QRect(396, 6, 4, 288));
    const QPoint inside(2, 100);
    // Pressing inside it and dragging 50 right widens the window by 50, from 400 to 450.
    QTest::mousePress(right, Qt::LeftButton, {}, inside);
    QMouseEvent drag(QEvent::MouseMove, QPointF(inside + QPoint(50, 0)),
                     right->mapToGlobal(QPointF(inside + QPoint(50, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(right, &drag);
    QTest::mouseRelease(right, Qt::LeftButton, {}, inside + QPoint(50, 0));
    EXPECT_EQ(window.width(), 450);
}

// The owner's "not resizable" and the window's own state both hide the grips; neither undoes the
// other.
TEST(WindowResizeGrips, StayHiddenWhileTheOwnerForbidsResizingWhateverTheWindowDoes)
{
    TLWindow window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WindowResizeGrips& grips = *window.resizeGrips();
    // Counts the grips now visible; all 8 means shown and none means hidden.
    const auto visibleGrips = [&] {
        return std::count_if(grips.grips().begin(), grips.grips().end(),
                             [](QWidget* grip) { return grip->isVisible(); });
    };
    const auto gripsShown = [&] { return visibleGrips() == 8; };
    const auto gripsHidden = [&] { return visibleGrips() == 0; };
    ASSERT_TRUE(gripsShown());

    // The owner forbids resizing, which hides the grips; a maximise and restore must not bring
    // them back.
    grips.setResizable(false);
    EXPECT_TRUE(gripsHidden());
    window.showMaximized();
    window.showNormal();
    // Lets the window's state changes arrive before checking.
    QCoreApplication::processEvents();
    EXPECT_TRUE(gripsHidden()) << "a restored window is still not resizable";

    // Now the reverse: maximised, the window hides the grips itself, so allowing resizing shows
    // none until the window is restored.
    window.showMaximized();
    QCoreApplication::processEvents();
    grips.setResizable(true);
    EXPECT_TRUE(gripsHidden()) << "a maximised window has no grips";
    window.showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(gripsShown());
}

TEST(TextEditingClickMonitor, AClickWhileEditingPostsOnceAndIsStillDelivered)
{
    // Runs once with a TLWindow, placing the widgets in its content view, and once with a plain
    // QKWindow.
    for (const bool useTLWindow : {true, false}) {
        std::unique_ptr<QWidget> window;
        QWidget* content = nullptr;
        if (useTLWindow) {
            auto* tl = new TLWindow;
            content = tl->contentView();
            // The unique_ptr owns the window; the edit and background are owned by the content
            // through their Qt parents.
            window.reset(tl);
        } else {
            window = std::make_unique<QKWindow>();
            content = window.get();
        }
        window->resize(400, 300);
        auto* edit = new QLineEdit(content);
        edit->setGeometry(10, 10, 100, 24);
        auto* background = new QKView(content);
        background->setGeometry(150, 10, 100, 100);
        window->show();
        window->activateWindow();
        // The window must be active and the edit must hold the focus, so that a text is being
        // edited.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        edit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), edit);

        NotificationCounter resign("resignFirstResponderFromNotification");
        NotificationCounter delivered("CloseCompareIfNeed");
        // Clicking the background while editing posts resignFirstResponderFromNotification once,
        // with the click's location in the window's coordinates, and the click still reaches the
        // view, which posts CloseCompareIfNeed.
        QTest::mouseClick(background, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(resign.count(), 1) << useTLWindow;
        EXPECT_EQ(delivered.count(), 1) << useTLWindow;
        EXPECT_EQ(resign.last().userInfo.value("locationInWindow").toPointF(),
                  QPointF(background->mapTo(window.get(), QPoint(20, 20))));

        // With nothing edited, a click posts no resign but is delivered as before.
        edit->clearFocus();
        QTest::mouseClick(background, Qt::LeftButton, {}, QPoint(30, 30));
        EXPECT_EQ(resign.count(), 1) << "nothing is being edited";
        EXPECT_EQ(delivered.count(), 2);
    }
}

TEST(TLTitleBarLessWindow, IsTransparentAndFrameless)
{
    TLTitleBarLessWindow window;
    // The window has a translucent background and no frame, and may become the key window.
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(TLTitleBarLessWindow::canBecomeKeyWindow());
}
