// Fit, zoom limits and compare layout of the crop view.
#include "app/imageview/ImageViewZoomGeometry.h"

#include "app/imageview/RotationAngles.h"

#include <gtest/gtest.h>

namespace {

using namespace ImageViewZoomGeometry;

TEST(ImageViewZoomGeometry, FitLeavesThirtyPointsAndNeverEnlarges)
{
    struct Case {
        geo::Rect area;
        geo::Size pixels;
        double scale;
        geo::Rect frame;
    };
    // Each case can be traced by hand. 1540 x 500 in 800 x 600 allows 770 / 1540 = 0.5 across and
    // more than 1 down, so the width sets the scale. That gives 770 x 250 at ((800 - 770) / 2,
    // (600 - 250) / 2) = (15, 175). The taller case's left edge, (800 - 285) / 2 = 257.5, is
    // expected as 258. The fourth frame is shifted by the area's origin: 100 + 15 = 115.
    const Case cases[] = {
        // Smaller than the area: actual size, centred.
        {{0, 0, 800, 600}, {400, 200}, 1.0, {200, 200, 400, 200}},
        // Wider: limited by the width less 30.
        {{0, 0, 800, 600}, {1540, 500}, 0.5, {15, 175, 770, 250}},
        // Taller: limited by the height less 30.
        {{0, 0, 800, 600}, {570, 1140}, 0.5, {258, 15, 285, 570}},
        // An area that starts above a bottom strip.
        {{0, 100, 800, 500}, {1540, 940}, 0.5, {15, 115, 770, 470}},
    };
    for (const Case& c : cases) {
        const double scale = fitScale(c.area, c.pixels);
        EXPECT_FLOAT_EQ(scale, c.scale);
        EXPECT_EQ(centredFrame(c.area, scaledSize(c.pixels, scale)), c.frame);
    }
    // A zero width gives a scale of 0.
    EXPECT_EQ(fitScale({0, 0, 800, 600}, {0, 100}), 0);
    // With false as the third argument the scale is not held at 1, so (600 - 30) / 100 = 5.7.
    EXPECT_FLOAT_EQ(fitScale({0, 0, 800, 600}, {100, 100}, false), 5.7f);
}

TEST(ImageViewZoomGeometry, TurnedPictureFitsByItsTrueBoundingBox)
{
    const geo::Rect area(0, 0, 1000, 700);
    const geo::Size pixels{1600, 900};
    // Angles past 90 degrees and below 0 are included. Each bounding box must fit the area less
    // kFitMargin, with 1e-3 allowed for rounding.
    for (double degrees : {0.0, 10.0, 30.0, 45.0, 60.0, 90.0, 135.0, -45.0}) {
        const double radians = RotationAngles::storedRadians(degrees);
        const geo::Size box = rotatedBoundingSize(pixels, radians);
        const double scale = fitScale(area, box);
        ASSERT_GT(scale, 0) << degrees;
        EXPECT_LE(box.width * scale, area.size.width - kFitMargin + 1e-3) << degrees;
        EXPECT_LE(box.height * scale, area.size.height - kFitMargin + 1e-3) << degrees;
    }
    // A 100 x 100 square turned by 45 degrees spans 100 cos 45 + 100 sin 45 = 141.42 both ways.
    const geo::Size square = rotatedBoundingSize({100, 100}, RotationAngles::kPi / 4);
    EXPECT_NEAR(square.width, 141.42, 0.01);
    EXPECT_NEAR(square.height, 141.42, 0.01);
}

TEST(ImageViewZoomGeometry, ZoomStepsStopAtActualSizeAndAtThreeHundredPoints)
{
    // 0.9 x 1.15 = 1.035 is held at actual size, 1.0, while 0.5 x 1.15 stays 0.575. Zooming out
    // divides: 0.5 / 2 = 0.25.
    EXPECT_EQ(zoomedInScale(0.9, 1.15), 1.0);
    EXPECT_DOUBLE_EQ(zoomedInScale(0.5, 1.15), 0.575);
    EXPECT_DOUBLE_EQ(zoomedOutScale(0.5, 2), 0.25);
    EXPECT_TRUE(canZoomIn(0.99));
    EXPECT_FALSE(canZoomIn(1));
    // Zooming out stays possible while either scaled side is at least 300 points, so exactly 300
    // still counts. At 0.29 the sides are 290 and 261.
    EXPECT_TRUE(canZoomOut({1000, 500}, 0.31));  // 310 points wide
    EXPECT_TRUE(canZoomOut({200, 1000}, 0.3));   // 300 points tall
    EXPECT_FALSE(canZoomOut({1000, 900}, 0.29)); // both under 300
}

TEST(ImageViewZoomGeometry, CanZoomToFitOnlyWhenAFitWouldChangeSomething)
{
    // fitted carries the scale that fitScale gives, so a fit would change nothing.
    FitState fitted;
    fitted.area = {0, 0, 800, 600};
    fitted.pixels = {1540, 500};
    fitted.scale = 0.5; // 770 wide: fitted to the width
    EXPECT_FALSE(canZoomToFit(fitted));

    FitState small = fitted;
    small.pixels = {400, 200};
    // At 0.2 the 400 x 200 picture is below its fitted scale of 1, yet it fits whole, so fitting
    // is still not offered.
    small.scale = 0.2;
    EXPECT_FALSE(canZoomToFit(small)) << "a picture that fits whole has nothing to fit";

    FitState zoomed = fitted;
    zoomed.scale = 1;
    EXPECT_TRUE(canZoomToFit(zoomed));

    FitState panned = fitted;
    panned.autoCenterEnabled = false;
    // A disabled auto-centre, like a turn below, makes a fit worthwhile even at the fitted scale.
    EXPECT_TRUE(canZoomToFit(panned));

    FitState turned = fitted;
    turned.rotationRadians = 0.1;
    EXPECT_TRUE(canZoomToFit(turned));

    FitState preview = small;
    preview.hasPreview = true;
    EXPECT_FALSE(canZoomToFit(preview));
    // With a preview, a picture 2000 wide no longer fits in 770 points, so fitting is offered
    // again.
    preview.pixels = {2000, 100};
    EXPECT_TRUE(canZoomToFit(preview));
}

TEST(ImageViewZoomGeometry, VisibleAreaLosesItsStripsAndCompareHalves)
{
    // The second argument comes off the width and the third off the top. In the next line the
    // fourth also comes off the bottom: 600 - 40 - 50 = 510.
    EXPECT_EQ(extraVisibleRect({0, 0, 800, 600}, 20, 40, 0), geo::Rect(0, 40, 780, 560));
    EXPECT_EQ(extraVisibleRect({0, 0, 800, 600}, 0, 40, 50), geo::Rect(0, 40, 800, 510));

    const geo::Rect area(0, 0, 1000, 600);
    // Each compare half is 500 wide: (500 - 30) / 940 = 0.5 and (600 - 30) / 1140 = 0.5. The frame
    // sits 15 points in from the left half's corner.
    const double imageScale = compareImageScale(area, {940, 1140});
    EXPECT_FLOAT_EQ(imageScale, 0.5f);
    EXPECT_EQ(compareImageFrame(area, {470, 570}), geo::Rect(15, 15, 470, 570));
    // A preview that would fit whole is shown at the picture's actual size.
    EXPECT_FLOAT_EQ(comparePreviewScale(area, {200, 100}, {400, 300}), 2.0f);
    // The preview is centred in the right half: 500 + (500 - 400) / 2 = 550 across and (600 - 200)
    // / 2 = 200 down.
    EXPECT_EQ(comparePreviewFrame(area, {400, 200}), geo::Rect(550, 200, 400, 200));
    // A centre lying on the rectangle's left edge counts as out of view.
    EXPECT_TRUE(isCentreOutOfView({0, 50}, {0, 0, 100, 100}));
    EXPECT_FALSE(isCentreOutOfView({50, 50}, {0, 0, 100, 100}));
}

} // namespace
