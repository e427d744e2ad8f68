// Zoom and pan of a canvas in its window: fit, the zoom steps with their limits and the brush
// floor, the wheel, scroll gestures, pinch and the hand tool.
#include "InteractionFixture.h"

#include <QNativeGestureEvent>
#include <QSignalSpy>

using namespace canvastest;

namespace {

// Adds three readers of where the picture sits: zoomTo drives the zoom steps by the ratio of the
// wanted scale to the current one, pixelAt maps a superview point back to picture pixels, and
// movedBy predicts the origin after a pan of (dx, dy).
class CanvasZoomTest : public InteractionFixture {
protected:
    // Zooms in to about the given scale from fit, through the zoom steps.
    void zoomTo(double scale) { canvas->zoom().zoomInWithScaleModifier(scale / canvas->scale()); }
    // The picture pixel under a point of the superview.
    geo::Point pixelAt(geo::Point superviewPoint) const
    {
        // The real frame is the whole scaled picture, which may reach past the window, so its
        // origin is the base for the mapping. At scale 2 with origin (50, 80), the point (300,
        // 250) is pixel (125, 85).
        const geo::Point origin = canvas->realFrame().origin;
        return {(superviewPoint.x - origin.x) / canvas->scale(),
                (superviewPoint.y - origin.y) / canvas->scale()};
    }
    // The picture's origin moved by (dx, dy).
    static geo::Point movedBy(const geo::Rect& before, double dx, double dy)
    {
        return {before.origin.x + dx, before.origin.y + dy};
    }
};

} // namespace

// 300 x 200 fits inside the 707 x 670 area, so fit keeps scale 1 and centres it at (219, 250).
// Nothing overflows, so the frame equals the real frame and both scrollers stay hidden.
TEST_F(CanvasZoomTest, FitOfASmallPictureIsActualSizeCentredWithoutScrollers)
{
    makeCanvas(gradientPicture(300, 200));
    EXPECT_EQ(canvas->scale(), 1.0);
    EXPECT_EQ(canvas->realFrame(), geo::Rect(219, 250, 300, 200));
    EXPECT_EQ(canvas->zoom().frame(), geo::Rect(219, 250, 300, 200));
    EXPECT_TRUE(horizontal->isHidden());
    EXPECT_TRUE(vertical->isHidden());
    EXPECT_EQ(canvas->zoom().zoomPercent(), 100);
    // A canvas point is a working pixel.
    EXPECT_EQ(canvas->zoom().imagePixelAt({10, 20}), (geo::Point{10, 20}));
}

// The width decides: 707 / 1414 = 0.5 is below 670 / 670 = 1. The picture becomes 707 x 335,
// centred at y = 15 + (670 - 335) / 2 = 182.5, shown as 183.
TEST_F(CanvasZoomTest, FitOfALargePictureShrinksIt)
{
    makeCanvas(gradientPicture(1414, 670));
    EXPECT_DOUBLE_EQ(canvas->scale(), 0.5);
    EXPECT_EQ(canvas->zoom().frame(), geo::Rect(15, 183, 707, 335));
    EXPECT_EQ(canvas->zoom().zoomPercent(), 50);
}

TEST_F(CanvasZoomTest, ZoomInStopsBelowScaleTwenty)
{
    makeCanvas(gradientPicture(300, 200));
    struct Case {
        double from;
        bool accepted;
    };
    // setScale resets the starting scale for each case, so the refused case cannot leave anything
    // behind for the accepted one.
    for (const Case c : {Case{18, false}, Case{17, true}}) {
        canvas->setScale(c.from);
        const geo::Rect before = canvas->zoom().frame();
        canvas->zoom().zoomInWithScaleModifier(1.15);
        if (c.accepted) {
            EXPECT_NEAR(canvas->scale(), c.from * 1.15, 1e-5);
        } else {
            EXPECT_EQ(canvas->scale(), c.from);
            EXPECT_EQ(canvas->zoom().frame(), before);
        }
    }
}

// 580 / 2 = 290 would be narrower than 300, so the step is refused and scale 1 stays. 620 / 2 =
// 310 passes, even though its height of 87 is far below 300.
TEST_F(CanvasZoomTest, ZoomOutStopsAtThreeHundredPoints)
{
    makeCanvas(gradientPicture(580, 162));
    canvas->zoom().zoomOutWithScaleModifier(2); // would be 290 x 81
    EXPECT_EQ(canvas->scale(), 1.0);

    // makeCanvas builds a new superview and canvas, fitted at scale 1.
    makeCanvas(gradientPicture(620, 174));
    canvas->zoom().zoomOutWithScaleModifier(2); // 310 x 87
    EXPECT_EQ(canvas->scale(), 0.5);
    EXPECT_EQ(canvas->realFrame().size, (geo::Size{310, 87}));
}

// A brush in points covers one picture pixel only if it is at least as large as the scale. At 8 x
// 1.15 = 9.2, a 10 point brush is already large enough, but a 9 point brush is raised to 9.2.
TEST_F(CanvasZoomTest, ZoomingInKeepsTheBrushAtLeastOnePixelAndZoomingOutRestoresIt)
{
    makeCanvas(gradientPicture(300, 200));
    // A brush of 10 points stays at scale 9.2.
    canvas->setBrushSize(10);
    canvas->setScale(8);
    canvas->zoom().zoomInWithScaleModifier(1.15);
    EXPECT_EQ(canvas->brushSize(), 10);

    // A brush of 9 points becomes 9.2 and 9 is remembered, then restored on the way out.
    canvas->setScale(1);
    canvas->setBrushSize(9);
    canvas->setScale(8);
    canvas->zoom().zoomInWithScaleModifier(1.15);
    EXPECT_NEAR(canvas->scale(), 9.2, 1e-5);
    EXPECT_NEAR(canvas->brushSize(), 9.2, 1e-5);
    // Stepping back down to 8 gives back the remembered 9. The palette forwards it to the canvas,
    // and lastBrushSize shows that it went through the palette.
    canvas->zoom().zoomOutWithScaleModifier(1.15);
    EXPECT_NEAR(canvas->scale(), 8, 1e-5);
    EXPECT_EQ(canvas->brushSize(), 9);
    EXPECT_NEAR(owner.forwardingPalette.lastBrushSize, 9, 1e-9);
}

// Without the canvas hooked to the palette, the raised brush size never reaches the canvas, and
// the whole zoom step is refused.
TEST_F(CanvasZoomTest, ZoomInIsRefusedWhenThePaletteCannotEnlargeTheBrush)
{
    makeCanvas(gradientPicture(300, 200));
    owner.forwardingPalette.canvas = nullptr; // the palette keeps the size to itself
    canvas->setBrushSize(9);
    canvas->setScale(8);
    canvas->zoom().zoomInWithScaleModifier(1.15);
    EXPECT_EQ(canvas->scale(), 8);
}

// 600 x 400 at scale 3 is 1800 x 1200, larger than the area both ways, so both scrollers show. The
// picture pixel under the frame's centre moves by less than one pixel.
TEST_F(CanvasZoomTest, ZoomStepsKeepThePictureUnderTheCentreAndReportTheScale)
{
    makeCanvas(gradientPicture(600, 400));
    QSignalSpy scales(&canvas->zoom(), &CanvasZoom::scaleChanged);
    // The centre is taken before the zoom, and the same superview point is used again afterwards.
    const geo::Point centre = canvas->zoom().frame().center();
    const geo::Point before = pixelAt(centre);
    zoomTo(3);
    EXPECT_NEAR(canvas->scale(), 3, 1e-5);
    EXPECT_FALSE(horizontal->isHidden());
    EXPECT_FALSE(vertical->isHidden());
    const geo::Point after = pixelAt(centre);
    EXPECT_NEAR(after.x, before.x, 1.0);
    EXPECT_NEAR(after.y, before.y, 1.0);
    ASSERT_FALSE(scales.isEmpty());
    EXPECT_NEAR(scales.last().at(0).toDouble(), 3, 1e-5);
    EXPECT_EQ(canvas->zoom().zoomPercent(), 300);
}

// Fit had shrunk 1414 x 670 to 0.5. At actual size it is 1414 wide again, more than 707, so the
// horizontal scroller shows.
TEST_F(CanvasZoomTest, ActualSizeShowsOnePhotoPixelPerPoint)
{
    makeCanvas(gradientPicture(1414, 670));
    canvas->zoom().zoomToActualSize();
    EXPECT_EQ(canvas->scale(), 1.0);
    EXPECT_EQ(canvas->realFrame().size, (geo::Size{1414, 670}));
    EXPECT_FALSE(horizontal->isHidden());
}

// An angle step of 120 zooms by one 1.15 step either way. Pixel deltas with no scroll phase are
// ignored unless Ctrl is held. A disabled canvas ignores the wheel.
TEST_F(CanvasZoomTest, WheelZoomsAndPreciseScrollsAreIgnoredOutsideAGesture)
{
    makeCanvas(gradientPicture(400, 300));
    wheel({}, {0, 120});
    EXPECT_NEAR(canvas->scale(), 1.15, 1e-6);
    wheel({}, {0, -120});
    EXPECT_NEAR(canvas->scale(), 1.0, 1e-6);
    wheel({0, 5}, {0, 40}); // a touchpad without a gesture phase
    EXPECT_NEAR(canvas->scale(), 1.0, 1e-6);
    wheel({0, 5}, {0, 40}, Qt::ControlModifier); // Ctrl: any scroll zooms
    EXPECT_NEAR(canvas->scale(), 1.15, 1e-6);
    canvas->setEnabled(false);
    wheel({}, {0, 120});
    EXPECT_NEAR(canvas->scale(), 1.15, 1e-6);
}

// A pixel delta of (5, -4) moves the origin by (10, 8). The y sign flips because canvas points are
// y-up.
TEST_F(CanvasZoomTest, ScrollGesturePansByTwiceItsDeltas)
{
    makeCanvas(gradientPicture(600, 400));
    zoomTo(3);
    const geo::Rect before = canvas->realFrame();
    wheel({5, -4}, {40, -32}, {}, Qt::ScrollUpdate);
    EXPECT_EQ(canvas->realFrame().origin, movedBy(before, 10, 8));
    EXPECT_NEAR(canvas->scale(), 3, 1e-5);
}

// 0.005 leaves the scale at 1. 0.05 gives 1.1, and -0.05 brings it back to 1.0.
TEST_F(CanvasZoomTest, PinchZoomsBeyondTheSmallestMagnification)
{
    makeCanvas(gradientPicture(400, 300));
    // The gesture is sent at Qt position (10, 10) with its global position mapped from there.
    const auto pinch = [this](Qt::NativeGestureType type, double value) {
        const QPointF at(10, 10);
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  canvas->mapToGlobal(at), value, {});
        QApplication::sendEvent(canvas, &event);
    };
    pinch(Qt::BeginNativeGesture, 0);
    EXPECT_TRUE(canvas->zoom().isGestureProcessed());
    pinch(Qt::ZoomNativeGesture, 0.005);
    EXPECT_EQ(canvas->scale(), 1.0);
    pinch(Qt::ZoomNativeGesture, 0.05);
    EXPECT_NEAR(canvas->scale(), 1.1, 1e-6);
    pinch(Qt::ZoomNativeGesture, -0.05);
    EXPECT_NEAR(canvas->scale(), 1.0, 1e-6);
    pinch(Qt::EndNativeGesture, 0);
    EXPECT_FALSE(canvas->zoom().isGestureProcessed());
}

// At scale 3 the picture overflows, so there is something to pan. Pressing closes the hand cursor,
// releasing reopens it, and the origin follows the (30, 20) drag.
TEST_F(CanvasZoomTest, HandToolPansWithTheDragAndDoubleClickFits)
{
    makeCanvas(gradientPicture(600, 400));
    zoomTo(3);
    canvas->setMoveImage(true);
    const geo::Rect before = canvas->realFrame();
    press({300, 300});
    EXPECT_TRUE(canvas->zoom().isDragged());
    EXPECT_EQ(canvas->cursors().shownCursor().shape(), Qt::ClosedHandCursor);
    // The canvas moves under the pointer: positions are taken in the superview.
    drag({330, 320});
    // The picture followed the pointer, which is again over the same canvas point.
    release({300, 300});
    EXPECT_FALSE(canvas->zoom().isDragged());
    EXPECT_EQ(canvas->cursors().shownCursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(canvas->realFrame().origin, movedBy(before, 30, 20));

    // 600 x 400 fits the area, so the fit triggered by the double click lands on scale 1.
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, qt({100, 100}));
    EXPECT_NEAR(canvas->scale(), 1.0, 1e-6);
}

// A Ctrl click with the left button is one 1.15 step in, and with the right button one step out.
// Neither leaves a mark in the mask.
TEST_F(CanvasZoomTest, ControlClickZoomsInAndControlRightClickZoomsOut)
{
    makeCanvas(gradientPicture(400, 300));
    press({100, 100}, Qt::ControlModifier);
    release({100, 100}, Qt::ControlModifier);
    EXPECT_NEAR(canvas->scale(), 1.15, 1e-6);
    QTest::mousePress(canvas, Qt::RightButton, Qt::ControlModifier, qt({100, 100}));
    QTest::mouseRelease(canvas, Qt::RightButton, Qt::ControlModifier, qt({100, 100}));
    EXPECT_NEAR(canvas->scale(), 1.0, 1e-6);
    // No marks were made.
    EXPECT_TRUE(canvas->isMaskCleared());
}

// A page forward moves the picture left, so its origin decreases. The shown frame is the real
// frame clipped at 0 on the left and at 1000 - 263 - 24 = 713 on the right.
TEST_F(CanvasZoomTest, ScrollersPanThroughTheFrameValidation)
{
    makeCanvas(gradientPicture(600, 400));
    zoomTo(3);
    const geo::Rect before = canvas->realFrame();
    horizontal->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const geo::Rect after = canvas->realFrame();
    EXPECT_LT(after.origin.x, before.origin.x);
    // The canvas shows the part of the moved picture inside the window.
    EXPECT_EQ(canvas->zoom().frame().minX(), std::max(0.0, after.minX()));
    EXPECT_EQ(canvas->zoom().frame().maxX(), std::min(after.maxX(), 1000.0 - 263 - 24));
}

// The target 1.15 is reached in steps of 1.03. Four steps give 1.1255, still short, and five give
// 1.159, so the result lies between 1.15 and 1.15 x 1.031, with at least four scale signals.
TEST_F(CanvasZoomTest, SteppedZoomReachesItsTargetInSmallSteps)
{
    makeCanvas(gradientPicture(400, 300));
    QSignalSpy scales(&canvas->zoom(), &CanvasZoom::scaleChanged);
    canvas->zoom().zoomInWithTimer();
    // ASSERT stops the test if the timer never finishes, instead of checking a scale that is still
    // moving.
    ASSERT_TRUE(waitUntil([&] { return !canvas->zoom().isZoomTimerRunning(); }));
    EXPECT_GT(canvas->scale(), 1.15);
    EXPECT_LT(canvas->scale(), 1.15 * 1.031);
    EXPECT_GE(scales.count(), 4); // 1.03 a step
    canvas->zoom().zoomOutWithTimer();
    ASSERT_TRUE(waitUntil([&] { return !canvas->zoom().isZoomTimerRunning(); }));
    EXPECT_LE(canvas->scale(), 1.0 + 1e-6);
}
