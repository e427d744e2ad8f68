// Keys no control took, full screen and the window's size and state changes, in the real window
// (offscreen): held keys with X11's auto-repeat pairs, keys that belong to a text field or to an
// in-window dialog, the full-screen round trip, resize bursts, minimising with compare open, and
// what each window change closes (lists, quick help).
#include "EraseWindowFixture.h"

#include "app/BackgroundListPopover.h"
#include "app/WindowFrameAutosave.h"
#include "app/compare/CompareImageView.h"
#include "app/compare/CompareLayout.h"
#include "app/cropping/CropProportionsList.h"
#include "export/HelpViewController.h"
#include "kit/QKView.h"
#include "kit/ServiceUtils.h"
#include "kit/TLSlider.h"
#include "platform/ui/YFlip.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>

using namespace erasewindow;

namespace {

class WindowKeysAndEvents : public EraseWindowFixture {
protected:
    // At actual size a 2400 by 1600 picture is larger than the window, so the scrollers show,
    // which the Space hand needs.
    void openLargePhoto()
    {
        openPhoto(canvastest::gradientPicture(2400, 1600));
        window().zoomToActualSizeClick();
        ASSERT_FALSE(painter().areScrollersHidden());
    }

    // A key event as X11 delivers it, sent where the keyboard focus would send it: the canvas.
    void key(QEvent::Type type, Qt::Key code, const QString& text, bool repeat = false)
    {
        QKeyEvent event(type, code, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(canvas(), &event);
    }
    // A held key: the press, then repeat pairs (release, press), each checked while it is held.
    void holdKey(Qt::Key code, const QString& text, const std::function<bool()>& heldState)
    {
        key(QEvent::KeyPress, code, text);
        EXPECT_TRUE(heldState());
        for (int pair = 0; pair < 3; ++pair) {
            key(QEvent::KeyRelease, code, text, true);
            EXPECT_TRUE(heldState()) << "after repeat release " << pair;
            key(QEvent::KeyPress, code, text, true);
            EXPECT_TRUE(heldState()) << "after repeat press " << pair;
        }
        key(QEvent::KeyRelease, code, text);
        EXPECT_FALSE(heldState());
    }
};

TEST_F(WindowKeysAndEvents, HeldSpaceAndBackslashIgnoreTheRepeatPairs)
{
    openLargePhoto();
    holdKey(Qt::Key_Space, " ", [&] { return canvas()->isMoveImageUsingSpace(); });
    // Holding backslash keeps the advanced compare button in state 1 until the real release.
    holdKey(Qt::Key_Backslash, "\\",
            [&] { return window().advancedCompareButton()->state() == 1; });
    // After both holds, Space must not leave the image in its move mode.
    EXPECT_FALSE(canvas()->isMoveImageUsingSpace());
}

TEST_F(WindowKeysAndEvents, SpaceOverAWhollyVisiblePictureGivesNoHand)
{
    // A 60 by 40 picture fits the window, so the scrollers are hidden and Space has nothing to
    // pan.
    openPhoto(canvastest::gradientPicture(60, 40));
    ASSERT_TRUE(painter().areScrollersHidden());
    key(QEvent::KeyPress, Qt::Key_Space, " ");
    EXPECT_FALSE(canvas()->isMoveImageUsingSpace());
    key(QEvent::KeyRelease, Qt::Key_Space, " ");
}

TEST_F(WindowKeysAndEvents, RepeatedBracketsKeepSizingTheBrush)
{
    openPhoto(canvastest::gradientPicture(60, 40));
    TLSlider* brush = palette().brushSizeSlider();
    // The slider starts at its minimum and the palette is told, so every press has room to grow
    // the brush.
    brush->setDoubleValue(brush->minValue());
    palette().brushSliderValueChanged(brush);
    double size = brush->doubleValue();
    key(QEvent::KeyPress, Qt::Key_BracketRight, "]");
    // Each repeat press has to grow the brush past the size seen before it, so repeats are not
    // dropped.
    for (int repeat = 0; repeat < 3; ++repeat) {
        EXPECT_GT(brush->doubleValue(), size) << "press " << repeat;
        size = brush->doubleValue();
        key(QEvent::KeyRelease, Qt::Key_BracketRight, "]", true);
        key(QEvent::KeyPress, Qt::Key_BracketRight, "]", true);
    }
    EXPECT_GT(brush->doubleValue(), size);
    // The canvas brush follows the slider value.
    EXPECT_EQ(canvas()->brushSize(), brush->doubleValue());
}

TEST_F(WindowKeysAndEvents, ASpaceTypedInATextFieldStaysThere)
{
    openLargePhoto();
    // A text field inside the content view gets the Space itself; it takes the character and the
    // canvas gets no hand.
    auto* field = new QLineEdit(window().contentView());
    field->show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(field, &press);
    EXPECT_EQ(field->text(), " ");
    EXPECT_FALSE(canvas()->isMoveImageUsingSpace());
}

TEST_F(WindowKeysAndEvents, FullScreenRoundTripAndEscape)
{
    openPhoto(canvastest::gradientPicture(60, 40));
    TLWindow* shown = window().tlWindow();
    // The normal frame is captured before entering full screen, to compare with after the round
    // trip.
    const QRect normal = shown->geometry();
    window().toggleFullScreen();
    ASSERT_TRUE(waitFor([&] { return window().isFullScreen() && shown->isFullScreen(); }));
    // While full screen, the frame autosave uses the full-screen name, and the full-screen button
    // shows state 1.
    EXPECT_EQ(window().frameAutosave()->frameAutosaveName(),
              VanteloViewController::kFullScreenFrameAutosaveName);
    EXPECT_EQ(window().fullScreenButton()->state(), 1);

    // Escape that no control takes leaves full screen.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &escape);
    ASSERT_TRUE(waitFor([&] { return !window().isFullScreen() && !shown->isFullScreen(); }));
    // The geometry is waited for over later turns; on failure the message prints the size actually
    // reached.
    EXPECT_TRUE(waitFor([&] { return shown->geometry() == normal; }))
        << shown->geometry().width() << " x " << shown->geometry().height();
    EXPECT_EQ(window().frameAutosave()->frameAutosaveName(),
              VanteloViewController::kFrameAutosaveName);
    EXPECT_EQ(window().fullScreenButton()->state(), 0);
    // After the round trip the window's file path still names the open photo's local file.
    EXPECT_EQ(shown->windowFilePath(), window().currentImageURL().toLocalFile());
}

TEST_F(WindowKeysAndEvents, EscapeUnderAnInWindowDialogOnlyClicksItsCancel)
{
    openPhoto(canvastest::gradientPicture(60, 40));
    window().enterFullScreenMode();
    ASSERT_TRUE(waitFor([&] { return window().isFullScreen(); }));
    // The full-screen window is made active and waited for before the key is sent.
    QApplication::setActiveWindow(window().tlWindow());
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window().tlWindow(); }));

    // Counts the delegate's destructive-button calls, which Escape must reach exactly once.
    struct CancelCount : QKDialogDelegate {
        void destructiveButtonClickInDialog(QKDialog*) override { ++cancels; }
        int cancels = 0;
    } delegate;
    QKDialog dialog(3);
    dialog.setDelegate(&delegate);
    dialog.showInView(window().contentView(), QStringLiteral("A question"));
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_EQ(delegate.cancels, 1);
    // Escape is taken by the dialog, so full screen stays on.
    EXPECT_TRUE(window().isFullScreen());
    // The dialog is taken down before it goes out of scope.
    dialog.hideDialogWithoutAnimation();
}

TEST_F(WindowKeysAndEvents, AResizeBurstIsOneLiveResizeAndLaysOutCompare)
{
    openPhoto(canvastest::gradientPicture(60, 40));
    // Waits until any live resize from opening has ended, so the burst below starts a fresh one.
    ASSERT_TRUE(waitFor([&] { return !window().isLiveResize(); }));
    int notices = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        &observer, VanteloViewController::kWindowDidResizeNotification, nullptr,
        [&](const Notification&) { ++notices; });
    window().buttonCompareClick();
    ASSERT_TRUE(window().isCompareShown());
    TLWindow* shown = window().tlWindow();
    // After each resize, both compare images must sit where CompareLayout puts them for the
    // content size and the close button's image size, and the compare view must fill the content.
    for (const QSize size : {QSize(1000, 700), QSize(1010, 705), QSize(1100, 760)}) {
        shown->resize(size);
        const QWidget* content = window().contentView();
        const QSize close = SkinImage::named("close_compare").size().toSize();
        const CompareLayout::Frames frames =
            CompareLayout::frames({double(content->width()), double(content->height())},
                                  {double(close.width()), double(close.height())}, true);
        EXPECT_EQ(geo::frameOf(*window().firstImageView()), frames.firstImage);
        EXPECT_EQ(geo::frameOf(*window().secondImageView()), frames.secondImage);
        EXPECT_EQ(window().compareView()->size(), content->size());
    }
    // Each resize tells the open lists to close.
    EXPECT_EQ(notices, 3);
    // The three quick resizes count as a single live resize that is still on after the loop and
    // ends later; a new resize then starts another.
    EXPECT_TRUE(window().isLiveResize());
    ASSERT_TRUE(waitFor([&] { return !window().isLiveResize(); }));
    shown->resize(1000, 700);
    EXPECT_TRUE(window().isLiveResize());
}

TEST_F(WindowKeysAndEvents, EachWindowChangeClosesTheOpenListsOrQuickHelpAsItShould)
{
    openPhoto(canvastest::gradientPicture(60, 40));
    TLWindow* shown = window().tlWindow();
    shown->resize(1000, 700);
    // A plain widget at 400,300 that the proportions list opens from.
    auto* proportionsButton = new QWidget(window().contentView());
    proportionsButton->setGeometry(400, 300, 80, 20);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> change;
        std::function<void()> after;
        bool closesLists;
        bool closesQuickHelp;
    };
    // Resizing and either full-screen change close the lists but keep quick help; minimising
    // closes both; hiding the application closes only quick help.
    const Case cases[] = {
        {"a resize", [] {}, [&] { shown->resize(shown->width() + 40, shown->height() + 30); },
         [] {}, true, false},
        {"entering full screen", [] {}, [&] { toggleFullScreenAndWait(true); },
         [&] { toggleFullScreenAndWait(false); }, true, false},
        {"leaving full screen", [&] { toggleFullScreenAndWait(true); },
         [&] { toggleFullScreenAndWait(false); }, [] {}, true, false},
        {"minimising", [] {}, [&] { setMinimisedAndWait(true); },
         [&] { setMinimisedAndWait(false); }, true, true},
        {"hiding the application", [] {},
         [&] { center.post(VanteloViewController::kWillHideNotification); },
         [&] { center.post(VanteloViewController::kDidUnhideNotification); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        window().showBackgroundPopUpFromPoint({100, 300}, nullptr);
        window().proportionsComboBoxDidChange(proportionsButton);
        window().fastHelpClick(ServiceUtils::getHelpArray());
        ASSERT_TRUE(window().backgroundPopover()->isOpen());
        ASSERT_TRUE(window().cropProportionsList()->isActive());
        ASSERT_NE(window().helpViewController(), nullptr);

        c.change();
        const bool listsClosed =
            !window().backgroundPopover()->isOpen() && !window().cropProportionsList()->isActive();
        EXPECT_EQ(listsClosed, c.closesLists);
        EXPECT_EQ(window().helpViewController() == nullptr, c.closesQuickHelp);

        // Undoes the change and closes whatever is still open, so the next case starts with
        // nothing up.
        c.after();
        window().removePopovers();
        window().exitFromHelp();
    }
}

TEST_F(WindowKeysAndEvents, MinimisingTakesCompareAndTheSharingDialogDownAndRestoringBringsThemBack)
{
    openPhoto(canvastest::gradientPicture(60, 40));
    window().buttonCompareClick();
    ASSERT_TRUE(window().isCompareShown());
    // The sharing dialog is owned here and registered with the window, which only moves its view.
    auto sharing = std::make_unique<QKDialog>(0);
    sharing->showInView(window().contentView());
    window().setQkDialogSharing(sharing.get());

    window().tlWindow()->showMinimized();
    ASSERT_TRUE(waitFor([&] { return !window().isCompareShown(); }));
    // While minimised, compare is hidden and the sharing view has no parent.
    EXPECT_EQ(sharing->view()->parentWidget(), nullptr);

    window().tlWindow()->showNormal();
    ASSERT_TRUE(waitFor([&] { return window().isCompareShown(); }));
    // Restoring puts the view back into the content view with the window as its delegate.
    EXPECT_EQ(sharing->view()->parentWidget(), window().contentView());
    EXPECT_EQ(sharing->delegate(), static_cast<QKDialogDelegate*>(&window()));
    sharing->hideDialogWithoutAnimation();
}

} // namespace
