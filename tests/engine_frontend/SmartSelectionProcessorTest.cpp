// Tests of smart selection on painted pictures: construction at each depth, queries by point with
// clamping, masks of one segment and of a segment with what it encloses, and independent
// processors.
#include "engine/frontend/SmartSelectionProcessor.h"

#include "canvas/filters/CustomFilterRegistration.h"
#include "platform/ci/Context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using Colour = std::array<std::uint16_t, 3>;

// An opaque picture painted with filled rectangles (rows top first), at 8 or 16 bits.
class Painting {
public:
    // Samples are stored as RGBA in uint16_t but on the 8-bit scale, so one painting can yield
    // both depths; the constructor paints the whole area with the background.
    Painting(int width, int height, Colour background)
        : width_(width), height_(height), samples_(static_cast<std::size_t>(width) * height * 4)
    {
        fill(0, 0, width, height, background);
    }

    // Colour components are given on the 8-bit scale.
    void fill(int x0, int y0, int w, int h, Colour colour)
    {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                std::uint16_t* p = &samples_[(static_cast<std::size_t>(y) * width_ + x) * 4];
                std::copy(colour.begin(), colour.end(), p);
                // Every filled pixel is opaque, whatever was there before.
                p[3] = 255;
            }
        }
    }

    Picture picture8() const
    {
        // The range constructor narrows each sample to a byte; all values are at most 255, so they
        // survive unchanged.
        std::vector<std::uint8_t> bytes(samples_.begin(), samples_.end());
        return Picture::fromPixels(width_, height_, 8, std::move(bytes));
    }
    Picture picture16() const
    {
        std::vector<std::uint16_t> wide(samples_.size());
        std::transform(samples_.begin(), samples_.end(), wide.begin(),
                       [](std::uint16_t v) { return static_cast<std::uint16_t>(v * 257); });
        return Picture::copyOf(width_, height_, 16, wide.data());
    }

private:
    int width_;
    int height_;
    std::vector<std::uint16_t> samples_;
};

constexpr Colour grey{128, 128, 128};
constexpr Colour red{220, 30, 30};
constexpr Colour blue{20, 40, 210};
constexpr Colour yellow{240, 230, 20};
constexpr Colour green{30, 200, 60};

// Grey background, a red square holding a blue block, a yellow block beside it.
Painting nestedPainting()
{
    // Red spans columns and rows 8..51, blue spans 18..41 inside it, and yellow spans columns
    // 62..81 and rows 15..44, apart from the red square.
    Painting painting(90, 60, grey);
    painting.fill(8, 8, 44, 44, red);
    painting.fill(18, 18, 24, 24, blue);
    painting.fill(62, 15, 20, 30, yellow);
    return painting;
}

// Four 20 x 20 quadrants of different colours.
Painting quadrants()
{
    // Red top-left, blue top-right, yellow bottom-left, green bottom-right.
    Painting painting(40, 40, red);
    painting.fill(20, 0, 20, 20, blue);
    painting.fill(0, 20, 20, 20, yellow);
    painting.fill(20, 20, 20, 20, green);
    return painting;
}

// The y-up point at the centre of pixel (column, row) of a picture of the given height.
geo::Point centreOf(int column, int row, int height)
{
    // Flips rows to the y-up space the processor is queried in. With height 40, pixel (5, 5)
    // becomes (5.5, 34.5).
    return {column + 0.5, height - row - 0.5};
}

// The red component of every pixel of a mask, rows top first.
std::vector<float> maskValues(const ci::Image& mask, int width, int height)
{
    std::vector<float> rgba(static_cast<std::size_t>(width) * height * 4);
    // Renders the whole extent as four floats per pixel, with a row stride of width * 4 floats.
    ci::Context().render(mask, rgba.data(), static_cast<std::size_t>(width) * 4 * sizeof(float),
                         ci::PixelRect{0, 0, width, height}, ci::PixelFormat::RGBAf);
    std::vector<float> red(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < red.size(); ++i)
        red[i] = rgba[4 * i];
    return red;
}

class SmartSelectionProcessorTest : public ::testing::Test {
protected:
    // SetUpTestSuite runs once before all tests of this fixture.
    static void SetUpTestSuite() { registerCustomFilters(); }
};

} // namespace

TEST_F(SmartSelectionProcessorTest, SegmentsAPictureAndKeepsItsImages)
{
    const SmartSelectionProcessor processor(nestedPainting().picture8());
    EXPECT_EQ(processor.width(), 90);
    EXPECT_EQ(processor.height(), 60);
    EXPECT_GE(processor.numSegs(), 4);
    // segs holds one more entry than numSegs.
    EXPECT_EQ(processor.segs().size(), static_cast<std::size_t>(processor.numSegs()) + 1);
    EXPECT_EQ(processor.segImage().size(), QSize(90, 60));
    EXPECT_EQ(processor.segImage().bitsPerComponent(), 8);
    EXPECT_EQ(processor.ciImageMask().extent(), ci::Rect(0, 0, 90, 60));
}

TEST_F(SmartSelectionProcessorTest, PointsOutsideThePictureCountAsTheNearestEdgePixel)
{
    const SmartSelectionProcessor processor(quadrants().picture8());
    // Four flat colours must give exactly four segments, and the four corner queries must name all
    // of them.
    ASSERT_EQ(processor.numSegs(), 4);
    const int topLeft = processor.getSegmentIndexForPoint(centreOf(5, 5, 40));
    const int topRight = processor.getSegmentIndexForPoint(centreOf(35, 5, 40));
    const int bottomLeft = processor.getSegmentIndexForPoint(centreOf(5, 35, 40));
    const int bottomRight = processor.getSegmentIndexForPoint(centreOf(35, 35, 40));
    ASSERT_EQ(std::set<int>({topLeft, topRight, bottomLeft, bottomRight}).size(), 4u);

    struct Case {
        geo::Point point;
        int expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Points are y-up, so y below 0 means past the bottom row. (-5, -5) clamps to the bottom-left
    // pixel, and (10, 0) is on the bottom edge, so it lands in the bottom-left quadrant. (39.9,
    // 40) falls in column 39 of the top row, so it lands top-right. Huge values clamp like any
    // other, and NaN coordinates are expected to land on the top-left pixel.
    const Case cases[] = {
        {{-5, -5}, bottomLeft},         {{100, 100}, topRight}, {{-3, 100}, topLeft},
        {{100, -3}, bottomRight},       {{10, 0}, bottomLeft},  {{39.9, 40}, topRight},
        {{1e300, -1e300}, bottomRight}, {{nan, nan}, topLeft},
    };
    for (const Case& c : cases)
        EXPECT_EQ(processor.getSegmentIndexForPoint(c.point), c.expected)
            << c.point.x << "," << c.point.y;
}

TEST_F(SmartSelectionProcessorTest, ClickingASegmentSelectsWhatItEncloses)
{
    const SmartSelectionProcessor processor(nestedPainting().picture8());
    // Pixel (2, 2) is grey background, (12, 30) is the red ring, (30, 30) is the blue block, and
    // (70, 30) is the yellow block.
    const int background = processor.getSegmentIndexForPoint(centreOf(2, 2, 60));
    const int square = processor.getSegmentIndexForPoint(centreOf(12, 30, 60));
    const int inner = processor.getSegmentIndexForPoint(centreOf(30, 30, 60));
    const int beside = processor.getSegmentIndexForPoint(centreOf(70, 30, 60));

    // The clicked segment comes first, followed by the segments it encloses; siblings and the
    // surrounding background are left out.
    const std::vector<int> selected = processor.getSegmentIndicesForPoint(centreOf(12, 30, 60));
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.front(), square);
    const auto has = [&](int id) {
        return std::find(selected.begin(), selected.end(), id) != selected.end();
    };
    EXPECT_TRUE(has(inner));
    EXPECT_FALSE(has(beside));
    EXPECT_FALSE(has(background));
    // The blue block encloses nothing, so clicking it selects just itself.
    EXPECT_EQ(processor.getSegmentIndicesForPoint(centreOf(30, 30, 60)), std::vector<int>{inner});

    // The mask is white on the square and the block inside it, black on the rest.
    const std::vector<float> mask =
        maskValues(processor.makeCIImageForPoint(centreOf(12, 30, 60)), 90, 60);
    // Mask values are stored top row first, so the index is y * 90 + x with no flip.
    const auto at = [&](int x, int y) { return mask[static_cast<std::size_t>(y) * 90 + x]; };
    EXPECT_FLOAT_EQ(at(12, 30), 1.0f);
    EXPECT_FLOAT_EQ(at(30, 30), 1.0f);
    // (45, 45) is red but lies outside the blue block, so the whole ring is selected and not just
    // the clicked pixel's surroundings.
    EXPECT_FLOAT_EQ(at(45, 45), 1.0f);
    EXPECT_FLOAT_EQ(at(2, 2), 0.0f);
    EXPECT_FLOAT_EQ(at(70, 30), 0.0f);
    EXPECT_FLOAT_EQ(at(88, 58), 0.0f);
}

TEST_F(SmartSelectionProcessorTest, OneSegmentsMaskCoversExactlyItsPixels)
{
    const SmartSelectionProcessor processor(quadrants().picture8());
    // For every segment, its mask must be 1 exactly where the point query returns that segment and
    // 0 elsewhere, which ties the two methods together at every pixel.
    for (int index = 0; index < processor.numSegs(); ++index) {
        const std::vector<float> mask =
            maskValues(processor.makeCIImageForSegmentIndex(index), 40, 40);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool inSegment =
                    processor.getSegmentIndexForPoint(centreOf(x, y, 40)) == index;
                ASSERT_FLOAT_EQ(mask[static_cast<std::size_t>(y) * 40 + x], inSegment ? 1.0f : 0.0f)
                    << "segment " << index << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(SmartSelectionProcessorTest, SixteenBitSamplesBecomeBytesWithTheTopHeldAt255)
{
    // The pairs fit a truncating division by 255 with the top clamped: 510 / 255 = 2, 65024 / 255
    // ≈ 254.99 gives 254, and 65535 / 255 = 257 is held at 255.
    const std::uint16_t samples[] = {0, 255, 510, 65024, 65025, 65279, 65280, 65535};
    const std::uint8_t expected[] = {0, 1, 2, 254, 255, 255, 255, 255};
    std::vector<std::uint16_t> pixels;
    for (const std::uint16_t s : samples)
        pixels.insert(pixels.end(), {s, s, s, 0});
    const Picture picture = Picture::copyOf(8, 1, 16, pixels.data());

    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> bytes =
        SmartSelectionProcessor::mallocPixelsFromImage(picture, width, height);
    // One byte per sample, four per pixel.
    ASSERT_EQ(bytes.size(), 8u * 4);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bytes[4 * i], expected[i]) << samples[i];
        EXPECT_EQ(bytes[4 * i + 2], expected[i]) << samples[i];
        EXPECT_EQ(bytes[4 * i + 3], 255) << "alpha is opaque";
    }

    // A 16-bit photo segments like its 8-bit version.
    const SmartSelectionProcessor deep(quadrants().picture16());
    const SmartSelectionProcessor shallow(quadrants().picture8());
    ASSERT_EQ(deep.numSegs(), shallow.numSegs());
    // Along with two corners, (20, 19) sits on the last row above the quadrant boundary, where the
    // two depths must still agree.
    for (const geo::Point p : {centreOf(5, 5, 40), centreOf(35, 35, 40), centreOf(20, 19, 40)})
        EXPECT_EQ(deep.getSegmentIndexForPoint(p), shallow.getSegmentIndexForPoint(p));
}

TEST_F(SmartSelectionProcessorTest, PicturesWithoutBytePixelsAreRefused)
{
    // Float samples are refused both ways: the pixel conversion returns an empty vector, and the
    // constructor throws invalid_argument, as it does for a null Picture.
    const std::vector<float> floats(4 * 4 * 4, 0.5f);
    const Picture floatPicture = Picture::copyOf(4, 4, 32, floats.data());
    int width = 0;
    int height = 0;
    EXPECT_TRUE(
        SmartSelectionProcessor::mallocPixelsFromImage(floatPicture, width, height).empty());
    EXPECT_THROW(SmartSelectionProcessor{floatPicture}, std::invalid_argument);
    EXPECT_THROW(SmartSelectionProcessor{Picture()}, std::invalid_argument);
}

TEST_F(SmartSelectionProcessorTest, ProcessorsKeepTheirOwnHierarchies)
{
    const SmartSelectionProcessor nested(nestedPainting().picture8());
    const int square = nested.getSegmentIndexForPoint(centreOf(12, 30, 60));
    // Captured before two more processors are built, to show that building them leaves this
    // processor's answers unchanged.
    const std::vector<int> before = nested.getSegmentIndicesForPoint(centreOf(12, 30, 60));

    const SmartSelectionProcessor uniform(Painting(30, 30, grey).picture8());
    const SmartSelectionProcessor other(quadrants().picture8());

    EXPECT_EQ(uniform.numSegs(), 1);
    // A single flat colour gives one segment, index 0, and clicking it selects only that segment;
    // (5, 5) is a y-up point inside the 30 x 30 picture.
    EXPECT_EQ(uniform.getSegmentIndicesForPoint({5, 5}), std::vector<int>{0});
    EXPECT_EQ(nested.getSegmentIndicesForPoint(centreOf(12, 30, 60)), before);
    EXPECT_GT(before.size(), 1u);
    EXPECT_EQ(before.front(), square);
}
