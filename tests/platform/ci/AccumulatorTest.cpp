// The accumulator: snapshots never change, dirty regions write only themselves, and an image that
// reads the accumulator may be written back into it.
#include "RenderHelpers.h"

#include "platform/ci/Accumulator.h"
#include "platform/ci/Filter.h"

#include <gtest/gtest.h>

#include <stdexcept>

using citest::Pixel;

namespace {

const ci::Image white = ci::Image::constantColor({1, 1, 1, 1});
const ci::Image black = ci::Image::constantColor({0, 0, 0, 1});

ci::Image over(const ci::Image& top, const ci::Image& bottom)
{
    return ci::Filter::filterWithName("CISourceOverCompositing",
                                      {{"inputImage", top}, {"inputBackgroundImage", bottom}})
        ->outputImage();
}

} // namespace

TEST(Accumulator, SnapshotsStayAsTheyWereTaken)
{
    ci::Accumulator accumulator({0, 0, 300, 200}, ci::PixelFormat::RGBA16);
    EXPECT_EQ(accumulator.extent(), ci::Rect(0, 0, 300, 200));
    EXPECT_EQ(citest::pixelAt(accumulator.image(), 10, 10), (Pixel{0, 0, 0, 0}));
    accumulator.setImage(black);
    const ci::Image before = accumulator.image();
    EXPECT_EQ(accumulator.image(), before); // no write, same snapshot

    accumulator.setImage(white, {140, 90, 20, 20});
    const ci::Image after = accumulator.image();
    EXPECT_NE(after, before);
    EXPECT_EQ(citest::pixelAt(before, 150, 100), (Pixel{0, 0, 0, 1}));
    EXPECT_EQ(citest::pixelAt(after, 150, 100), (Pixel{1, 1, 1, 1}));
    EXPECT_EQ(citest::pixelAt(after, 139, 100), (Pixel{0, 0, 0, 1})); // outside the dirty rect
    EXPECT_EQ(citest::pixelAt(after, 160, 100), (Pixel{0, 0, 0, 1}));

    accumulator.clear();
    EXPECT_EQ(citest::pixelAt(accumulator.image(), 150, 100), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(citest::pixelAt(after, 150, 100), (Pixel{1, 1, 1, 1}));
}

TEST(Accumulator, WritingAnImageOfItselfBackIsSafe)
{
    ci::Accumulator accumulator({-5, 3, 260, 140}, ci::PixelFormat::RGBA8);
    accumulator.setImage(black);
    // Each "dab" is composited over the current snapshot and stored over its square only.
    for (int i = 0; i < 4; ++i) {
        const ci::Rect dab(-5 + 60.0 * i, 20, 40, 40);
        const ci::Image spot = ci::Image::constantColor({1, 1, 1, 0.5f}).croppedTo(dab);
        accumulator.setImage(over(spot, accumulator.image()), dab);
    }
    const ci::Image mask = accumulator.image();
    const Pixel inside = citest::pixelAt(mask, 200, 30);
    EXPECT_NEAR(inside[0], 0.5f, 1.0f / 255);
    EXPECT_EQ(inside[3], 1.0f);
    EXPECT_EQ(citest::pixelAt(mask, 200, 70)[0], 0.0f);
    // Storing the current snapshot again changes nothing.
    accumulator.setImage(accumulator.image());
    EXPECT_EQ(citest::renderFloats(accumulator.image(), {-5, 3, 255, 143}),
              citest::renderFloats(mask, {-5, 3, 255, 143}));
}

TEST(Accumulator, FormatsKeepTheirPrecision)
{
    const Pixel value{0.3f, 0.123456f, 0.5f, 0.75f};
    const ci::Image colour = ci::Image::constantColor(
        {value[0] / value[3], value[1] / value[3], value[2] / value[3], value[3]});
    const std::vector<std::pair<ci::PixelFormat, float>> formats = {
        {ci::PixelFormat::RGBA8, 0.51f / 255},
        {ci::PixelFormat::RGBA16, 0.51f / 65535},
        {ci::PixelFormat::RGBAf, 1e-6f}};
    for (const auto& [format, tolerance] : formats) {
        ci::Accumulator accumulator({0, 0, 4, 4}, format);
        accumulator.setImage(colour);
        const Pixel stored = citest::pixelAt(accumulator.image(), 2, 2);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(stored[std::size_t(c)], value[std::size_t(c)], tolerance);
    }
    EXPECT_THROW(ci::Accumulator({0, 0, 4, 4}, ci::PixelFormat::Grey8), std::invalid_argument);
    EXPECT_THROW(ci::Accumulator(ci::Rect::infinite(), ci::PixelFormat::RGBA8),
                 std::invalid_argument);
}

TEST(Accumulator, AFillIsSharedUntilWritten)
{
    // Several tiles, the extent not on tile bounds: the fill covers it all, and a write after it
    // changes only its own region, never the other tiles or a snapshot of the fill.
    ci::Accumulator accumulator({-5, 3, 300, 200}, ci::PixelFormat::RGBA16);
    accumulator.setImage(white);
    const ci::Image beforeFill = accumulator.image();
    accumulator.fill({0, 0, 0, 1});
    const ci::Image filled = accumulator.image();
    for (const auto& [x, y] : {std::pair{-5, 3}, {294, 202}, {150, 100}, {-5, 202}})
        EXPECT_EQ(citest::pixelAt(filled, x, y), (Pixel{0, 0, 0, 1})) << x << "," << y;
    EXPECT_EQ(citest::pixelAt(beforeFill, 150, 100), (Pixel{1, 1, 1, 1}));

    accumulator.setImage(white, {0, 10, 20, 20});
    const ci::Image written = accumulator.image();
    EXPECT_EQ(citest::pixelAt(written, 10, 20), (Pixel{1, 1, 1, 1}));
    EXPECT_EQ(citest::pixelAt(written, 25, 20), (Pixel{0, 0, 0, 1}));   // same tile, outside
    EXPECT_EQ(citest::pixelAt(written, 200, 150), (Pixel{0, 0, 0, 1})); // another tile
    EXPECT_EQ(citest::pixelAt(filled, 10, 20), (Pixel{0, 0, 0, 1}));

    // A fill of one tile, written with no snapshot left holding it.
    ci::Accumulator small({0, 0, 8, 8}, ci::PixelFormat::RGBA8);
    small.fill({1, 1, 1, 1});
    small.setImage(black, {0, 0, 4, 8});
    EXPECT_EQ(citest::pixelAt(small.image(), 2, 2), (Pixel{0, 0, 0, 1}));
    EXPECT_EQ(citest::pixelAt(small.image(), 6, 2), (Pixel{1, 1, 1, 1}));
}
