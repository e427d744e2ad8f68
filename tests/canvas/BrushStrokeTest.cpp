// Brush strokes on the canvas's mask driven by synthetic mouse and tablet events: dabs and their
// spacing, short moves, pressure, opacity and the eraser, Shift lines, undo steps, the clone
// stamp's source and a stroke on a real photo. At scale 1 a canvas point is a working pixel.
#include "InteractionFixture.h"

#include "platform/foundation/NotificationCenter.h"

using namespace canvastest;

namespace {

class BrushStrokeTest : public InteractionFixture {
protected:
    // A hard brush of the given diameter (points) at full opacity.
    void hardBrush(double size)
    {
        canvas->setBrushSize(size);
        canvas->setBrushSoftness(0);
        canvas->setBrushOpacity(1);
    }
};

} // namespace

TEST_F(BrushStrokeTest, AStrokeLaysDabsAThirdOfTheRadiusApart)
{
    makeCanvas(gradientPicture(300, 200));
    hardBrush(40); // r = 20, step 6
    press({50, 100});
    EXPECT_EQ(canvas->strokes().lastDabCount(), 1); // the press draws its own dab
    drag({110, 100});
    // Between x = 51 and 110, every 6 pixels: 10 dabs, and the final one.
    EXPECT_EQ(canvas->strokes().lastDabCount(), 11);
    EXPECT_EQ(canvas->strokes().lastDrawnPixels(), geo::Rect(30, 80, 100, 40));
    release({110, 100});
    EXPECT_EQ(maskAt(80, 100), 255);
    EXPECT_EQ(maskAt(80, 118), 255);
    EXPECT_EQ(maskAt(80, 122), 0);
    EXPECT_EQ(maskAt(20, 100), 0);
    EXPECT_FALSE(canvas->isMaskCleared());
}

TEST_F(BrushStrokeTest, ShortMovesDrawOnlyTheFinalDabWhenMarkingAndNothingWhenRetouching)
{
    for (const int mode : {int(CIZuradEriraView::MarkForErase), int(CIZuradEriraView::Retouch)}) {
        makeCanvas(gradientPicture(300, 200));
        canvas->setMode(mode);
        hardBrush(10); // r = 5, step 1
        // Half a pixel needs fractional positions: the tablet gives them.
        tablet(QEvent::TabletPress, {50, 100}, 1.0);
        EXPECT_EQ(canvas->strokes().lastDabCount(), 1) << mode;
        tablet(QEvent::TabletMove, {50.5, 100}, 1.0);
        if (mode == CIZuradEriraView::MarkForErase) {
            EXPECT_EQ(canvas->strokes().lastDabCount(), 1);
        } else {
            EXPECT_EQ(canvas->strokes().lastDabCount(), 0);
            EXPECT_TRUE(canvas->strokes().lastDrawnPixels().isEmpty());
            // The next move still starts from the press point.
            tablet(QEvent::TabletMove, {53, 100}, 1.0);
            EXPECT_EQ(canvas->strokes().lastDrawnPixels().minX(), 50 - 5);
        }
        tablet(QEvent::TabletRelease, {53, 100}, 1.0);
    }
}

TEST_F(BrushStrokeTest, LightTabletPressureOnATinyBrushDrawsNothing)
{
    makeCanvas(gradientPicture(400, 300));
    canvas->setBrushSize(4);
    canvas->setBrushSoftness(100);
    canvas->setScale(4);
    // Pressure 0.2: R1 = 0.2, a dab of 0.4 pixels.
    tablet(QEvent::TabletPress, {100, 100}, 0.2);
    EXPECT_EQ(canvas->strokes().lastDabCount(), 0);
    tablet(QEvent::TabletRelease, {100, 100}, 0.2);
    EXPECT_TRUE(canvas->isMaskCleared());
    // Full pressure on the same brush draws.
    tablet(QEvent::TabletPress, {100, 100}, 1.0);
    EXPECT_EQ(canvas->strokes().lastDabCount(), 1);
    tablet(QEvent::TabletRelease, {100, 100}, 1.0);
    EXPECT_FALSE(canvas->isMaskCleared());
}

TEST_F(BrushStrokeTest, OpacityLimitsTheStrokeAndTheEraserTakesItsSquare)
{
    makeCanvas(gradientPicture(300, 200));
    hardBrush(20);
    canvas->setBrushOpacity(0.5);
    // Overlapping dabs of one stroke never pass 1 - (1 - 0.5)^2 = 0.75.
    stroke({{40, 100}, {60, 100}, {40, 100}});
    EXPECT_NEAR(maskAt(50, 100), 191, 2);

    fillMask();
    canvas->setEraseMask(true);
    // Each eraser dab removes 0.5^2 = 0.25 of the marks.
    click({150, 100});
    EXPECT_NEAR(maskAt(150, 100), 191, 2);
    EXPECT_EQ(maskAt(150, 130), 255);
}

TEST_F(BrushStrokeTest, ShiftContinuesTheLastStrokeInAStraightLine)
{
    makeCanvas(gradientPicture(300, 200));
    hardBrush(10);
    stroke({{40, 50}, {50, 50}});
    EXPECT_EQ(maskAt(100, 50), 0);
    click({150, 50}, Qt::ShiftModifier);
    EXPECT_EQ(maskAt(100, 50), 255);
    EXPECT_EQ(maskAt(100, 60), 0);
    // Without Shift a press starts anew.
    click({150, 150});
    EXPECT_EQ(maskAt(100, 100), 0);
}

TEST_F(BrushStrokeTest, EachStrokeIsOneUndoStep)
{
    makeCanvas(gradientPicture(300, 200));
    hardBrush(10);
    const int before = undo.undoCount();
    stroke({{40, 50}, {80, 50}, {80, 90}});
    EXPECT_EQ(undo.undoCount(), before + 1);
    stroke({{140, 50}, {180, 50}});
    EXPECT_EQ(undo.undoCount(), before + 2);
    undo.undo();
    EXPECT_EQ(maskAt(160, 50), 0);
    EXPECT_EQ(maskAt(60, 50), 255);
    undo.undo();
    EXPECT_TRUE(canvas->isMaskCleared());
}

TEST_F(BrushStrokeTest, NoPaintingInTheAdjustMode)
{
    makeCanvas(gradientPicture(300, 200));
    canvas->setMode(CIZuradEriraView::Adjust);
    const int before = undo.undoCount();
    stroke({{40, 50}, {80, 50}});
    EXPECT_EQ(undo.undoCount(), before);
    EXPECT_TRUE(canvas->isMaskCleared());
}

TEST_F(BrushStrokeTest, AStrokeDropsTheCachedEraseResults)
{
    makeCanvas(gradientPicture(300, 200));
    canvas->setIntoEraseDictionaryImage(gradientPicture(300, 200), "velmar0");
    int unselected = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(
        "kUnselectMethodButtons", nullptr, [&](const Notification&) { ++unselected; });
    click({100, 100});
    EXPECT_TRUE(canvas->eraseImagesDictionary().isEmpty());
    EXPECT_GT(unselected, 0);
}

TEST_F(BrushStrokeTest, CloneStampNeedsASourceAndTakesTheCornerPixel)
{
    makeCanvas(gradientPicture(300, 200));
    canvas->setMode(CIZuradEriraView::CloneStamp);
    click({100, 100});
    EXPECT_EQ(alerts, QStringList{"Source Point Undefined"});
    EXPECT_TRUE(canvas->isMaskCleared());

    // Alt-click at the picture's corner pixel: a source like any other, set in one undo step.
    const int before = undo.undoCount();
    click({0, 0}, Qt::AltModifier);
    EXPECT_EQ(canvas->cloneCenter(), (geo::Point{0.5, 0.5}));
    EXPECT_EQ(canvas->startPoint(), geo::Point());
    EXPECT_EQ(undo.undoCount(), before + 1);
    alerts.clear();
    press({100, 100});
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(canvas->startPoint(), (geo::Point{100.5, 100.5}));
    release({100, 100});
}

TEST_F(BrushStrokeTest, CloneStrokeCopiesFromTheSourceAndIsBaked)
{
    makeCanvas(gradientPicture(300, 200));
    canvas->setMode(CIZuradEriraView::CloneStamp);
    hardBrush(20);
    click({50, 60}, Qt::AltModifier);
    stroke({{150, 60}, {160, 60}});
    ASSERT_TRUE(waitUntil([&] { return !canvas->isBakePending() && !canvas->haveChanges(); }));
    const QImage baked = canvas->lastModifyedImage().toQImage();
    // The gradient's red grows with x: the target now shows the source's column (100 to the left).
    const auto red = [&](int x, int y) { return qRed(baked.pixel(x, baked.height() - 1 - y)); };
    EXPECT_NEAR(red(155, 60), red(55, 60), 1);
    EXPECT_NEAR(red(155, 90), (155 * 255) / 299, 1); // outside the stroke: as it was
}

TEST_F(BrushStrokeTest, StrokeOnARealPhotoMarksItsPath)
{
    const Picture photo = realPhoto("coffee.png");
    ASSERT_FALSE(photo.isNull());
    makeCanvas(photo);
    ASSERT_EQ(canvas->scale(), 1.0);
    hardBrush(30); // r = 15
    stroke({{100, 100}, {200, 150}, {300, 150}});
    const QImage mask = rendered(canvas->mask());
    ASSERT_EQ(mask.size(), QSize(600, 400));
    int marked = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            marked += qRed(mask.pixel(x, y)) > 128;
    // Two segments of 112 and 100 pixels, 30 wide, with round ends: about 212 x 30 + pi 15^2.
    EXPECT_NEAR(marked, 212 * 30 + 707, 400);
    for (const QPoint on : {QPoint(100, 100), QPoint(150, 125), QPoint(250, 150), QPoint(300, 150)})
        EXPECT_EQ(maskAt(on.x(), on.y()), 255) << on.x();
    for (const QPoint off :
         {QPoint(100, 140), QPoint(250, 180), QPoint(350, 150), QPoint(500, 300)})
        EXPECT_EQ(maskAt(off.x(), off.y()), 0) << off.x();
}

TEST_F(BrushStrokeTest, APressOnADisabledCanvasClosesTheCompareAndDrawsNothing)
{
    makeCanvas(gradientPicture(300, 200));
    canvas->setEnabled(false);
    int closeRequests = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(
        "CloseCompareIfNeed", nullptr, [&](const Notification&) { ++closeRequests; });
    click({100, 100});
    EXPECT_EQ(closeRequests, 1);
    EXPECT_TRUE(canvas->isMaskCleared());
}

TEST_F(BrushStrokeTest, ABakeFinishingDuringAMarkingStrokeIsAppliedAtTheRelease)
{
    const Picture picture = gradientPicture(300, 200);
    makeCanvas(picture);
    hardBrush(20);
    canvas->setMode(CIZuradEriraView::Adjust);
    canvas->setExposure(0.5);
    int finished = 0;
    int undoEnabled = 0;
    auto& center = NotificationCenter::defaultCenter();
    const ObserverToken finishedToken =
        center.addObserver(CIZuradEriraView::kDidFinishGeneratingNotification, nullptr,
                           [&](const Notification&) { ++finished; });
    const ObserverToken undoToken =
        center.addObserver("enableUNDO", nullptr, [&](const Notification&) { ++undoEnabled; });
    canvas->setMode(CIZuradEriraView::MarkForErase); // leaving the adjustments bakes them
    press({50, 100});
    ASSERT_TRUE(waitUntil([&] { return !canvas->isBakePending(); }));
    undoEnabled = 0;
    release({50, 100});
    canvas->waitForBackgroundWork();
    waitUntil([&] { return undoEnabled > 0; });
    // The adjusted picture is the base now, its snapshot written, and the marks are kept.
    EXPECT_FALSE(canvas->lastModifyedImage() == picture);
    EXPECT_FALSE(sameBits(canvas->lastModifyedImage(), picture));
    EXPECT_EQ(finished, 1);
    EXPECT_GT(undoEnabled, 0);
    EXPECT_EQ(maskAt(50, 100), 255);
}
