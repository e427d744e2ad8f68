// Tests of the constant-time median filter against a sorted window, across radii, channel counts
// and memory sizes that force several stripes.
#include "engine/filters/ctmf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Memory budgets in these tests are written as a count times this byte size, so each case can
// state how many column histograms ctmf may hold at once.
constexpr unsigned long histogramBytes = 544;

// An interleaved 8-bit image whose rows carry three padding bytes beyond the pixels, so ctmf must
// honour separate source and destination strides rather than assume packed rows.
struct Interleaved {
    int width;
    int height;
    int channels;
    int stride;
    std::vector<std::uint8_t> bytes;

    // For example, 9 pixels of 3 channels give a stride of 30 bytes, of which 27 are pixels; every
    // byte, padding included, starts at value.
    Interleaved(int w, int h, int cn, std::uint8_t value = 0)
        : width(w), height(h), channels(cn), stride(w * cn + 3),
          bytes(static_cast<std::size_t>(stride) * h, value)
    {
    }
    std::uint8_t& at(int x, int y, int c)
    {
        return bytes[static_cast<std::size_t>(y) * stride + x * channels + c];
    }
    std::uint8_t at(int x, int y, int c) const
    {
        return bytes[static_cast<std::size_t>(y) * stride + x * channels + c];
    }
};

// Brute-force median: each output sample sorts its own (2r+1) x (2r+1) window, with coordinates
// clamped so the edge rows and columns repeat.
Interleaved referenceMedian(const Interleaved& source, int radius)
{
    Interleaved result(source.width, source.height, source.channels);
    std::vector<std::uint8_t> window;
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            for (int c = 0; c < source.channels; ++c) {
                window.clear();
                for (int dy = -radius; dy <= radius; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx)
                        window.push_back(source.at(std::clamp(x + dx, 0, source.width - 1),
                                                   std::clamp(y + dy, 0, source.height - 1), c));
                // The window size is always odd, so the element at size / 2 is the exact median;
                // with radius 1 that is index 4 of 9 values, the fifth smallest.
                std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
                result.at(x, y, c) = window[window.size() / 2];
            }
        }
    }
    return result;
}

Interleaved runCtmf(const Interleaved& source, int radius, unsigned long memory)
{
    // Both outputs start all zero, so the padding bytes match unless a filter writes into them.
    Interleaved result(source.width, source.height, source.channels);
    ctmf(source.bytes.data(), result.bytes.data(), source.width, source.height, source.stride,
         result.stride, radius, source.channels, memory);
    return result;
}

// Compares only pixel samples and skips the padding at each row's end, so bytes ctmf leaves there
// do not affect the result.
bool sameMedians(const Interleaved& a, const Interleaved& b)
{
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < a.channels; ++c)
                if (a.at(x, y, c) != b.at(x, y, c))
                    return false;
    return true;
}

} // namespace

TEST(ctmf, MatchesTheSortedWindowForEveryStripeLayout)
{
    struct Case {
        int width, height, channels, radius;
        unsigned long memoryColumns; // histograms that fit in the memory size
    };
    // Every case keeps the column count at least 2 * radius + 1, and the 5x30 case sits exactly at
    // 13 for radius 6. Counts below the width split the image into several stripes, while 512
    // covers the whole row in one.
    const Case cases[] = {
        {1, 1, 1, 0, 8},   {1, 1, 4, 3, 8},   {9, 7, 1, 1, 512},  {9, 7, 3, 2, 512},
        {37, 23, 1, 1, 5}, {37, 23, 3, 2, 7}, {37, 23, 4, 3, 11}, {40, 9, 2, 4, 30},
        {5, 30, 1, 6, 13}, {64, 16, 1, 0, 3}, {50, 12, 3, 5, 12},
    };
    // A fixed seed keeps the random images, and so any failure, the same from run to run.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> value(0, 255);
    for (const Case& c : cases) {
        Interleaved source(c.width, c.height, c.channels);
        // The padding bytes get random values too, so a filter that read them would most likely
        // disagree with the reference.
        for (std::uint8_t& b : source.bytes)
            b = static_cast<std::uint8_t>(value(random));
        const Interleaved actual = runCtmf(source, c.radius, c.memoryColumns * histogramBytes);
        EXPECT_TRUE(sameMedians(actual, referenceMedian(source, c.radius)))
            << c.width << "x" << c.height << "x" << c.channels << " radius " << c.radius
            << " memory columns " << c.memoryColumns;
    }
}

// No two noise pixels lie within two columns and two rows of each other. Even where the clamped
// edge repeats (8,6) or (5,8), a 3x3 window holds at most two outliers among nine values, so its
// median is 100.
TEST(ctmf, RemovesIsolatedNoiseFromAFlatPatch)
{
    Interleaved patch(9, 9, 1, 100);
    const int noise[][3] = {{1, 1, 255}, {4, 1, 0}, {7, 2, 250}, {2, 4, 3},
                            {5, 5, 255}, {8, 6, 0}, {1, 7, 240}, {5, 8, 9}};
    for (const auto& n : noise)
        patch.at(n[0], n[1], 0) = static_cast<std::uint8_t>(n[2]);
    // 512 columns is far above the 9-pixel width, so the patch is filtered in a single stripe.
    const Interleaved filtered = runCtmf(patch, 1, 512 * histogramBytes);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(filtered.at(x, y, 0), 100) << x << "," << y;
}

TEST(ctmf, RefusesArgumentsItCannotHonour)
{
    Interleaved image(8, 8, 1);
    // Filters a 4x4 region of the 8x8 buffer into the same buffer one byte further on. Only the
    // checks that raise std::invalid_argument are exercised here.
    const auto run = [&](int radius, int channels, unsigned long memory) {
        ctmf(image.bytes.data(), image.bytes.data() + 1, 4, 4, image.stride, image.stride, radius,
             channels, memory);
    };
    EXPECT_THROW(run(-1, 1, 100000), std::invalid_argument);
    // A radius of 128 is refused even with a budget large enough for its window.
    EXPECT_THROW(run(128, 1, 1000000), std::invalid_argument);
    // Channel counts 0 and 5 are both refused, while the matching test runs 1 to 4.
    EXPECT_THROW(run(1, 0, 100000), std::invalid_argument);
    EXPECT_THROW(run(1, 5, 100000), std::invalid_argument);
    // Radius 2 needs five columns of histograms, one more than this budget holds.
    EXPECT_THROW(run(2, 1, 4 * histogramBytes), std::invalid_argument) << "4 columns, window of 5";
    EXPECT_THROW(ctmf(nullptr, image.bytes.data(), 4, 4, 4, 4, 1, 1, 100000),
                 std::invalid_argument);
}
