// The mode buttons as undo steps, and the before-and-after view: opening and closing, waiting for
// a busy canvas, the before picture after the photo changed size, and the canvas's own compare.
#include "EraseWindowFixture.h"

#include "app/compare/CompareImageView.h"
#include "app/compare/CompareLayout.h"
#include "canvas/CanvasGraph.h"
#include "kit/QKView.h"
#include "kit/TLDisablingView.h"
#include "platform/ui/YFlip.h"

#include <QLabel>

using namespace erasewindow;

namespace {

TEST(ModeForTag, TagsNameTheCanvasModes)
{
    // Tag 0 gives mode 0, 1 gives 2 and 2 gives 3; tag 3, negative tags and large tags all fall
    // back to 0.
    const std::pair<long, int> cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 0}, {-1, 0}, {99, 0}};
    for (const auto& [tag, mode] : cases)
        EXPECT_EQ(VanteloViewController::modeForTag(tag), mode) << "tag " << tag;
}

// Opens a 60 x 40 gradient photo and empties the undo history, so each test counts only its own
// steps.
class ModesAndCompare : public EraseWindowFixture {
protected:
    void SetUp() override
    {
        EraseWindowFixture::SetUp();
        openPhoto(canvastest::gradientPicture(60, 40));
        undo().removeAllActions();
    }

    UndoManager& undo() { return *document->undoManager(); }
    // Closes the automatic undo group of this turn.
    static void settle() { QCoreApplication::processEvents(); }

    // The selected button's tag, the canvas's mode and the palette's tab, as one text.
    std::string modeState()
    {
        return std::to_string(window().buttonController()->selectedButtonTag()) + "/" +
               std::to_string(canvas()->mode()) + "/" +
               std::to_string(palette().selectedTabIndex());
    }
    // Views handed to deleteLater are destroyed first, so a closed compare view is not counted.
    int compareViews()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(window().contentView()->findChildren<QKView*>("compareView").size());
    }
    bool compareImagesShown()
    {
        return window().firstImageView() && !window().firstImageView()->image().isNull() &&
               !window().secondImageView()->image().isNull();
    }
};

TEST_F(ModesAndCompare, EachModeClickUndoAndRedoIsOneStep)
{
    using Tab = DrawingToolbarController::Tab;
    // Tag, mode and tab as modeState writes them; retouch is tag 1 but mode 2, as in modeForTag.
    const std::string erase = "0/0/" + std::to_string(Tab::EraseTab);
    const std::string retouch = "1/2/" + std::to_string(Tab::RetouchTab);
    const std::string adjust = "2/3/" + std::to_string(Tab::AdjustTab);
    ASSERT_TRUE(window().retouchButton()->isEnabled());
    EXPECT_EQ(modeState(), erase);

    window().retouchButton()->click();
    // Settling after each click ends its undo group, so the two clicks give two steps rather than
    // one.
    settle();
    EXPECT_EQ(modeState(), retouch);
    EXPECT_EQ(window().retouchButton()->state(), 1);
    EXPECT_EQ(window().eraseButton()->state(), 0);
    window().adjustButtonClick();
    settle();
    EXPECT_EQ(modeState(), adjust);
    EXPECT_EQ(undo().undoCount(), 2);
    // The selected button again changes nothing and adds no step; it stays on.
    window().adjustButton()->click();
    settle();
    EXPECT_EQ(undo().undoCount(), 2);
    EXPECT_EQ(window().adjustButton()->state(), 1);

    // From adjust the sequence walks back to erase and forward again, checking that the redo steps
    // survive two undos.
    const std::pair<void (UndoManager::*)(), std::string> steps[] = {
        {&UndoManager::undo, retouch}, {&UndoManager::undo, erase},   {&UndoManager::redo, retouch},
        {&UndoManager::redo, adjust},  {&UndoManager::undo, retouch},
    };
    for (const auto& [step, expected] : steps) {
        (undo().*step)();
        settle();
        EXPECT_EQ(modeState(), expected);
        // After each step the window's selected mode must equal the canvas's.
        EXPECT_EQ(window().selectedMode(), canvas()->mode());
    }
}

// Compare covers the content, disables the canvas and top bar, places its views by CompareLayout,
// and closing it undoes all three and removes the view.
TEST_F(ModesAndCompare, CompareOpensOverTheContentAndCloses)
{
    window().compareButton()->click();
    ASSERT_TRUE(window().isCompareShown());
    EXPECT_EQ(window().compareButton()->state(), 1);
    EXPECT_TRUE(waitFor([&] { return !canvas()->isEnabled(); })); // once it fades in
    EXPECT_FALSE(window().topBarView()->interactionsEnabled());
    QWidget* content = window().contentView();
    // The close button's image size feeds the layout; an empty size would give frames that prove
    // nothing.
    const QSize close = SkinImage::named("close_compare").size().toSize();
    ASSERT_FALSE(close.isEmpty());
    const CompareLayout::Frames frames =
        CompareLayout::frames({double(content->width()), double(content->height())},
                              {double(close.width()), double(close.height())}, false);
    EXPECT_EQ(geo::frameOf(*window().firstImageView()), frames.firstImage);
    EXPECT_EQ(geo::frameOf(*window().secondImageView()), frames.secondImage);
    EXPECT_EQ(geo::frameOf(*window().closeCompareButton()), frames.closeButton);
    auto* before = window().compareView()->findChild<QLabel*>("Before");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(geo::frameOf(*before), frames.beforeLabel);
    // The two copies arrive later than the views.
    ASSERT_TRUE(waitFor([&] { return compareImagesShown(); }));
    // The copies fill the views' width at the photo's proportions (60 x 40).
    const QSize shown = window().firstImageView()->image().size();
    EXPECT_EQ(shown.width(), window().firstImageView()->pixelSize().width());
    EXPECT_NEAR(double(shown.height()), shown.width() * 40.0 / 60.0, 1.0);
    EXPECT_EQ(window().firstImageView()->image().format(), QImage::Format_ARGB32_Premultiplied);

    window().closeCompareButton()->click();
    EXPECT_FALSE(window().isCompareShown());
    EXPECT_EQ(window().compareButton()->state(), 0);
    EXPECT_TRUE(canvas()->isEnabled());
    EXPECT_TRUE(window().topBarView()->interactionsEnabled());
    // The view is removed after the close, not during it.
    EXPECT_TRUE(waitFor([&] { return compareViews() == 0; }));
}

// With a bake pending, compare waits behind a small progress view and then opens one view.
TEST_F(ModesAndCompare, ABusyCanvasIsWaitedForAndCompareOpensOnce)
{
    canvas()->setMode(CIZuradEriraView::Adjust);
    canvas()->setExposure(0.5);
    // Leaves the adjusted state unbaked, so compare has to wait.
    canvas()->fastSaveCurrentStateWithProgress(false);
    ASSERT_TRUE(canvas()->isBakePending());
    window().buttonCompareClick();
    EXPECT_FALSE(window().isCompareShown());
    EXPECT_TRUE(window().isShowedSmallProgress());
    ASSERT_TRUE(waitFor([&] { return window().isCompareShown(); }));
    EXPECT_FALSE(window().isShowedSmallProgress());
    settle();
    // The wait must not open a second view.
    EXPECT_EQ(compareViews(), 1);
}

// The before picture is the photo as opened: a later change of size neither alters it nor makes it
// differ between compares.
TEST_F(ModesAndCompare, TheBeforePictureIsTheSameAtEveryCompareAfterTheSizeChanged)
{
    const Picture kept = window().imageForCompare();
    ASSERT_FALSE(kept.isNull());
    // A smaller current picture, as a crop leaves.
    window().applyNewImage(canvastest::gradientPicture(30, 30));
    // The size change must reach the canvas before compare is asked for.
    ASSERT_TRUE(
        waitFor([&] { return canvas()->fastResultImageFullSize(false).size() == QSize(30, 30); }));
    QImage firstBefore;
    // Two rounds; the second before picture must equal the first pixel for pixel.
    for (int round = 0; round < 2; ++round) {
        window().buttonCompareClick();
        ASSERT_TRUE(waitFor([&] { return compareImagesShown(); }));
        const QImage before = window().firstImageView()->image();
        // Scaled from the photo as opened, at its own proportions.
        EXPECT_NEAR(double(before.height()), before.width() * 40.0 / 60.0, 1.0);
        if (round == 0)
            firstBefore = before;
        else
            EXPECT_EQ(before, firstBefore);
        window().exitFromCompare();
    }
    // The kept picture is the same object's value as before the change.
    EXPECT_TRUE(window().imageForCompare() == kept);
}

// With the advanced button on, the canvas shows a picture other than the adjusted one; off again,
// it shows the adjusted picture exactly.
TEST_F(ModesAndCompare, TheCanvasComparesWhileTheAdvancedButtonIsOn)
{
    canvas()->setMode(CIZuradEriraView::Adjust);
    canvas()->setExposure(1.0);
    const auto shown = [&] {
        return CanvasGraph::render(canvas()->displayedImage(), 8, ColorSpace()).toQImage();
    };
    settle();
    // The adjustment is baked before the reference picture is taken.
    ASSERT_TRUE(waitFor([&] { return !canvas()->isBakePending(); }));
    const QImage adjusted = shown();
    ASSERT_FALSE(adjusted.isNull());
    // Each toggle may rebuild the shown picture on the canvas's queue: compare once it is ready.
    const auto ready = [&] { return !canvas()->isBakePending() && !shown().isNull(); };
    window().advancedCompareButton()->setState(1);
    ASSERT_TRUE(waitFor(ready));
    EXPECT_NE(shown(), adjusted);
    window().advancedCompareButton()->setState(0);
    ASSERT_TRUE(waitFor(ready));
    // Size is checked first, so a mismatch there is reported as one.
    EXPECT_EQ(shown().size(), adjusted.size());
    EXPECT_EQ(shown(), adjusted);
}

} // namespace
