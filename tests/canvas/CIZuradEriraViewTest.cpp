// The canvas core, its mask and its display chain, driven offscreen against a fake owner.
#include "CanvasFakes.h"

#include "canvas/CanvasGraph.h"
#include "canvas/TLHistogramView.h"
#include "kit/TLScroller.h"
#include "platform/ci/Accumulator.h"
#include "platform/foundation/NotificationCenter.h"

#include <cstring>

using namespace canvastest;

namespace {

// Converts to RGBA8888 so that two renders compare pixel by pixel with QImage equality.
QImage rendered(const ci::Image& image)
{
    return CanvasGraph::render(image, 8, ColorSpace())
        .toQImage()
        .convertToFormat(QImage::Format_RGBA8888);
}

} // namespace

// The tests use the fixture's canvas, undo stack, fake owner and wait helpers.
class CanvasCore : public CanvasFixture {};

// A 64×48 picture needs no working copy, so the scale factor is 1 and the empty mask matches the
// picture's extent.
TEST_F(CanvasCore, SmallPhotoIsPaintedAtFullSize)
{
    makeCanvas(gradientPicture(64, 48));
    EXPECT_EQ(canvas->scaleFactorFromOriginal(), 1.0);
    EXPECT_TRUE(canvas->workingImage() == canvas->originalImage());
    EXPECT_EQ(canvas->brushSize(), 40);
    EXPECT_EQ(canvas->mode(), 0);
    ASSERT_NE(canvas->imageAccumulator(), nullptr);
    EXPECT_EQ(canvas->mask().extent(), ci::Rect(0, 0, 64, 48));
    EXPECT_TRUE(canvas->isMaskCleared());
}

// A 2001-wide picture is worked on as a 1999×999 copy, so the scale factor is 2001 / 1999.
TEST_F(CanvasCore, LargePhotoGetsAWorkingCopy)
{
    makeCanvas(gradientPicture(2001, 1000));
    EXPECT_DOUBLE_EQ(canvas->scaleFactorFromOriginal(), 2001.0 / 1999);
    EXPECT_EQ(canvas->workingImage().extent(), ci::Rect(0, 0, 1999, 999));
    EXPECT_EQ(canvas->originalImage().extent(), ci::Rect(0, 0, 2001, 1000));
}

// Counts "disableUNDO" notifications. The counter is reset after setup so that only the mode
// switch is measured.
TEST_F(CanvasCore, ModeSwitchClearsTheMaskAndBakesRetouchOnce)
{
    makeCanvas(gradientPicture(64, 48));
    int bakesStarted = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(
        "disableUNDO", nullptr, [&](const Notification&) { ++bakesStarted; });
    canvas->setMode(CIZuradEriraView::Retouch);
    step([&] { canvas->applyMask(maskWithRect(64, 48, QRect(10, 10, 20, 20))); });
    canvas->setBrightnessBackground(0.3);
    EXPECT_TRUE(canvas->haveChanges());
    bakesStarted = 0;
    canvas->setMode(CIZuradEriraView::MarkForErase);
    ASSERT_TRUE(waitUntil([&] { return !canvas->isBakePending(); }));
    // One bake, plus the snapshot of its picture.
    EXPECT_EQ(bakesStarted, 2);
    EXPECT_TRUE(canvas->isMaskCleared());
    EXPECT_FALSE(canvas->haveChanges());
}

// The palette is reset only when Adjust is left with changes. The second round has none, so the
// count stays at 1.
TEST_F(CanvasCore, LeavingAdjustResetsThePalette)
{
    makeCanvas(gradientPicture(32, 32));
    canvas->setMode(CIZuradEriraView::Adjust);
    canvas->setExposure(0.5);
    canvas->setMode(CIZuradEriraView::MarkForErase);
    EXPECT_EQ(owner.palette.resetCalls, 1);
    EXPECT_FALSE(canvas->haveChanges());
    // Without changes nothing is reset.
    canvas->setMode(CIZuradEriraView::Adjust);
    canvas->setMode(CIZuradEriraView::MarkForErase);
    EXPECT_EQ(owner.palette.resetCalls, 1);
}

// Leaving CloneStamp zeroes the start point. Because the mode change is one step, a single undo
// brings back both points.
TEST_F(CanvasCore, LeavingCloneResetsItsPointsAsOneUndoStep)
{
    makeCanvas(gradientPicture(32, 32));
    canvas->setMode(CIZuradEriraView::CloneStamp);
    step([&] {
        canvas->setStartPoint({5, 6});
        canvas->setCloneCenter({7, 8});
    });
    step([&] { canvas->setMode(CIZuradEriraView::MarkForErase); });
    EXPECT_EQ(canvas->startPoint(), geo::Point());
    undo.undo();
    EXPECT_EQ(canvas->startPoint(), (geo::Point{5, 6}));
    EXPECT_EQ(canvas->cloneCenter(), (geo::Point{7, 8}));
}

// applyMask and clearMask each register a step. Undo restores the marks exactly, as the rendered
// comparison checks.
TEST_F(CanvasCore, MaskUndoAndRedoGoThroughTheOwner)
{
    makeCanvas(gradientPicture(40, 30));
    const ci::Image marks = maskWithRect(40, 30, QRect(5, 5, 10, 10));
    step([&] { canvas->applyMask(marks); });
    EXPECT_FALSE(canvas->isMaskCleared());
    step([&] { canvas->clearMask(); });
    EXPECT_TRUE(canvas->isMaskCleared());
    undo.undo();
    EXPECT_FALSE(canvas->isMaskCleared());
    EXPECT_EQ(rendered(canvas->mask()), rendered(marks));
    undo.redo();
    EXPECT_TRUE(canvas->isMaskCleared());
}

// A picture of a new size rebuilds the accumulator and the mask at 300×260. Two undos then walk
// back, first through the new marks and then through the picture, and the old 40×30 marks return.
TEST_F(CanvasCore, PictureOfANewSizeStartsAnEmptyMaskThatMarksCanBePaintedInto)
{
    makeCanvas(gradientPicture(40, 30));
    const ci::Image marks = maskWithRect(40, 30, QRect(5, 5, 10, 10));
    step([&] { canvas->applyMask(marks); });
    step([&] { canvas->applyNewImage(gradientPicture(300, 260)); });
    ASSERT_NE(canvas->imageAccumulator(), nullptr);
    EXPECT_EQ(canvas->imageAccumulator()->extent(), ci::Rect(0, 0, 300, 260));
    EXPECT_EQ(canvas->mask().extent(), ci::Rect(0, 0, 300, 260));
    EXPECT_TRUE(canvas->isMaskCleared());
    // Marks on the new mask land where they are put, and nowhere else.
    const ci::Image newMarks = maskWithRect(300, 260, QRect(200, 100, 50, 50));
    step([&] { canvas->applyMask(newMarks); });
    EXPECT_EQ(rendered(canvas->mask()), rendered(newMarks));
    undo.undo();
    EXPECT_TRUE(canvas->isMaskCleared());
    undo.undo();
    EXPECT_EQ(canvas->lastModifyedImage().size(), QSize(40, 30));
    // The old picture's marks come back at the size they were made for.
    EXPECT_EQ(canvas->mask().extent(), ci::Rect(0, 0, 40, 30));
    EXPECT_EQ(rendered(canvas->mask()), rendered(marks));
    undo.redo();
    EXPECT_EQ(canvas->lastModifyedImage().size(), QSize(300, 260));
    EXPECT_TRUE(canvas->isMaskCleared());
}

// The histogram scales the picture to fit 500: 64×48 becomes 500×375 and 32×64 becomes 250×500. It
// updates only after the turn and only with the last picture.
TEST_F(CanvasCore, HistogramCountsTheLatestPictureOnceTheTurnIsOver)
{
    makeCanvas(gradientPicture(64, 48));
    TLHistogramView histogram;
    canvas->setHistogram(&histogram);
    ASSERT_TRUE(waitUntil([&] { return !histogram.imageSize().isEmpty(); }));
    EXPECT_EQ(histogram.imageSize(), QSize(500, 375));
    // A burst of changes in one turn: the histogram is fed after it, with the last picture.
    step([&] { canvas->applyNewImage(gradientPicture(32, 64)); });
    canvas->setExposure(0.5);
    EXPECT_EQ(histogram.imageSize(), QSize(500, 375));
    ASSERT_TRUE(waitUntil([&] { return histogram.imageSize() == QSize(250, 500); }));
    // Detaches the histogram before the local object goes out of scope.
    canvas->setHistogram(nullptr);
}

// With the accumulator removed, applying an empty mask registers no undo action.
TEST_F(CanvasCore, ClearingANeverMadeMaskRegistersNothing)
{
    makeCanvas(gradientPicture(40, 30));
    canvas->setImageAccumulator(nullptr);
    canvas->applyMask({});
    undo.removeAllActions();
    canvas->applyMask({});
    EXPECT_EQ(undo.undoCount(), 0);
}

// A mask given at full size 2001×1000 is brought to the working width of 1999.
TEST_F(CanvasCore, FullSizeMaskIsBroughtToWorkingResolution)
{
    makeCanvas(gradientPicture(2001, 1000));
    step([&] { canvas->applyMask(maskWithRect(2001, 1000, QRect(100, 100, 400, 300))); });
    EXPECT_EQ(int(canvas->mask().extent().width), 1999);
    EXPECT_FALSE(canvas->isMaskCleared());
}

// Inverting an empty mask turns every pixel white, checked at the corners (0,0) and (19,9). Undo
// empties it again.
TEST_F(CanvasCore, InvertingAnEmptyMaskMarksEverything)
{
    makeCanvas(gradientPicture(20, 10));
    step([&] { canvas->invertMask(); });
    EXPECT_FALSE(canvas->isMaskCleared());
    const QImage mask = rendered(canvas->mask());
    EXPECT_EQ(mask.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(mask.pixelColor(19, 9), QColor(Qt::white));
    undo.undo();
    EXPECT_TRUE(canvas->isMaskCleared());
}

TEST_F(CanvasCore, NeutralChainLeavesThePictureUnchanged)
{
    const Picture picture = gradientPicture(50, 40);
    makeCanvas(picture);
    canvas->setMode(CIZuradEriraView::Adjust);
    // The colour-controls flag is on after layout, so the neutral chain does run.
    const ci::Image shown = canvas->currentZoomedCIImage(false);
    EXPECT_TRUE(sameBits(CanvasGraph::render(shown, 8, ColorSpace()), picture));
}

// Marks cover the left ten columns. Pixel (2,5) is tinted red, while (30,5) matches the working
// image despite exposure 1.0.
TEST_F(CanvasCore, OverlaysDependOnTheMode)
{
    makeCanvas(gradientPicture(40, 30));
    step([&] { canvas->applyMask(maskWithRect(40, 30, QRect(0, 0, 10, 30))); });
    canvas->setExposure(1.0);
    // Mode 0: marks at 60 % red, adjustments not shown.
    QImage shown = rendered(canvas->currentZoomedCIImage(true));
    const QColor marked = shown.pixelColor(2, 5);
    EXPECT_GT(marked.red(), 150);
    EXPECT_LT(marked.green(), 60);
    EXPECT_EQ(shown.pixelColor(30, 5), rendered(canvas->workingImage()).pixelColor(30, 5));
    // Mode 4 shows the plain picture even with adjustments set.
    canvas->setMode(CIZuradEriraView::Crop);
    EXPECT_EQ(rendered(canvas->currentZoomedCIImage(true)), rendered(canvas->workingImage()));
}

// The request is ignored until an expensive filter (shadows 0.3 in Adjust) is active. It then
// lapses on its own, and the wait allows up to 3000 ms.
TEST_F(CanvasCore, FastDrawOnlyWithAnExpensiveFilter)
{
    makeCanvas(gradientPicture(20, 20));
    canvas->setNeedFastDraw(true);
    EXPECT_FALSE(canvas->needFastDraw());
    canvas->setMode(CIZuradEriraView::Adjust);
    canvas->setShadow(0.3);
    canvas->setNeedFastDraw(true);
    EXPECT_TRUE(canvas->needFastDraw());
    EXPECT_TRUE(waitUntil([&] { return !canvas->needFastDraw(); }, 3000)); // ends a second later
}

// showCompareView is polled until the before picture is available. At scale 0.5 the 1999-wide copy
// is shown; at actual size the full 2001-wide one is shown.
TEST_F(CanvasCore, CompareShowsTheSmallOrTheFullBeforePicture)
{
    makeCanvas(gradientPicture(2001, 1000));
    canvas->initializeAdvancedCompareCIImageWithImage(gradientPicture(2001, 1000));
    canvas->setScale(0.5);
    ASSERT_TRUE(waitUntil([&] {
        canvas->showCompareView();
        return !canvas->displayedImage().isNull();
    }));
    EXPECT_EQ(canvas->displayedImage().extent().width, 1999);
    canvas->setScale(canvas->scaleFactorFromOriginal()); // actual size
    canvas->showCompareView();
    EXPECT_EQ(canvas->displayedImage().extent().width, 2001);
    canvas->hideCompareView();
}

// At scale 4, one working pixel spans 4 points. Size 3 is refused, so the brush stays at 12 and
// the palette is sent 4.0.
TEST_F(CanvasCore, BrushSizeBelowOneWorkingPixelResetsThePalette)
{
    makeCanvas(gradientPicture(40, 30));
    canvas->setScale(4.0); // four view points per working pixel
    canvas->setBrushSize(12);
    EXPECT_EQ(canvas->brushSize(), 12);
    canvas->setBrushSize(3);
    EXPECT_EQ(canvas->brushSize(), 12);
    EXPECT_EQ(owner.palette.lastBrushSize, 4.0);
}

TEST_F(CanvasCore, ScrollersAreHiddenAndPanThePicture)
{
    makeCanvas(gradientPicture(40, 30));
    QWidget window;
    window.resize(1100, 620);
    canvas->setParent(&window);
    TLScroller vertical(Qt::Vertical, &window);
    TLScroller horizontal(Qt::Horizontal, &window);
    vertical.setGeometry(0, 0, 13, 600);
    horizontal.setGeometry(0, 0, 800, 13);
    canvas->setControlVerticalScroller(&vertical, &horizontal, nullptr);
    // The 40×30 picture fits in the 1100×620 window, so both scrollers stay hidden and the frame
    // stays empty until a scroll.
    EXPECT_TRUE(vertical.isHidden());
    EXPECT_TRUE(horizontal.isHidden());
    EXPECT_EQ(canvas->realFrame(), geo::Rect());
    // Working the centring through: (1100 − 293) / 2 + 15 = 418.5, which rounds to 419.
    horizontal.triggerAction(QAbstractSlider::SliderPageStepSub);
    // min(10, 0 + 800), then through the frame validation, which centres a picture that fits in
    // the picture area: round((1100 - 293) / 2 + 15).
    EXPECT_EQ(canvas->realFrame().origin.x, 419);
    // Unparents the canvas so the window's destructor does not delete it along with its children.
    canvas->setParent(nullptr);
}
