// The crop view as the window uses it: fitting, zooming, quarter turns made in the background,
// the crop frame under the mouse, applying the crop, and what the delegate is told.
#include "app/imageview/TLImageView.h"

#include "app/imageview/CropFrameGeometry.h"
#include "kit/TLSpinner.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"

#include "CropPictures.h"

#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace croptest;

// Each callback stores what it got so the tests can read it back; only drags carrying URLs are
// accepted, and the tool reported is 1 unless a test changes it.
class RecordingDelegate : public TLImageViewDelegate {
public:
    void imageScaleDidChange(double scale, TLImageView*) override { scales.push_back(scale); }
    void setStateForCropButton(bool enabled) override { cropButton = enabled; }
    void cropResolutionWidth(unsigned w, unsigned h, TLImageView*) override { resolution = {w, h}; }
    void showBackgroundPopUpFromPoint(geo::Point point, TLImageView*) override { popUpAt = point; }
    bool canReadDataFromPasteboard(const QMimeData* data) override { return data->hasUrls(); }
    void readDataFromPasteboard(const QMimeData* data) override { dropped = data->urls(); }
    long currentMainTool() override { return tool; }
    void compareModeIsReady(bool ready) override { compareReady = ready; }
    void finalizeRotationGesture() override { ++finalizedGestures; }

    std::vector<double> scales;
    std::optional<bool> cropButton;
    std::pair<unsigned, unsigned> resolution;
    std::optional<geo::Point> popUpAt;
    QList<QUrl> dropped;
    long tool = 1;
    bool compareReady = false;
    int finalizedGestures = 0;
};

// Sends one native gesture at the view's centre (200, 150); the value is the zoom step or the
// rotation, by gesture type.
void sendGesture(QWidget& view, Qt::NativeGestureType type, double value)
{
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(200, 150),
                              QPointF(200, 150), QPointF(200, 150), value, QPointF());
    QCoreApplication::sendEvent(&view, &event);
}

class TLImageViewTest : public ::testing::Test {
protected:
    TLImageViewTest()
    {
        view.resize(400, 300);
        // The delegate is set before any picture so it hears the first fit.
        view.setDelegate(&delegate);
    }

    // Lets the bakes finish and the refit that follows them run.
    void settle()
    {
        // Blocks until the background turns are baked, then the short wait lets the refit they
        // queue run.
        view.waitForPendingRotations();
        QTest::qWait(5);
    }

    // Test points are y-up; this turns them into Qt widget positions inside the view.
    QPoint qt(geo::Point p) const { return geo::YFlip::inside(view).toQt(p).toPoint(); }

    void drag(geo::Point from, geo::Point to)
    {
        QTest::mousePress(&view, Qt::LeftButton, {}, qt(from));
        // The move through the midpoint makes the view see motion between press and release, not
        // just a jump.
        QTest::mouseMove(&view, qt({(from.x + to.x) / 2, (from.y + to.y) / 2}));
        QTest::mouseMove(&view, qt(to));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, qt(to));
    }

    // Declared before the view, so the scale is set up before the view exists and is undone only
    // after it is gone; tests with realTime use a scale of 1 instead of this 0.
    AnimationScale instant{0};
    RecordingDelegate delegate;
    TLImageView view;
};

TEST_F(TLImageViewTest, SettingAPictureFitsItOnceAndCentresIt)
{
    const Picture picture = patternPicture(600, 400, 8);
    view.setImage(picture, false);
    // The 600-wide picture is fitted to 370 points of the 400-wide view.
    EXPECT_FLOAT_EQ(view.scale(), 370.0f / 600.0f);
    const geo::Rect frame = view.imageLayer()->frame();
    EXPECT_NEAR(frame.midX(), 200, 0.5);
    EXPECT_NEAR(frame.midY(), 150, 0.5);
    EXPECT_FALSE(view.canZoomToFit());
    // 721 is the whole part of the picture's diagonal, the root of 600² + 400², about 721.1.
    EXPECT_EQ(view.maxCropWidthHeight(), 721);

    view.zoomIn(false, 1.15);
    const double zoomed = view.scale();
    // Setting an equal picture keeps the current zoom instead of refitting.
    view.setImage(picture, true); // the same picture: nothing happens
    EXPECT_EQ(view.scale(), zoomed);

    const Picture small = patternPicture(60, 40, 8);
    view.setImage(small, false);
    // A picture smaller than the view is not enlarged and sits centred: (400 - 60)/2 = 170, (300 -
    // 40)/2 = 130.
    EXPECT_EQ(view.scale(), 1.0);
    EXPECT_EQ(view.imageLayer()->frame(), geo::Rect(170, 130, 60, 40));
}

TEST_F(TLImageViewTest, ZoomStopsAtActualSizeAndAtThreeHundredPoints)
{
    view.setImage(patternPicture(600, 400, 8), false);
    const geo::Point centre = view.imageLayer()->frame().center();
    // Ten steps of 1.15 from 0.617 would pass 1, so the scale stops at actual size.
    for (int i = 0; i < 10; ++i)
        view.zoomIn(false, 1.15);
    EXPECT_EQ(view.scale(), 1.0);
    EXPECT_FALSE(view.canZoomIn());
    EXPECT_NEAR(view.imageLayer()->frame().midX(), centre.x, 1.5)
        << "each step rounds to whole points";
    for (int i = 0; i < 20; ++i)
        view.zoomOut(false, 1.15);
    // Zooming out stops on the step that takes the width below 300 points: one step back would be
    // above it.
    EXPECT_LT(600 * view.scale(), 300);
    EXPECT_GT(600 * view.scale() * 1.15, 300);
    EXPECT_FALSE(view.canZoomOut());
    view.zoomToActualSize(false);
    EXPECT_EQ(view.scale(), 1.0);
    EXPECT_EQ(view.imageLayer()->frame().size, (geo::Size{600, 400}));
    EXPECT_EQ(view.operation(), TLImageView::kActualSize);
}

TEST_F(TLImageViewTest, QuarterTurnIsMadeInTheBackgroundWithTheSpinner)
{
    const Picture picture = patternPicture(60, 40, 8);
    view.setImage(picture, false);
    QSignalSpy replaced(&view, &TLImageView::imageReplaced);
    // The turn returns its angle at once while the picture itself is still the old one.
    EXPECT_EQ(view.rotateLeft(true), 90);
    // Nothing has been waited for yet: the window is free and shows the spinner.
    EXPECT_TRUE(view.hasPendingRotation());
    EXPECT_TRUE(view.image() == picture);
    auto* spinner = view.findChild<TLSpinner*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->isHidden());

    settle();
    EXPECT_FALSE(view.hasPendingRotation());
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_EQ(replaced.count(), 1);
    // Turning left swaps 60x40 to 40x60 and brings the source's top-right pixel (59, 0) to the
    // top-left.
    ASSERT_EQ(view.image().size(), QSize(40, 60));
    EXPECT_EQ(pixelAt(view.image(), 0, 0), sourceColour(59, 0, 8));
    // At scale 1 the 40x60 result is centred: (400 - 40)/2 = 180, (300 - 60)/2 = 120.
    EXPECT_EQ(view.imageLayer()->frame(), geo::Rect(180, 120, 40, 60));
    EXPECT_TRUE(view.imageLayer()->hasIdentityTransform());
    EXPECT_TRUE(view.haveChanges());
    // A right turn returns -90.
    EXPECT_EQ(view.rotateRight(true), -90);
}

TEST_F(TLImageViewTest, TwoQuickQuarterTurnsRefitOnceAfterBoth)
{
    view.setImage(patternPicture(60, 40, 8), false);
    delegate.scales.clear();
    view.rotateLeft(true);
    view.rotateLeft(true);
    settle();
    // Two turns queued before settling cause only one refit and one scale report.
    EXPECT_EQ(delegate.scales.size(), 1u);
    ASSERT_EQ(view.image().size(), QSize(60, 40));
    // Two left turns make a half turn, which puts the source's bottom-right pixel (59, 39) at the
    // top-left.
    EXPECT_EQ(pixelAt(view.image(), 0, 0), sourceColour(59, 39, 8));
}

TEST_F(TLImageViewTest, AnimatedQuarterTurnsEndOnTheTurnedPicture)
{
    // Animations run at their real pace here, so the checks below wait up to ten seconds for them
    // to end.
    AnimationScale realTime(1);
    view.setImage(patternPicture(60, 40, 8), false);
    delegate.scales.clear();
    view.rotateRight(true);
    // No event has run since: the first turn is still under way when the second starts.
    view.rotateRight(true);
    EXPECT_TRUE(view.imageLayer()->presentation.transform) << "the layer shows the turn under way";
    // The refit's own animation ends with the turned picture at rest in the middle.
    const geo::Rect rest(170, 130, 60, 40);
    QTRY_VERIFY_WITH_TIMEOUT(!delegate.scales.empty() &&
                                 !view.imageLayer()->presentation.transform &&
                                 view.imageLayer()->presented().frame() == rest,
                             10000);
    // Even with animations, both turns lead to a single scale report.
    EXPECT_EQ(delegate.scales.size(), 1u);
    ASSERT_EQ(view.image().size(), QSize(60, 40));
    EXPECT_EQ(pixelAt(view.image(), 0, 0), sourceColour(59, 39, 8));
}

TEST_F(TLImageViewTest, FreeRotationAndFlipsStayPendingAndCropToolOffDropsThem)
{
    view.setImage(patternPicture(60, 40, 8), false);
    view.setCropToolOn(true);
    // The free angle, flip and crop button apply only with the crop tool on.
    view.rotateImageForCropToAngle(10, false);
    EXPECT_NEAR(view.rotationAngle(), 10, 1e-9);
    view.flipHorizontal(false);
    EXPECT_TRUE(view.isFlippedHorizontal());
    EXPECT_FALSE(view.imageLayer()->hasIdentityTransform());
    EXPECT_EQ(delegate.cropButton, std::optional<bool>(true));
    // This notification undoes the pending flip and leaves no changes.
    NotificationCenter::defaultCenter().post("CancelChangesForRotationTab");
    EXPECT_FALSE(view.isFlippedHorizontal());
    EXPECT_FALSE(view.haveChanges());
    // Turning the crop tool off drops the free angle and the layer's transform.
    view.setCropToolOn(false);
    EXPECT_EQ(view.rotationAngle(), 0);
    EXPECT_TRUE(view.imageLayer()->hasIdentityTransform());
}

TEST_F(TLImageViewTest, PreviewSwapAndCompareModeSideBySide)
{
    view.setImage(patternPicture(600, 400, 8), false);
    const geo::Rect imageFrame = view.imageLayer()->frame();
    view.setPreviewImage(patternPicture(300, 200, 8));
    // Setting a preview tells the delegate compare mode is ready and hides the open hand.
    EXPECT_TRUE(delegate.compareReady);
    EXPECT_TRUE(view.readyToEnterCompareMode());
    EXPECT_FALSE(view.needsToShowOpenHand());
    // A preview that fits whole shows the picture at its actual size.
    EXPECT_DOUBLE_EQ(view.scale(), 2.0);
    EXPECT_EQ(view.previewCenter(), view.previewLayer()->frame().center());

    view.enterCompareMode();
    EXPECT_TRUE(view.isCompareMode());
    EXPECT_FALSE(view.autoCenterEnabled());
    // In compare mode the picture sits left of the view's middle at 200 and the preview right of
    // it, with auto-centring off.
    EXPECT_LT(view.imageLayer()->frame().maxX(), 200);
    EXPECT_GT(view.previewLayer()->frame().minX(), 200);

    view.leaveCompareMode();
    EXPECT_FALSE(view.isCompareMode());
    EXPECT_EQ(view.operation(), TLImageView::kSettled);

    // Clearing the preview ends readiness, shows the open hand and the picture again, and zoom to
    // fit returns the original frame.
    view.setPreviewImage(Picture());
    EXPECT_FALSE(view.readyToEnterCompareMode());
    EXPECT_TRUE(view.needsToShowOpenHand());
    EXPECT_FALSE(view.imageLayer()->hidden);
    view.zoomToFit(false);
    EXPECT_EQ(view.imageLayer()->frame(), imageFrame);
}

// The crop test runs at 8 and at 16 bits per component.
class TLImageViewCropAtDepth : public TLImageViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(TLImageViewCropAtDepth, CropOfAPictureTurnedAQuarterAndFlipped)
{
    const int bits = GetParam();
    view.setImage(patternPicture(60, 40, bits), false);
    view.rotateLeft(true);
    settle();
    view.setCropToolOn(true);
    view.flipHorizontal(true);
    const geo::Rect layer = view.imageLayer()->frame();
    // After the left turn the 40x60 picture sits centred at scale 1, which makes layer points
    // equal to pixels.
    ASSERT_EQ(layer, geo::Rect(180, 120, 40, 60));
    view.setCropFrame({190, 130, 20, 30});
    ASSERT_TRUE(view.applyCrop());
    const Picture& cropped = view.image();
    ASSERT_EQ(cropped.size(), QSize(20, 30));
    EXPECT_EQ(cropped.bitsPerComponent(), bits);
    // Every pixel is compared so any slip in the mirror or the turn shows with its position.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Turned picture column c, top-first row r: source (59 - r, c). Mirrored: c = 39 - tx.
            // The crop covers turned columns 10..29 and (from the top) rows 20..49.
            const int turnedColumn = 39 - (10 + x);
            const int turnedRow = 20 + y;
            ASSERT_EQ(pixelAt(cropped, x, y), sourceColour(59 - turnedRow, turnedColumn, bits))
                << x << "," << y;
        }
    }
    // Applying the crop bakes the flip into the picture, so nothing stays pending and the layer
    // takes the crop frame's place.
    EXPECT_FALSE(view.haveChanges());
    EXPECT_FALSE(view.isFlippedHorizontal());
    EXPECT_EQ(view.imageLayer()->frame(), geo::Rect(190, 130, 20, 30));
}

INSTANTIATE_TEST_SUITE_P(Depths, TLImageViewCropAtDepth, ::testing::Values(8, 16));

TEST_F(TLImageViewTest, AnEmptyCropIsRefusedAndChangesNothing)
{
    const Picture picture = patternPicture(60, 40, 8);
    view.setImage(picture, false);
    view.setCropToolOn(true);
    view.flipVertical(false);
    // The frame lies wholly beside the picture, so the crop is refused and the pending flip stays.
    view.setCropFrame({5, 5, 20, 20}); // beside the picture
    EXPECT_FALSE(view.applyCrop());
    EXPECT_TRUE(view.image() == picture);
    EXPECT_TRUE(view.isFlippedVertical());
    EXPECT_TRUE(view.haveChanges());
}

TEST_F(TLImageViewTest, DraggingACornerStopsAtFortyPixels)
{
    view.setImage(patternPicture(600, 400, 8), false); // scale 370 / 600
    view.setCropToolOn(true);
    const geo::Rect start = view.cropFrame();
    const geo::Point lt = start.origin;
    // The top-left corner is dragged almost onto the bottom-right; it stops at 40 picture pixels,
    // that is 40 * scale points, with the bottom-right corner unmoved.
    drag(lt, {start.maxX() - 2, start.maxY() - 2});
    const geo::Rect frame = view.cropFrame();
    const double smallest = 40 * view.scale();
    EXPECT_NEAR(frame.size.width, smallest, 1e-9);
    EXPECT_NEAR(frame.size.height, smallest, 1e-9);
    EXPECT_NEAR(frame.maxX(), start.maxX(), 1e-9);
    EXPECT_NEAR(frame.maxY(), start.maxY(), 1e-9);
    EXPECT_EQ(view.cropDragCornerIndex(), -1);
    // Once released no corner is held, and the delegate was told the final 40x40 pixels.
    EXPECT_EQ(delegate.resolution, (std::pair<unsigned, unsigned>(40, 40)));
}

TEST_F(TLImageViewTest, MovingTheFrameKeepsItInsideAndPanningKeepsAHundredPoints)
{
    view.setImage(patternPicture(600, 400, 8), false);
    view.setCropToolOn(true);
    const geo::Rect start = view.cropFrame();
    // Moving far down-left stops the frame 5 points inside the view: its left at 5, its top at 300
    // - 5 = 295, with its size kept.
    drag(start.center(), {start.midX() - 500, start.midY() + 500});
    EXPECT_EQ(view.cropFrame().origin.x, 5);
    EXPECT_EQ(view.cropFrame().maxY(), 295);
    EXPECT_EQ(view.cropFrame().size, start.size);

    view.setCropToolOn(false);
    const geo::Rect picture = view.imageLayer()->frame();
    // Panning keeps 100 points of the picture in the view: its left at 400 - 100 = 300 and its top
    // at 100.
    drag(picture.center(), {picture.midX() + 1000, picture.midY() - 1000});
    const geo::Rect panned = view.imageLayer()->frame();
    EXPECT_EQ(panned.origin.x, 300);
    EXPECT_EQ(panned.maxY(), 100);
    EXPECT_FALSE(view.autoCenterEnabled());
}

TEST_F(TLImageViewTest, DraggingARotationZoneTurnsAndTellsTheAngle)
{
    view.setImage(patternPicture(600, 400, 8), false);
    view.setCropToolOn(true);
    std::vector<float> angles;
    auto token = NotificationCenter::defaultCenter().addObserver(
        "kAngleDegreesChanged", nullptr,
        [&](const Notification& n) { angles.push_back(n.userInfo.value("object").toFloat()); });
    const geo::Rect frame = view.cropFrame();
    // The point lies 20 points outside the frame's top-left corner; y-up, maxY is the top.
    const geo::Point inTopLeftZone{frame.origin.x - 20, frame.maxY() + 20};
    drag(inTopLeftZone, {inTopLeftZone.x + 30, inTopLeftZone.y});
    ASSERT_FALSE(angles.empty());
    // Dragging the top-left zone to the right turns clockwise: a positive angle for the user.
    EXPECT_GT(view.rotationAngle(), 0);
    EXPECT_NEAR(angles.back(), view.rotationAngle(), 1e-3);
    // A 30-point drag along a 300-point radius turns by 30/300 radians, about 5.73 degrees.
    EXPECT_NEAR(view.rotationAngle(), 30.0 / 300 * 180 / M_PI, 0.01);
}

TEST_F(TLImageViewTest, PinchesZoomAndRotationGesturesStayNearAQuarter)
{
    view.setImage(patternPicture(600, 400, 8), false);
    const double fitted = view.scale();
    sendGesture(view, Qt::BeginNativeGesture, 0);
    // A zoom of 0.005 is below the threshold and changes nothing, while 0.2 multiplies the scale
    // by 1.1.
    sendGesture(view, Qt::ZoomNativeGesture, 0.005);
    EXPECT_EQ(view.scale(), fitted);
    sendGesture(view, Qt::ZoomNativeGesture, 0.2);
    EXPECT_FLOAT_EQ(view.scale(), fitted * 1.1f);
    sendGesture(view, Qt::RotateNativeGesture, 10); // ignored while zooming
    EXPECT_EQ(view.rotationAngle(), 0);
    sendGesture(view, Qt::EndNativeGesture, 0);
    // A zoom-only gesture does not finalise a rotation.
    EXPECT_EQ(delegate.finalizedGestures, 0);

    sendGesture(view, Qt::BeginNativeGesture, 0);
    // The value, scaled by 130 π/180, is read as ten degrees and applied with the opposite sign.
    sendGesture(view, Qt::RotateNativeGesture, 10 * 130 * M_PI / 180); // ten degrees
    EXPECT_NEAR(view.rotationAngle(), -10, 1e-3);
    // A further step that would reach 25 degrees is refused and the angle stays at -10.
    sendGesture(view, Qt::RotateNativeGesture, 15 * 130 * M_PI / 180); // would reach 25: refused
    EXPECT_NEAR(view.rotationAngle(), -10, 1e-3);
    sendGesture(view, Qt::EndNativeGesture, 0);
    EXPECT_EQ(delegate.finalizedGestures, 1);
    // Ending the gesture finalises it once and leaves the validated rotation degree at 0.
    EXPECT_EQ(view.currentValidatedRotationDegree(), 0);
}

TEST_F(TLImageViewTest, DoubleClickRunsTheChosenAction)
{
    view.setImage(patternPicture(600, 400, 8), false);
    const double fitted = view.scale();
    view.zoomIn(false, 1.15);
    UserDefaults::standard().setString("k_Double_Click_Action", "Something else");
    // An unknown action still changes the zoom; only "Image Fit To Screen" brings back the fitted
    // scale.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_NE(view.scale(), fitted);
    UserDefaults::standard().setString("k_Double_Click_Action", "Image Fit To Screen");
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(view.scale(), fitted);
    // The key is removed so the setting does not carry into later tests.
    UserDefaults::standard().removeObject("k_Double_Click_Action");
}

TEST_F(TLImageViewTest, PresetsReshapeTheFrameAroundThePicture)
{
    view.setImage(patternPicture(600, 400, 8), false);
    view.setCropToolOn(true);
    const geo::Rect whole = view.cropFrame();
    // Preset 5 is 4:3 and keeps the frame's area; preset 8 is 3:2.
    view.setProportionsConstrain(5);
    EXPECT_EQ(view.proportionsConstrainText(), "4:3");
    EXPECT_NEAR(view.cropFrame().size.width / view.cropFrame().size.height, 4.0 / 3, 1e-9);
    EXPECT_NEAR(view.cropFrame().size.width * view.cropFrame().size.height,
                whole.size.width * whole.size.height, 1e-6);
    view.setProportionsConstrain(8);
    EXPECT_NEAR(view.cropFrame().size.width / view.cropFrame().size.height, 1.5, 1e-9);
    // An unknown preset number is ignored and the previous one stays.
    view.setProportionsConstrain(12); // no such preset: nothing changes
    EXPECT_EQ(view.proportionsConstrain(), 8);
    // With a preset, the edges no longer resize.
    const geo::Rect before = view.cropFrame();
    drag({before.origin.x, before.midY()}, {before.origin.x + 40, before.midY()});
    EXPECT_EQ(view.cropFrame().size, before.size);
}

TEST_F(TLImageViewTest, CropButtonFollowsWhatCroppingWouldChange)
{
    view.setImage(patternPicture(600, 400, 8), false);
    view.setCropToolOn(true);
    // A frame covering the whole picture would change nothing, so the button is off; a 100x100
    // frame turns it on.
    EXPECT_EQ(delegate.cropButton, std::optional<bool>(false));
    view.setCropSize(100, 100);
    view.validateCropButton();
    EXPECT_EQ(delegate.cropButton, std::optional<bool>(true));
    EXPECT_EQ(view.cropWidthInPixels(), 100u);
}

TEST_F(TLImageViewTest, PaintingChangesNothingAndFramesAreKeptValidBeforehand)
{
    view.setImage(patternPicture(600, 400, 8), false);
    view.setCropToolOn(true);
    const geo::Rect tiny(100, 100, 5, 5);
    // A 5x5 frame is below the 40-pixel minimum; painting must not correct it.
    view.setCropFrame(tiny);
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(view.cropFrame(), tiny);
    // Outside the frame is dimmed, inside the picture shows unchanged.
    const QColor dimmed = shot.pixelColor(qt({60, 60}));
    const QColor clear = shot.pixelColor(qt({102, 102}));
    EXPECT_LT(dimmed.lightness(), clear.lightness());
    view.setCropSize(5, 5); // asks for a redisplay: the frame is made valid first
    EXPECT_NEAR(view.cropFrame().size.width, 40 * view.scale(), 1e-9);
}

TEST_F(TLImageViewTest, RightClicksDisabledViewsAndDrops)
{
    view.setImage(patternPicture(600, 400, 8), false);
    view.setCropToolOn(true);
    // With the crop tool on, a right click over the picture opens nothing; in the empty area at
    // (10, 10) the delegate gets the pop-up point (10, 55).
    QTest::mouseClick(&view, Qt::RightButton, {}, qt({200, 150}));
    EXPECT_FALSE(delegate.popUpAt) << "a click over the picture opens nothing";
    QTest::mouseClick(&view, Qt::RightButton, {}, qt({10, 10}));
    ASSERT_TRUE(delegate.popUpAt);
    EXPECT_EQ(*delegate.popUpAt, (geo::Point{10, 55}));

    view.setDisabled(true);
    const geo::Rect frame = view.cropFrame();
    // A disabled view ignores drags, so the frame stays put.
    drag(frame.center(), {frame.midX() + 30, frame.midY()});
    EXPECT_EQ(view.cropFrame(), frame);
    view.setDisabled(false);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/photo.png")});
    // Drags carrying file URLs are accepted and their URLs reach the delegate on drop.
    QDragEnterEvent enter(QPoint(200, 150), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(200, 150), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &drop);
    EXPECT_EQ(delegate.dropped, data.urls());

    QMimeData text;
    text.setText("words");
    // Data without URLs is refused by the delegate, so the drag is not accepted.
    QDragEnterEvent refused(QPoint(200, 150), Qt::CopyAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
