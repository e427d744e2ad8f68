// Tests of the graph segmentation: smoothing, segment counts, the minimum segment size, id order,
// the colouring of the destination and the hierarchy of a painted picture.
#include "engine/segment/segment_image.h"
#include "engine/segment/smart_selection_segment.h"
#include "engine/segment/smooth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

using namespace segmentation;

namespace {

using Colour = std::array<std::uint8_t, 3>;

// Tightly packed RGBA pixels painted with filled rectangles.
class Painting {
public:
    // Pixels are four bytes each in row order, and every pixel starts in the background colour
    // with alpha 255.
    Painting(int width, int height, Colour background)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4)
    {
        fill(0, 0, width, height, background);
    }

    // Paints a rectangle with alpha 255. There is no bounds check, so the rectangle must lie
    // inside the painting.
    void fill(int x0, int y0, int w, int h, Colour colour)
    {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
                std::copy(colour.begin(), colour.end(), p);
                p[3] = 255;
            }
        }
    }

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* pixel(int x, int y) const
    {
        return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// The result of segmenting a painting with smart selection's parameters.
struct Segmented {
    // The segment count returned by the segmenter.
    int count;
    // One id per pixel in row order, which idAt indexes with width.
    std::vector<int> ids;
    SegmentHierarchy segs;
    int width;

    int idAt(int x, int y) const { return ids[static_cast<std::size_t>(y) * width + x]; }
};

Segmented segment(Painting& painting)
{
    // The count stays 0 until smart_selection_segment returns.
    Segmented result{
        0,
        std::vector<int>(static_cast<std::size_t>(painting.width()) * painting.height()),
        {},
        painting.width()};
    // smart_selection_segment fills ids and segs and returns the segment count.
    result.count = smart_selection_segment(painting.data(), result.ids.data(), painting.width(),
                                           painting.height(), result.segs);
    return result;
}

constexpr Colour grey{128, 128, 128};
constexpr Colour red{220, 30, 30};
constexpr Colour blue{20, 40, 210};
constexpr Colour yellow{240, 230, 20};

} // namespace

TEST(smooth, KeepsAConstantImageAndTheMassOfAnImpulse)
{
    image<float> constant(23, 11);
    std::fill(constant.data(), constant.data() + 23 * 11, 42.0f);
    // A constant image must come back the same size and still constant, within 1e-3.
    const image<float> flat = smooth(constant, 1.5f);
    ASSERT_EQ(flat.width(), 23);
    ASSERT_EQ(flat.height(), 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 23; ++x)
            EXPECT_NEAR(flat.at(x, y), 42.0f, 1e-3f) << x << "," << y;

    image<float> impulse(31, 25);
    impulse.at(15, 12) = 1000.0f;
    // A single impulse of 1000 in the middle of a 31 x 25 image, far from every edge.
    const image<float> spread = smooth(impulse, 1.5f);
    float total = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 31; ++x)
            total += spread.at(x, y);
    // The blur keeps the total within 0.05 of 1000, so its weights sum to about 1.
    EXPECT_NEAR(total, 1000.0f, 0.05f);
    EXPECT_NEAR(spread.at(13, 12), spread.at(17, 12), 1e-3f);
    EXPECT_NEAR(spread.at(15, 10), spread.at(15, 14), 1e-3f);
    // Equal values two pixels left, right, up and down show the blur acts the same in both
    // directions.
    EXPECT_NEAR(spread.at(13, 12), spread.at(15, 10), 1e-3f);
    // The centre keeps the largest share.
    EXPECT_GT(spread.at(15, 12), spread.at(16, 12));
}

TEST(segment_image, UniformImageGivesOneSegmentAndATwoNodeHierarchy)
{
    Painting painting(37, 21, grey);
    const Segmented result = segment(painting);

    // A flat image gives a single segment, id 0, at every pixel.
    EXPECT_EQ(result.count, 1);
    EXPECT_TRUE(std::all_of(result.ids.begin(), result.ids.end(), [](int id) { return id == 0; }));
    // The hierarchy holds the root plus that one segment, which is the root's only child and has
    // no children.
    EXPECT_EQ(result.segs.size(), 2u);
    const seg_t* root = result.segs.node(SegmentHierarchy::kRootId);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children.begin()->first, 0);
    EXPECT_TRUE(result.segs.node(0)->children.empty());
}

TEST(segment_image, SegmentsSmallerThanTheMinimumJoinTheirNeighbour)
{
    struct Case {
        int blockSide;
        int expectedCount;
    };
    // Left half red, right half blue, a yellow block inside the red half.
    for (const Case c : {Case{5, 2}, Case{9, 2}, Case{16, 3}}) {
        // Blocks of side 5 and 9 end up in the red half's segment, giving 2 segments. A block of
        // side 16 stays its own segment, giving 3.
        Painting painting(60, 40, red);
        painting.fill(30, 0, 30, 40, blue);
        painting.fill(6, 12, c.blockSide, c.blockSide, yellow);
        const Segmented result = segment(painting);

        EXPECT_EQ(result.count, c.expectedCount) << "block side " << c.blockSide;
        // Samples the block's centre pixel.
        const int blockId = result.idAt(6 + c.blockSide / 2, 12 + c.blockSide / 2);
        if (c.expectedCount == 2)
            EXPECT_EQ(blockId, result.idAt(1, 1)) << "block side " << c.blockSide;
        else
            EXPECT_NE(blockId, result.idAt(1, 1)) << "block side " << c.blockSide;
        // The red and blue halves stay apart in every case.
        EXPECT_NE(result.idAt(1, 1), result.idAt(58, 38)) << "block side " << c.blockSide;
    }
}

TEST(segment_image, IdsFollowTheFirstAppearanceAndTheDestinationIsColouredBySegment)
{
    // The blue block reaches the top row after a red run, so red is 0 and blue 1.
    Painting painting(50, 40, red);
    // Blue covers columns 25-49 of rows 0-29. Rows 30-39 stay red across the full width, joining
    // the red area under the blue block.
    painting.fill(25, 0, 25, 30, blue);
    std::vector<std::uint8_t> source(painting.data(), painting.data() + 50 * 40 * 4);
    std::vector<std::uint8_t> destination(source.size(), 0);
    std::vector<int> ids(50 * 40);
    SegmentHierarchy segs;

    // Called directly with 1.5, 100 and 200. It returns the count and writes ids, segs and the
    // destination colours.
    const int count = segment_image(source.data(), destination.data(), ids.data(), 50, 40, 1.5f,
                                    100.0f, 200, segs);

    ASSERT_EQ(count, 2);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[49], 1);
    // (49, 39) lies below the blue block in the connected red region, so it shares id 0.
    EXPECT_EQ(ids[39 * 50 + 49], 0);
    // Half of the old value (0) plus half of the segment's colour: one colour per segment.
    const auto colourAt = [&](int x, int y) {
        const std::uint8_t* p = &destination[(static_cast<std::size_t>(y) * 50 + x) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // Pixels of one segment get one colour: (0, 0) and (10, 39) are red, (49, 0) and (30, 20) are
    // blue.
    EXPECT_EQ(colourAt(0, 0), colourAt(10, 39));
    EXPECT_EQ(colourAt(49, 0), colourAt(30, 20));
    EXPECT_EQ(colourAt(0, 0)[3], 0) << "alpha is not touched";
    // Each channel is half the old 0 plus half a byte colour, so it is at most 127.
    for (int c = 0; c < 3; ++c)
        EXPECT_LE(colourAt(0, 0)[static_cast<std::size_t>(c)], 127);
}

TEST(segment_image, EnclosedSegmentsAreAmongTheirEnclosersDescendants)
{
    // Grey background, a red ring, a blue block inside the ring, and a yellow block beside it.
    Painting painting(90, 60, grey);
    painting.fill(8, 8, 44, 44, red);
    painting.fill(18, 18, 24, 24, blue);
    painting.fill(62, 15, 20, 30, yellow);
    const Segmented result = segment(painting);

    // The smoothed step around the ring may form a thin segment of its own; the four sampled
    // segments are distinct whatever it does.
    const int background = result.idAt(2, 2);
    // Sample points lie inside each painted area: the red band (columns 8-17 here), the blue block
    // 18-41, and the yellow block 62-81 by rows 15-44.
    const int ring = result.idAt(12, 30);
    const int inner = result.idAt(30, 30);
    const int beside = result.idAt(70, 30);
    ASSERT_EQ(std::set<int>({background, ring, inner, beside}).size(), 4u);
    // One node per segment plus the root.
    EXPECT_EQ(result.segs.size(), static_cast<std::size_t>(result.count) + 1);

    const auto descendants = [&](int id) { return result.segs.descendants(id); };
    const auto contains = [](const std::vector<int>& ids, int id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // The inner block is among the ring's descendants and the yellow block is not. The background
    // holds all three, and the inner block encloses nothing.
    EXPECT_TRUE(contains(descendants(ring), inner));
    EXPECT_FALSE(contains(descendants(ring), beside));
    EXPECT_TRUE(contains(descendants(background), ring));
    EXPECT_TRUE(contains(descendants(background), inner));
    EXPECT_TRUE(contains(descendants(background), beside));
    EXPECT_TRUE(descendants(inner).empty());
}

TEST(segment_image, RefusesMissingPixelsAndEmptySizes)
{
    std::vector<std::uint8_t> pixels(16, 0);
    std::vector<int> ids(4);
    SegmentHierarchy segs;
    // Null source pixels.
    EXPECT_THROW(segment_image(nullptr, nullptr, ids.data(), 2, 2, 1.5f, 100, 200, segs),
                 std::invalid_argument);
    // Null id array.
    EXPECT_THROW(segment_image(pixels.data(), nullptr, nullptr, 2, 2, 1.5f, 100, 200, segs),
                 std::invalid_argument);
    // Zero width.
    EXPECT_THROW(segment_image(pixels.data(), nullptr, ids.data(), 0, 2, 1.5f, 100, 200, segs),
                 std::invalid_argument);
    // Negative height.
    EXPECT_THROW(segment_image(pixels.data(), nullptr, ids.data(), 2, -1, 1.5f, 100, 200, segs),
                 std::invalid_argument);
}
