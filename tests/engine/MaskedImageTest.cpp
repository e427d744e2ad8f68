// The engine image: gradients, the masked-neighbourhood test, and the downsampling and upscaling
// maps of the multi-scale pyramid.
#include <gtest/gtest.h>

#include "engine/CImageInpainterBase.h"
#include "engine/MaskedImage.h"
#include "engine/MaskedImageExt.h"

namespace {

using pixel_t = MaskedImage::pixel_t;

// Sets every pixel (x, y) to make(x, y).
template <class Make> void paint(MaskedImage& image, Make make)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.pixel(x, y) = make(x, y);
}

// A pixel of the given red, gradients 0.
pixel_t redPixel(int red, uint8_t state = MaskedImage::CLEAR)
{
    return {static_cast<float>(red), 0, 0, 0, 0, state, 0};
}

// Sets every pixel's red to red(x, y) and its state to CLEAR.
template <class Red> void paintRed(MaskedImage& image, Red red)
{
    paint(image, [&](int x, int y) { return redPixel(red(x, y)); });
}

TEST(MaskedImage, StartsBlackAndClearAndCountsInstances)
{
    const int before = MaskedImage::instances.load();
    {
        MaskedImage image(3, 2);
        EXPECT_EQ(MaskedImage::instances.load(), before + 1);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const pixel_t& p = image.pixel(x, y);
                EXPECT_EQ(p.red + p.green + p.blue, 0.0f);
                EXPECT_EQ(p.state, MaskedImage::CLEAR);
                EXPECT_EQ(p.patchFlag, 0);
            }
        }
        MaskedImagePtr copy = image.copy();
        EXPECT_EQ(MaskedImage::instances.load(), before + 2);
        image.pixel(2, 1).red = 7.0f;
        const MaskedImageExt taken(std::move(image));
        EXPECT_EQ(MaskedImage::instances.load(), before + 3);
        EXPECT_EQ(taken.width(), 3);
        EXPECT_EQ(taken.pixel(2, 1).red, 7.0f);
        EXPECT_EQ(image.pixelCount(), 0u) << "the pixels are taken over, not copied";
    }
    EXPECT_EQ(MaskedImage::instances.load(), before);
}

TEST(MaskedImage, GradientsUseTheFourNeighboursAndTheEdgePixelItself)
{
    // Red only, so luminance is 0.299 x red; rows are equal, so vertical gradients are 0.
    MaskedImage image(3, 2);
    const float reds[3] = {0, 10, 20};
    paintRed(image, [&](int x, int) { return reds[x]; });
    image.pixel(0, 0).state = MaskedImage::MASKED; // states take no part
    image.setGradients();
    EXPECT_EQ(image.pixel(0, 0).gradientX, 47); // |10 - 0| x 0.299 x 16 = 47.84
    EXPECT_EQ(image.pixel(1, 0).gradientX, 95); // |20 - 0| x 0.299 x 16 = 95.68
    EXPECT_EQ(image.pixel(2, 1).gradientX, 47);
    EXPECT_EQ(image.pixel(1, 1).gradientY, 0);

    MaskedImage steep(2, 1);
    paintRed(steep, [](int x, int) { return x * 255; });
    steep.setGradients();
    EXPECT_EQ(steep.pixel(0, 0).gradientX, 255);
}

TEST(MaskedImage, ContainsMaskedLooksInTheSquareCutToTheImage)
{
    MaskedImage image(5, 5);
    image.pixel(4, 4).state = MaskedImage::MASKED;
    EXPECT_FALSE(image.containsMasked(2, 2, 1, MaskedImage::MASKED));
    EXPECT_TRUE(image.containsMasked(2, 2, 2, MaskedImage::MASKED));
    EXPECT_TRUE(image.containsMasked(0, 0, 10, MaskedImage::MASKED));
    EXPECT_FALSE(image.containsMasked(0, 0, 10, MaskedImage::FORBIDDEN));
}

TEST(MaskedImage, DownsampleAveragesTheClearPixelsOfEachBlock)
{
    // 4 x 4 to 2 x 2 with s = 1: result (0, 0) takes source rows and columns 0 to 2.
    MaskedImage image(4, 4);
    paint(image, [](int x, int y) {
        pixel_t p = redPixel(10 * x + y);
        p.gradientX = 7;
        return p;
    });
    image.pixel(1, 1).state = MaskedImage::MASKED;
    image.pixel(0, 0).state = MaskedImage::PROCESSED;

    const MaskedImageExtPtr small = image.downsample<MaskedImageExt>(2, 2, 1.0f);
    ASSERT_TRUE(small);
    const pixel_t& p = small->pixel(0, 0);
    EXPECT_EQ(p.state, MaskedImage::CLEAR);
    EXPECT_FLOAT_EQ(p.red, (99.0f - 11.0f) / 7.0f); // nine pixels less (0, 0) and (1, 1)
    EXPECT_EQ(p.gradientX, 7);
}

TEST(MaskedImage, DownsampleMarksBlocksWithoutClearPixels)
{
    MaskedImage image(4, 4);
    paint(image, [](int, int) { return redPixel(0, MaskedImage::MASKED); });
    EXPECT_FALSE(image.downsample<MaskedImage>(2, 2, 1.0f)) << "all hole gives no image";

    image.pixel(3, 3).state = MaskedImage::CLEAR;
    image.pixel(0, 0).state = MaskedImage::FORBIDDEN;
    // With s = 1 result (0, 0) covers source rows and columns 0 to 2, (1, 1) rows and columns 1
    // to 3.
    const MaskedImagePtr small = image.downsample<MaskedImage>(2, 2, 1.0f);
    ASSERT_TRUE(small);
    const pixel_t& forbidden = small->pixel(0, 0);
    EXPECT_EQ(forbidden.state, MaskedImage::FORBIDDEN);
    EXPECT_EQ(forbidden.green, 255.0f);
    EXPECT_EQ(forbidden.red + forbidden.blue, 0.0f);
    EXPECT_EQ(small->pixel(1, 0).state, MaskedImage::MASKED);
    EXPECT_EQ(small->pixel(1, 0).green, 255.0f);
    EXPECT_EQ(small->pixel(1, 1).state, MaskedImage::CLEAR);
}

TEST(MaskedImage, DownsampleOfALargeImageFindsItsOnlyClearPixel)
{
    // Rows spread over workers: the reduction must still see the one clear block.
    MaskedImage image(300, 300);
    paint(image, [](int x, int y) {
        return redPixel(1, (x == 201 && y == 297) ? MaskedImage::CLEAR : MaskedImage::MASKED);
    });
    const MaskedImagePtr small = image.downsample<MaskedImage>(150, 150, 1.0f);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixel(100, 148).state, MaskedImage::CLEAR);
    EXPECT_EQ(small->pixel(10, 10).state, MaskedImage::MASKED);
}

TEST(MaskedImage, UpscaleByTwoMapsRowsAndColumnsByRoundedCentres)
{
    MaskedImage image(3, 3);
    paintRed(image, [](int x, int y) { return 10 * y + x; });
    image.pixel(2, 2).patchFlag = 1;
    const MaskedImagePtr big = image.upscale<MaskedImage>(6, 6);
    // 0.25, 0.75, 1.25, 1.75, 2.25, 2.75 round to 0, 1, 1, 2, 2, 3 (cut to 2).
    const int expected[6] = {0, 1, 1, 2, 2, 2};
    for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(big->pixel(i, j).red, 10.0f * expected[j] + expected[i]) << i << "," << j;
    }
    EXPECT_EQ(big->pixel(5, 5).patchFlag, 1) << "the whole record is copied";
}

TEST(MaskedImage, UpscaleStopsWhenTheCancelByteIsSet)
{
    unsigned char cancel = 1;
    CImageInpainterBase::cancel_flag = &cancel;
    const MaskedImage image(2, 2);
    EXPECT_THROW(image.upscale<MaskedImageExt>(4, 4), CImageInpainterBase::ExceptionCancel);
    CImageInpainterBase::cancel_flag = nullptr;
}

} // namespace
