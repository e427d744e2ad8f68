// The main window's crop, rotate and flip commands on a real window (offscreen): entering and
// leaving the crop mode with its questions and undo steps, the size limit, Apply rendered off the
// main thread (with a renderer the test holds), quarter turns and gesture ends as undo steps, the
// proportion lock and list, and the direction of both left turns.
#include "CropPictures.h"
#include "OpenWindowFixture.h"

#include "app/TLUndoManager.h"
#include "app/imageview/TLImageView.h"
#include "app/palette/DrawingToolbarController.h"
#include "app/palette/PaletteCropStrip.h"
#include "canvas/CIZuradEriraView.h"
#include "kit/QKTextView.h"
#include "kit/SkinImageView.h"
#include "kit/TLButton.h"
#include "kit/TLPopoverView.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UndoManager.h"
#include "platform/image/UniformType.h"
#include "platform/ui/Animation.h"

#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace openwindow;
using croptest::patternPicture;
using croptest::pixelAt;

namespace {

// A crop renderer that holds each render until the test lets it go.
class HeldRenderer {
public:
    // Returns a render function that counts the call, then blocks its thread on the condition
    // variable until release() opens the gate, and only then does the real crop with
    // CropRendering::croppedImage.
    VanteloViewController::CropRenderer renderer()
    {
        return [this](const CropRendering::CropRequest& request) {
            // Counted before waiting, so the test can see that a render has started while it is
            // still held.
            ++calls;
            std::unique_lock lock(mutex_);
            // The predicate form also passes at once when release() came first, and stays open for
            // later renders until reset() closes it.
            released_.wait(lock, [this] { return open_; });
            return CropRendering::croppedImage(request);
        };
    }
    // open_ is set under the lock so that a waiting render that checks its predicate cannot miss
    // it; every waiter is then woken.
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
    }
    // Closes the gate again for another render.
    void reset()
    {
        // Called after TearDown in the stale-crop rows, once the held render has been let go, so
        // the next row's render is held again and counted from zero.
        std::lock_guard lock(mutex_);
        open_ = false;
        calls = 0;
    }
    // Atomic because the render thread increments it while the main thread reads it inside
    // waitFor.
    std::atomic<int> calls{0};

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
};

// Opens an 8-bit pattern photo whose pixels tell where they came from, records every question the
// palette asks, and answers each one with `answer`.
class CropCommandsTest : public OpenWindowFixture {
protected:
    // Also closes the window between the rows of a table, so it may run more than once.
    void TearDown() override
    {
        // The gate is opened first, so a render still waiting in it can return before the window
        // goes away; calling release() again on a later TearDown is harmless.
        held.release();
        OpenWindowFixture::TearDown();
        // Cleared so that a row which closed its window is seen as having none, and the next
        // launch starts fresh.
        document = nullptr;
    }

    // Defaults to 60 x 40, the size most checks below assume.
    void openPattern(int width = 60, int height = 40)
    {
        launch();
        openAndWait(photofiles::write(scratchFile("photo.png"), UniformType::png,
                                      patternPicture(width, height, 8)));
        ASSERT_NE(canvas(), nullptr);
        // Every question goes through here: it is recorded in order and answered with `answer`, 0
        // unless a test sets it. Any question asked while undo or redo is replaying fails the
        // test.
        palette().setAlertRunner([this](const QString& message, const QString&, const QString&) {
            EXPECT_FALSE(undo().isUndoing() || undo().isRedoing())
                << "asked during a replay: " << message.toStdString();
            questions << message;
            return answer;
        });
        // Kept so that later checks can prove the picture came back unchanged.
        original = window().image();
    }

    DrawingToolbarController& palette() { return *window().drawingToolbarController(); }
    PaletteCropStrip& strip() { return palette().cropStrip(); }
    TLImageView& cropView() { return *window().responderView(); }
    UndoManager& undo() { return *document->undoManager(); }
    int undoSteps()
    {
        QCoreApplication::processEvents(); // closes the automatic undo group of this turn
        return undo().undoCount();
    }
    bool inCropMode() { return window().tool() == VanteloViewController::kCropTool; }

    void clickCropMode()
    {
        // The same button both enters and leaves crop mode; processEvents lets the work the click
        // queued run.
        window().cropButtonClick(window().cropModeButton());
        QCoreApplication::processEvents();
    }
    void enterCropMode()
    {
        clickCropMode();
        ASSERT_TRUE(waitFor([&] { return inCropMode(); }));
    }
    // A crop frame inside the picture, so that Apply is enabled.
    void frameTheMiddle()
    {
        // With the 60 x 40 pattern, a frame a quarter in from each edge and half the size crops to
        // 30 x 20 starting at source pixel (15, 10), as the Yes test checks.
        const geo::Rect layer = cropView().imageLayer()->frame();
        cropView().setCropFrame({layer.origin.x + layer.size.width / 4,
                                 layer.origin.y + layer.size.height / 4, layer.size.width / 2,
                                 layer.size.height / 2});
        // Without this the Apply button's enabled state would not follow the new frame.
        cropView().validateCropButton();
        ASSERT_TRUE(strip().applyCropButton()->isEnabled());
    }
    void waitUntilApplied()
    {
        // Applied means both that no crop is still running and that crop mode has been left.
        ASSERT_TRUE(waitFor([&] { return !window().isApplyingCrop() && !inCropMode(); }));
    }
    // Null while no crop alert is shown.
    QMessageBox* cropAlert() { return window().tlWindow()->findChild<QMessageBox*>("cropAlert"); }

    // Where a result pixel came from in the pattern (x, y from the top).
    static QPoint sourceOf(const Picture& picture, int x, int y)
    {
        // Each channel holds four units per source pixel: red 60 and green 40 give (15, 10).
        const croptest::Rgba c = pixelAt(picture, x, y);
        return {int(c[0] / 4), int(c[1] / 4)};
    }

    HeldRenderer held;
    QStringList questions;
    int answer = 0;
    Picture original;
};

// Entering asks about the waiting retouch once; leaving, and every undo and redo of both switches
// afterwards, asks nothing and leaves the picture as it was.
TEST_F(CropCommandsTest, ModeSwitchesAreUndoStepsReplayedWithoutQuestions)
{
    openPattern();
    // With retouch Apply enabled, entering crop mode asks first whether to apply the retouch.
    palette().applyRetouchButton()->setEnabled(true); // a retouch waits to be applied
    enterCropMode();
    EXPECT_EQ(questions, QStringList({tr_key("Apply Retouch Changes?")}));
    EXPECT_EQ(window().cropModeButton()->state(), 1);
    EXPECT_FALSE(window().advancedCompareButton()->isEnabled());
    clickCropMode();
    ASSERT_TRUE(waitFor([&] { return window().tool() == VanteloViewController::kPainterTool; }));
    EXPECT_EQ(window().cropModeButton()->state(), 0);

    // Replays ask nothing, even with a retouch waiting or a crop frame ready.
    palette().applyRetouchButton()->setEnabled(true);
    questions.clear();
    undo().undo();
    ASSERT_TRUE(waitFor([&] { return inCropMode(); }));
    EXPECT_TRUE(palette().applyRetouchButton()->isEnabled()) << "the retouch is left as it is";
    // A ready frame is set before each replay, so leaving by undo or redo would otherwise ask
    // about applying the crop.
    frameTheMiddle();
    undo().undo();
    ASSERT_TRUE(waitFor([&] { return !inCropMode(); }));
    undo().redo();
    ASSERT_TRUE(waitFor([&] { return inCropMode(); }));
    frameTheMiddle();
    undo().redo();
    ASSERT_TRUE(waitFor([&] { return !inCropMode(); }));
    EXPECT_TRUE(questions.isEmpty()) << questions.join(", ").toStdString();
    EXPECT_EQ(window().image(), original);
}

TEST_F(CropCommandsTest, LeavingWithAReadyFrameAndYesAppliesOnceAndOneUndoRestoresBoth)
{
    openPattern();
    enterCropMode();
    frameTheMiddle();
    const int before = undoSteps();
    // This answer to the crop question leads to the crop being applied, as the checks below show.
    answer = 1;
    clickCropMode();
    EXPECT_EQ(questions, QStringList({tr_key("CropController_ApplyCrop")}));
    waitUntilApplied();
    EXPECT_EQ(window().image().size(), QSize(30, 20));
    EXPECT_EQ(sourceOf(window().image(), 0, 0), QPoint(15, 10));
    EXPECT_EQ(window().cropModeButton()->state(), 0);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(undo().undoActionName(), tr_key("Crop"));

    // One undo reverses the crop and the mode change together: back in crop mode, full size,
    // original picture.
    undo().undo();
    ASSERT_TRUE(
        waitFor([&] { return inCropMode() && cropView().image().size() == QSize(60, 40); }));
    EXPECT_EQ(window().image(), original);
    // Still only the one question from leaving: the undo asked nothing.
    EXPECT_EQ(questions.size(), 1);
}

TEST_F(CropCommandsTest, ALargeCropUndoneRestoresBothPicturesAndTheCanvasCopy)
{
    // Large enough for the canvas to paint on a working copy made off the main thread.
    openPattern(2400, 1000);
    // Waits so that originalWorking is the extent of the finished copy, not of one still being
    // prepared.
    ASSERT_TRUE(waitFor([&] { return !canvas()->isPreparingWorkingImage(); }));
    const ci::Rect originalWorking = canvas()->workingImage().extent();
    enterCropMode();
    frameTheMiddle();
    window().applyCropClick(nullptr);
    waitUntilApplied();
    EXPECT_EQ(window().image().size(), QSize(1200, 500));
    EXPECT_EQ(canvas()->lastModifyedImage(), window().image());
    EXPECT_EQ(canvas()->workingImage().extent(), ci::Rect(0, 0, 1200, 500))
        << "within the budget: no copy";

    // Undone at once, while the window may still be settling the crop.
    undo().undo();
    ASSERT_TRUE(
        waitFor([&] { return inCropMode() && cropView().image().size() == QSize(2400, 1000); }));
    EXPECT_EQ(window().image(), original);
    EXPECT_TRUE(canvas()->lastModifyedImage().size() == original.size());
    ASSERT_TRUE(waitFor([&] { return !canvas()->isPreparingWorkingImage(); }));
    EXPECT_EQ(canvas()->workingImage().extent(), originalWorking);
}

// 8000 x 5000 is exactly 40,000,000 pixels and is applied; 8000 x 5001 is 40,008,000, refused in
// either orientation.
TEST_F(CropCommandsTest, CropsUpTo40MegapixelsAreAppliedLargerOnesRefused)
{
    struct Row {
        qint64 width;
        qint64 height;
        bool applied;
    };
    const Row rows[] = {{8000, 5000, true}, {8000, 5001, false}, {5001, 8000, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.height);
        // Closes the previous row's window before opening a new one.
        TearDown();
        openPattern();
        enterCropMode();
        frameTheMiddle();
        // The requested output size, not the frame, is what the limit is checked against here.
        strip().cropResolutionX()->setStartIntValue(row.width);
        strip().cropResolutionY()->setStartIntValue(row.height);
        window().applyCropClick(nullptr);
        if (row.applied) {
            waitUntilApplied();
            EXPECT_EQ(cropAlert(), nullptr);
            continue;
        }
        ASSERT_NE(cropAlert(), nullptr);
        EXPECT_EQ(cropAlert()->text(), tr_key("kCropBigSizeAlertText"));
        EXPECT_EQ(cropAlert()->informativeText(), tr_key("kCropBigSizeInfoString"));
        EXPECT_TRUE(strip().applyCropButton()->isEnabled());
        EXPECT_TRUE(inCropMode());
        EXPECT_FALSE(window().isApplyingCrop());
        EXPECT_EQ(window().image(), original);
        // Dismisses the alert so the next row's TearDown is not left with it open.
        cropAlert()->done(0);
    }
}

TEST_F(CropCommandsTest, ApplyRendersOffTheMainThreadAndIgnoresASecondApply)
{
    openPattern();
    window().setCropRenderer(held.renderer());
    enterCropMode();
    frameTheMiddle();
    strip().applyCropClick();
    int ticks = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    // The timer ticks every 5 ms; three ticks while the render is held show the main thread kept
    // running events.
    heartbeat.start(5);
    ASSERT_TRUE(waitFor([&] { return held.calls == 1 && ticks >= 3; }))
        << "the main thread kept turning";
    EXPECT_TRUE(window().isApplyingCrop());
    EXPECT_TRUE(window().isShowedSmallProgress());
    // A second Apply from each entry point while the first is held; the count staying 1 shows both
    // were ignored.
    window().applyCropClick(nullptr);
    strip().applyCropClick();
    held.release();
    waitUntilApplied();
    EXPECT_EQ(held.calls, 1);
    EXPECT_FALSE(window().isShowedSmallProgress());
    EXPECT_EQ(window().image().size(), QSize(30, 20));
}

TEST_F(CropCommandsTest, AStaleCropIsDropped)
{
    struct Row {
        const char* name;
        std::function<void()> meanwhile;
    };
    // Crop mode is left, or the window closed, while the render is held; the finished crop must
    // then change nothing.
    const Row rows[] = {
        {"crop mode left", [this] { window().cropButtonClick(nullptr); }},
        {"window closed",
         [this] {
             documentController.reset();
             document = nullptr;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openPattern();
        window().setCropRenderer(held.renderer());
        enterCropMode();
        frameTheMiddle();
        strip().applyCropClick();
        ASSERT_TRUE(waitFor([&] { return held.calls == 1; }));
        row.meanwhile();
        held.release();
        // Lets the released render finish, then processEvents delivers whatever it posted back to
        // the main thread.
        Dispatch::waitForGlobalQueues();
        QCoreApplication::processEvents();
        // In the closed-window row there is no document left to check.
        if (document) {
            EXPECT_FALSE(window().isApplyingCrop());
            EXPECT_EQ(window().image(), original);
            EXPECT_EQ(undo().undoActionName(), QString()) << "no crop step";
        }
        TearDown();
        held.reset();
    }
}

TEST_F(CropCommandsTest, GestureEndsRegisterOneStepPerStartedQuarter)
{
    struct Row {
        double shownAngle; // where the gesture left the picture
        QSize turnedSize;  // the picture after the gesture
        int steps;
    };
    // -180 keeps 60 x 40 with one step, 90 turns it to 40 x 60 with one step, and 10 gives no step
    // and keeps the size.
    const Row rows[] = {{-180, QSize(60, 40), 1}, {90, QSize(40, 60), 1}, {10, QSize(60, 40), 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shownAngle);
        openPattern();
        window().setTool(VanteloViewController::kCropViewTool);
        ASSERT_TRUE(waitFor([&] { return cropView().image().size() == QSize(60, 40); }));
        const Picture upright = cropView().image();
        const int before = undoSteps();
        cropView().rotateImageForCropToAngle(row.shownAngle);
        window().finalizeRotationGesture();
        // The turn settles over time; the picture is read only once no rotation is pending.
        ASSERT_TRUE(waitFor([&] { return !cropView().hasPendingRotation(); }));
        EXPECT_EQ(cropView().image().size(), row.turnedSize);
        EXPECT_EQ(undoSteps(), before + row.steps);
        // With no step there is nothing to undo, so the row ends here.
        if (row.steps == 0) {
            TearDown();
            continue;
        }
        EXPECT_EQ(undo().undoActionName(), tr_key("Rotate"));
        // Remembered so that redo can be shown to bring back the same turned corner.
        const QPoint turnedCorner = sourceOf(cropView().image(), 0, 0);
        undo().undo();
        ASSERT_TRUE(waitFor([&] { return !cropView().hasPendingRotation(); }));
        EXPECT_EQ(sourceOf(cropView().image(), 0, 0), sourceOf(upright, 0, 0)) << "upright again";
        EXPECT_EQ(cropView().image().size(), QSize(60, 40));
        ASSERT_TRUE(undo().canRedo());
        undo().redo();
        ASSERT_TRUE(waitFor([&] { return !cropView().hasPendingRotation(); }));
        EXPECT_EQ(sourceOf(cropView().image(), 0, 0), turnedCorner) << "turned again";
        TearDown();
    }
}

// A right turn from 45 degrees is undone by the left turn that lands upright; that replay must not
// drop the redo.
TEST_F(CropCommandsTest, ARotateReplayedBackUprightKeepsItsRedo)
{
    openPattern();
    enterCropMode();
    cropView().rotateImageForCropToAngle(45);
    window().rotateRightButtonClick();
    ASSERT_TRUE(waitFor([&] { return !cropView().hasPendingRotation(); }));
    EXPECT_EQ(undo().undoActionName(), tr_key("Rotate Right"));
    EXPECT_TRUE(window().needApplyRotateChanges());
    undo().undo(); // the left turn from 45 lands upright
    ASSERT_TRUE(waitFor([&] { return !cropView().hasPendingRotation(); }));
    EXPECT_TRUE(undo().canRedo());
}

TEST_F(CropCommandsTest, FlipsAreUndoSteps)
{
    openPattern();
    enterCropMode();
    // Each flip is its own undo step named after it; two undos clear both.
    window().flipHorizontalClick();
    EXPECT_TRUE(cropView().isFlippedHorizontal());
    EXPECT_EQ(undo().undoActionName(), tr_key("Flip Horizontal"));
    window().flipVerticalClick();
    EXPECT_EQ(undo().undoActionName(), tr_key("Flip Vertical"));
    undo().undo();
    undo().undo();
    EXPECT_FALSE(cropView().isFlippedHorizontal());
    EXPECT_FALSE(cropView().isFlippedVertical());
}

// The strip's and the window's left turns are each applied as a crop so window().image() holds the
// turned picture.
TEST_F(CropCommandsTest, BothLeftTurnsTurnThePictureCounterClockwise)
{
    struct Row {
        const char* name;
        std::function<void()> turn;
    };
    const Row rows[] = {
        {"the strip's turn", [this] { strip().rotateLeftButtonClick(); }},
        {"the window's turn", [this] { window().rotateLeftButtonClick(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openPattern();
        enterCropMode();
        row.turn();
        ASSERT_TRUE(waitFor([&] { return !cropView().hasPendingRotation(); }));
        QCoreApplication::processEvents();
        // The frame covers the whole turned picture, so Apply keeps all of it.
        cropView().setCropFrame(cropView().imageLayer()->frame());
        cropView().validateCropButton();
        window().applyCropClick(nullptr);
        waitUntilApplied();
        // Counter-clockwise, the top row comes from the right column, read upwards: the
        // top-left corner is the source's top-right corner.
        const Picture& turned = window().image();
        // 60 x 40 turned counter-clockwise is 40 x 60; its top-left pixel comes from source (59,
        // 0), so x is over 30 and y under 20.
        const QPoint corner = sourceOf(turned, 0, 0);
        EXPECT_GT(corner.x(), 30) << corner.x() << "," << corner.y();
        EXPECT_LT(corner.y(), 20) << corner.x() << "," << corner.y();
        // and the left column reads the source's top row leftwards.
        const QPoint bottomLeft = sourceOf(turned, 0, turned.size().height() - 1);
        EXPECT_LT(bottomLeft.x(), corner.x());
        EXPECT_EQ(bottomLeft.y(), corner.y());
        TearDown();
    }
}

TEST_F(CropCommandsTest, LockAndProportionList)
{
    openPattern();
    enterCropMode();
    const QString key = QStringLiteral("k_Crop_Proportions_Popover_Selected_Cell_Key");
    // The stored key starts absent, so the 1 read after locking comes from the lock itself.
    ASSERT_FALSE(defaults->contains(key));
    window().lockProportionsClick(nullptr);
    EXPECT_EQ(defaults->integer(key), 1);
    EXPECT_EQ(cropView().proportionsConstrain(), 1);
    EXPECT_EQ(strip().proportionsComboBox()->title(), QStringLiteral("1x1"));
    EXPECT_EQ(Animation::opacity(strip().lockOnStripes()), 1.0);
    // Unlocking sets the constraint back to 0, the title to Free and hides the lock stripes.
    window().lockProportionsClick(nullptr);
    EXPECT_EQ(cropView().proportionsConstrain(), 0);
    EXPECT_EQ(strip().proportionsComboBox()->title(), QStringLiteral("Free"));
    EXPECT_EQ(Animation::opacity(strip().lockOnStripes()), 0.0);
    // Unlocked, the list checks "Free" whatever is stored.
    EXPECT_EQ(window().cropProportionsList()->tlPopoverViewSelectedCellIndex(), 0);

    // Each of the nine entries sets the constraint, the combo title and the list's checked row to
    // the same index.
    for (int index = 0; index < 9; ++index) {
        window().setCropProportionTitleForIndex(index);
        EXPECT_EQ(cropView().proportionsConstrain(), index);
        EXPECT_EQ(strip().proportionsComboBox()->title(),
                  PaletteCropStrip::cropProportionsArray().at(index));
        EXPECT_EQ(window().cropProportionsList()->tlPopoverViewSelectedCellIndex(), index);
    }

    // The change handler toggles the list: the first call opens it with nine rows, the second
    // closes it.
    window().proportionsComboBoxDidChange(strip().proportionsComboBox());
    ASSERT_TRUE(window().cropProportionsList()->isActive());
    EXPECT_EQ(window().cropProportionsList()->popoverView()->numberOfRows(), 9);
    window().proportionsComboBoxDidChange(strip().proportionsComboBox());
    EXPECT_FALSE(window().cropProportionsList()->isActive());
    // Once closed, the list is no longer a child of the content view.
    EXPECT_EQ(window().contentView()->findChild<QWidget*>("cropProportionsList"), nullptr);
}

TEST_F(CropCommandsTest, TheStripStaysAlongTheBottomAsTheWindowResizes)
{
    openPattern();
    enterCropMode();
    QWidget* content = window().contentView();
    QWidget* toolbar = strip().cropToolbar();
    ASSERT_EQ(toolbar->parentWidget(), content);
    const int paletteWidth = window().painterTools()->paletteView()->width();
    for (const QSize size : {QSize(1300, 800), QSize(1000, 700)}) {
        SCOPED_TRACE(size.width());
        window().tlWindow()->resize(size);
        ASSERT_TRUE(waitFor([&] {
            // QRect::bottom() is top + height - 1, so a toolbar flush with the bottom edge has
            // bottom() equal to the content height minus one.
            return content->width() > 0 && toolbar->geometry().bottom() == content->height() - 1;
        }));
        // The strip spans the content view except the palette's width.
        EXPECT_EQ(toolbar->width(), content->width() - paletteWidth);
        // The +1 undoes the same inclusive bottom, so the crop view ends on the row just above the
        // strip.
        EXPECT_EQ(cropView().geometry().bottom() + 1, toolbar->geometry().top())
            << "the crop view ends above the strip";
    }
}

} // namespace
