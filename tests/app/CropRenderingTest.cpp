// Turning and cropping pictures at their own depth, pixel by pixel.
#include "app/imageview/CropRendering.h"

#include "CropPictures.h"

#include <gtest/gtest.h>

namespace {

using namespace croptest;

// The parameter is the bits per component; the suite is instantiated for 8 and 16.
class CropRenderingAtDepth : public ::testing::TestWithParam<int> {};

TEST_P(CropRenderingAtDepth, QuarterTurnsMovePixelsWithoutResampling)
{
    const int bits = GetParam();
    const Picture source = patternPicture(3, 2, bits);
    // The angle is in degrees, and a quarter turn swaps the 3 x 2 size to 2 x 3.
    const Picture left = CropRendering::rotatedImage(source, 90);   // counter-clockwise
    const Picture right = CropRendering::rotatedImage(source, -90); // clockwise
    ASSERT_EQ(left.size(), QSize(2, 3));
    ASSERT_EQ(right.size(), QSize(2, 3));
    EXPECT_EQ(left.bitsPerComponent(), bits);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Counter-clockwise, the right column becomes the top row.
            EXPECT_EQ(pixelAt(left, x, y), sourceColour(2 - y, x, bits)) << x << "," << y;
            // Clockwise, the left column becomes the top row read from the bottom up, so pixel (0,
            // 0) is source (0, 1).
            EXPECT_EQ(pixelAt(right, x, y), sourceColour(y, 1 - x, bits)) << x << "," << y;
        }
    }
    const Picture half = CropRendering::rotatedImage(source, 180);
    ASSERT_EQ(half.size(), QSize(3, 2));
    // A half turn puts the last source pixel, (2, 1), at (0, 0).
    EXPECT_EQ(pixelAt(half, 0, 0), sourceColour(2, 1, bits));
    // A zero angle gives back a picture equal to the source.
    EXPECT_TRUE(CropRendering::rotatedImage(source, 0) == source);
}

TEST_P(CropRenderingAtDepth, CropOfAWholePictureAtAnyPlacementKeepsEveryPixel)
{
    const int bits = GetParam();
    CropRendering::CropRequest request;
    request.source = patternPicture(30, 20, bits);
    request.scale = 0.7;
    // The frame is 30 x 20 at scale 0.7 (21 x 14) at a fractional origin; cropping it whole must
    // still give every pixel unchanged.
    request.imageFrame = {13.3, 7.9, 21, 14};
    request.cropFrame = request.imageFrame;
    const auto crop = CropRendering::croppedImage(request);
    ASSERT_TRUE(crop);
    ASSERT_EQ(crop->picture.size(), QSize(30, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(pixelAt(crop->picture, x, y), sourceColour(x, y, bits)) << x << "," << y;
}

TEST_P(CropRenderingAtDepth, FlipsAndAPartOfThePicture)
{
    const int bits = GetParam();
    CropRendering::CropRequest request;
    request.source = patternPicture(30, 20, bits);
    request.scale = 1;
    request.imageFrame = {100, 50, 30, 20};
    request.flippedHorizontal = true;
    request.flippedVertical = true;
    request.cropFrame = {105, 60, 10, 4}; // picture columns 5..14, rows (from the bottom) 10..13
    const auto crop = CropRendering::croppedImage(request);
    ASSERT_TRUE(crop);
    ASSERT_EQ(crop->picture.size(), QSize(10, 4));
    // The extent is the crop frame in view points, here the same as the requested frame.
    EXPECT_EQ(crop->extent, geo::Rect(105, 60, 10, 4));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Mirrored both ways: column c shows 29 - c, top-first row r shows 19 - r.
            const int sourceX = 29 - (5 + x);
            const int sourceY = 19 - (6 + y);
            ASSERT_EQ(pixelAt(crop->picture, x, y), sourceColour(sourceX, sourceY, bits))
                << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, CropRenderingAtDepth, ::testing::Values(8, 16));

TEST(CropRendering, FloatPicturesStayFloat)
{
    // An 8-bit pattern converted to 32 bits per component checks that rotation keeps float depth.
    const Picture source = patternPicture(4, 4, 8).convertedToDepth(32);
    EXPECT_EQ(CropRendering::rotatedImage(source, 90).bitsPerComponent(), 32);
}

// Three refusals are checked: a crop wholly beside the picture, a crop narrower than a pixel, and
// an empty source.
TEST(CropRendering, ACropWithoutPixelsOfThePictureIsRefused)
{
    CropRendering::CropRequest request;
    request.source = patternPicture(30, 20, 8);
    request.imageFrame = {0, 0, 30, 20};
    request.cropFrame = {100, 100, 50, 50};
    EXPECT_FALSE(CropRendering::croppedImage(request));
    request.cropFrame = {5, 5, 0.4, 10}; // less than a pixel wide
    EXPECT_FALSE(CropRendering::croppedImage(request));
    request.cropFrame = {5, 5, 10, 10};
    request.source = {};
    EXPECT_FALSE(CropRendering::croppedImage(request));
}

// With a 0.3 radian turn and a crop reaching past the picture on every side, the corner pixel's
// alpha (component 3) must be fully opaque.
TEST(CropRendering, AFreeRotationLeavesNoTransparentCorners)
{
    CropRendering::CropRequest request;
    request.source = patternPicture(30, 20, 8);
    request.imageFrame = {0, 0, 30, 20};
    request.rotationRadians = 0.3;
    request.cropFrame = {-10, -10, 50, 40};
    const auto crop = CropRendering::croppedImage(request);
    ASSERT_TRUE(crop);
    EXPECT_EQ(pixelAt(crop->picture, 0, 0)[3], 255u);
}

} // namespace
