// Contexts: pictures round-trip through the graph at every depth, bitmaps come out top row first
// in each format, and scaled draws fill their size.
#include "RenderHelpers.h"

#include "platform/ci/Context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

TEST(Context, PicturesRoundTripAtEveryDepth)
{
    const Picture eight = citest::patternPicture(7, 5, 3);
    for (int depth : {8, 16, 32}) {
        // The 8-bit pattern is converted to each depth, and the picture made back at that same
        // depth must match it byte for byte.
        const Picture source = eight.convertedToDepth(depth);
        const Picture back =
            ci::Context().createPicture(ci::Image::fromPicture(source), {0, 0, 7, 5}, depth);
        ASSERT_EQ(back.bitsPerComponent(), depth);
        ASSERT_EQ(back.size(), source.size());
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(std::memcmp(back.scanLine(row), source.scanLine(row),
                                  std::size_t(7 * source.bytesPerPixel())),
                      0)
                << "depth " << depth << " row " << row;
    }
}

TEST(Context, FormatsAndRowOrder)
{
    // Bottom row red, top row half-transparent blue.
    const ci::Image image =
        ci::Image::fromPicture(citest::floatPicture(1, 2, {{0, 0, 0.5f, 0.5f}, {1, 0, 0, 1}}));
    const ci::Context context;
    std::uint8_t rgba[8], bgra[8], grey[2];
    // A row stride of 4 bytes fits exactly one RGBA8 pixel per row, and 1 byte fits one grey
    // pixel.
    context.render(image, rgba, 4, {0, 0, 1, 2}, ci::PixelFormat::RGBA8);
    context.render(image, bgra, 4, {0, 0, 1, 2}, ci::PixelFormat::BGRA8);
    // Grey is the Rec. 709 luma of the premultiplied colour, times 255, rounded.
    context.render(image, grey, 1, {0, 0, 1, 2}, ci::PixelFormat::Grey8);
    // The top row comes first; its premultiplied blue and alpha of 0.5 both round to 128.
    EXPECT_EQ(std::vector<int>(rgba, rgba + 8), (std::vector<int>{0, 0, 128, 128, 255, 0, 0, 255}));
    // BGRA swaps the red and blue bytes of each pixel.
    EXPECT_EQ(std::vector<int>(bgra, bgra + 8), (std::vector<int>{128, 0, 0, 128, 0, 0, 255, 255}));
    EXPECT_EQ(int(grey[0]), 9);  // 0.0722 x 0.5
    EXPECT_EQ(int(grey[1]), 54); // 0.2126
    std::uint16_t deep[4];
    // Only the row from y = 1 to 2 is rendered, at a stride of 8 bytes for four 16-bit components;
    // that row is the half-transparent blue one, so y grows upward.
    context.render(image, deep, 8, {0, 1, 1, 2}, ci::PixelFormat::RGBA16);
    // 0.5 x 65535 = 32767.5, which rounds to 32768.
    EXPECT_EQ(deep[2], 32768);
    // A stride of 3 bytes is less than one RGBA8 pixel and is rejected.
    EXPECT_THROW(context.render(image, rgba, 3, {0, 0, 1, 2}, ci::PixelFormat::RGBA8),
                 std::invalid_argument);
    // An unbounded rectangle or a null image gives a null picture instead of an error.
    EXPECT_TRUE(context.createPicture(image, ci::Rect::infinite()).isNull());
    EXPECT_TRUE(context.createPicture(ci::Image(), {0, 0, 1, 1}).isNull());
}

TEST(Context, RenderScaledFillsTheRequestedSize)
{
    const ci::Image photo = ci::Image::fromPicture(citest::patternPicture(40, 20));
    // The 40 x 20 area is drawn into 20 x 10, so each output pixel covers a 2 x 2 block of the
    // source.
    const QImage half = ci::Context().renderScaled(photo, {0, 0, 40, 20}, QSize(20, 10));
    ASSERT_EQ(half.size(), QSize(20, 10));
    const QImage whole = ci::Context().createPicture(photo, {0, 0, 40, 20}).toQImage();
    // Top-left 2 x 2 block averaged into the top-left pixel.
    int alphaSum = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            alphaSum += qAlpha(whole.pixel(x, y));
    // The scaled pixel's alpha must be within one step of the block's mean.
    EXPECT_NEAR(qAlpha(half.pixel(0, 0)), alphaSum / 4.0, 1.0);
    // An empty target size gives a null image.
    EXPECT_TRUE(ci::Context().renderScaled(photo, {0, 0, 40, 20}, QSize()).isNull());
}
