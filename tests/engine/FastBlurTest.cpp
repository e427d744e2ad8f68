// Tests of the masked box blur against a direct sum over each window.
#include "engine/filters/fast_blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// An RGBA image with a row stride wider than its pixels, so strides are exercised.
struct RgbaImage {
    // Rows are 8 bytes wider than their 4 * width pixel bytes, so the blur must step by the stride
    // it is given and leave the gap alone.
    int width;
    int height;
    int stride;
    std::vector<std::uint8_t> bytes;

    RgbaImage(int w, int h, std::uint8_t value = 0)
        : width(w), height(h), stride(w * 4 + 8), bytes(static_cast<std::size_t>(stride) * h, value)
    {
    }
    std::uint8_t* at(int x, int y) { return &bytes[static_cast<std::size_t>(y) * stride + x * 4]; }
    const std::uint8_t* at(int x, int y) const
    {
        return &bytes[static_cast<std::size_t>(y) * stride + x * 4];
    }
};

// Randomises every byte, including alpha and row padding, with each value drawn from 0 to maximum.
RgbaImage randomImage(int width, int height, std::mt19937& random, int maximum = 255)
{
    RgbaImage image(width, height);
    std::uniform_int_distribution<int> value(0, maximum);
    for (std::uint8_t& b : image.bytes)
        b = static_cast<std::uint8_t>(value(random));
    return image;
}

// The blur written out: every window position read with clamping, masked pixels skipped.
void referenceBlur(const RgbaImage& source, RgbaImage& destination, const RgbaImage& mask,
                   int verticalRadius, int horizontalRadius)
{
    // For each colour channel the sum runs over the (2v+1) x (2h+1) window. Clamped coordinates
    // make an edge pixel count once per repeat, and skipped masked pixels lower the count.
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                int count = 0;
                for (int dy = -verticalRadius; dy <= verticalRadius; ++dy) {
                    for (int dx = -horizontalRadius; dx <= horizontalRadius; ++dx) {
                        const int sx = std::clamp(x + dx, 0, source.width - 1);
                        const int sy = std::clamp(y + dy, 0, source.height - 1);
                        // Only a mask pixel's first byte decides; any nonzero value excludes that
                        // source pixel from the window.
                        if (mask.at(sx, sy)[0] != 0)
                            continue;
                        sum += source.at(sx, sy)[c];
                        ++count;
                    }
                }
                // Integer division truncates, e.g. sum 7 over 2 pixels gives 3. An empty count
                // leaves the destination byte as it was, and alpha (c == 3) is never touched.
                if (count > 0)
                    destination.at(x, y)[c] = static_cast<std::uint8_t>(sum / count);
            }
        }
    }
}

} // namespace

TEST(fast_blur_masked_rgba, MatchesTheWindowSumsWithMasksRadiiAndEdges)
{
    struct Case {
        int width, height, verticalRadius, horizontalRadius;
        int maskedPercent;
    };
    // Radii larger than the image (1x1 with 3,2; 16x3 with 5) push every tap through clamping, and
    // the 90 percent mask leaves many windows empty.
    const Case cases[] = {
        {1, 1, 0, 0, 0},   {1, 1, 3, 2, 0},   {7, 5, 1, 2, 0},   {7, 5, 1, 2, 40},
        {13, 9, 3, 1, 25}, {13, 9, 0, 4, 60}, {16, 3, 5, 5, 10}, {4, 11, 2, 0, 90},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        const RgbaImage source = randomImage(c.width, c.height, random);
        RgbaImage mask(c.width, c.height);
        std::bernoulli_distribution masked(c.maskedPercent / 100.0);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                mask.at(x, y)[0] = masked(random) ? 255 : 0;
        // Both destinations start from the same random bytes, so skipped pixels, alpha and padding
        // must survive unchanged to compare equal.
        RgbaImage expected = randomImage(c.width, c.height, random);
        RgbaImage actual = expected;

        referenceBlur(source, expected, mask, c.verticalRadius, c.horizontalRadius);
        fast_blur_masked_rgba(source.bytes.data(), actual.bytes.data(), mask.bytes.data(), c.width,
                              c.height, source.stride, actual.stride, c.verticalRadius,
                              c.horizontalRadius);

        // Whole buffers are compared, so a write to alpha or to row padding fails the case as
        // surely as a wrong average.
        EXPECT_EQ(actual.bytes, expected.bytes)
            << c.width << "x" << c.height << " radii " << c.verticalRadius << ","
            << c.horizontalRadius << " masked " << c.maskedPercent << "%";
    }
}

TEST(fast_blur_masked_rgba, FullyMaskedWindowsLeaveTheDestinationAsItWas)
{
    // Everything masked but the right column: pixels more than 1 column away keep their value.
    const RgbaImage source(6, 4, 200);
    // A mask of 255 on every byte masks every pixel until column 5 is cleared.
    RgbaImage mask(6, 4, 255);
    for (int y = 0; y < 4; ++y)
        mask.at(5, y)[0] = 0;
    RgbaImage destination(6, 4, 17);
    fast_blur_masked_rgba(source.bytes.data(), destination.bytes.data(), mask.bytes.data(), 6, 4,
                          source.stride, destination.stride, 1, 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Columns 4 and 5 see column 5 in their radius-1 window and average only values of
            // 200; columns 0 to 3 see no unmasked pixel.
            const std::uint8_t expected = x >= 4 ? 200 : 17;
            EXPECT_EQ(destination.at(x, y)[0], expected) << x << "," << y;
            EXPECT_EQ(destination.at(x, y)[3], 17) << "alpha is never written";
        }
    }
}

// With a 1x1 image every one of the 81 clamped taps of a radius-4 window is the same pixel, so the
// average is that pixel's value.
TEST(fast_blur_masked_rgba, OnePixelBlursToItselfAndNoMaskMeansEveryPixelCounts)
{
    RgbaImage pixel(1, 1);
    std::copy_n(std::vector<std::uint8_t>{10, 120, 250, 9}.begin(), 4, pixel.at(0, 0));
    RgbaImage out(1, 1, 0);
    fast_blur_masked_rgba(pixel.bytes.data(), out.bytes.data(), nullptr, 1, 1, pixel.stride,
                          out.stride, 4, 4);
    EXPECT_EQ(out.at(0, 0)[0], 10);
    EXPECT_EQ(out.at(0, 0)[1], 120);
    EXPECT_EQ(out.at(0, 0)[2], 250);
    EXPECT_EQ(out.at(0, 0)[3], 0);

    std::mt19937 random(3);
    const RgbaImage source = randomImage(9, 7, random);
    // An all-zero mask excludes nothing, so the reference gives exactly what a null mask should.
    const RgbaImage noMask(9, 7, 0);
    // Both images start zeroed, so alpha and padding agree as long as the blur leaves them alone.
    RgbaImage expected(9, 7), actual(9, 7);
    referenceBlur(source, expected, noMask, 2, 1);
    fast_blur_masked_rgba(source.bytes.data(), actual.bytes.data(), nullptr, 9, 7, source.stride,
                          actual.stride, 2, 1);
    EXPECT_EQ(actual.bytes, expected.bytes);
}

TEST(fast_blur_masked_rgba, RefusesNegativeRadiiAndMissingImages)
{
    RgbaImage image(2, 2);
    EXPECT_THROW(fast_blur_masked_rgba(image.bytes.data(), image.bytes.data(), nullptr, 2, 2,
                                       image.stride, image.stride, -1, 0),
                 std::invalid_argument);
    // A null source image is refused just as a negative radius is.
    EXPECT_THROW(fast_blur_masked_rgba(nullptr, image.bytes.data(), nullptr, 2, 2, image.stride,
                                       image.stride, 1, 1),
                 std::invalid_argument);
}
