// Kept pixels: the same pixels as the node under, computed once, whatever the tiling, within the
// shared memory budget.
#include "canvas/filters/PixelMemoNode.h"

#include "CountingImage.h"
#include "FilterTestImages.h"
#include "RgbaTestSupport.h"

namespace {

using filtertest::countedCopyOf;
using filtertest::countedPixels;

// A 300 x 260 picture (it spans four blocks) with a different colour at every pixel.
ci::Image gradient()
{
    // Red runs across and green runs down, so every pixel differs and a misplaced pixel changes
    // the comparison.
    std::vector<Rgba> pixels;
    for (int row = 0; row < 260; ++row)
        for (int x = 0; x < 300; ++x)
            pixels.push_back({x / 300.0f, row / 260.0f, 0.5f, 1});
    return filtertest::imageOf(300, 260, pixels);
}

// Taking the reference throws std::bad_cast if the image's node is not a PixelMemoNode.
const PixelMemoNode& memoOf(const ci::Image& image)
{
    return dynamic_cast<const PixelMemoNode&>(*image.node());
}

// PixelRect takes corners, so part is 40 × 40. Rendering part makes the memo keep it, but not the
// whole picture. Once the whole has been rendered through the memo, later renders with tile sizes
// 100 and 7 must add nothing to the count. Only the direct 50 × 60 render of inner adds pixels.
TEST(PixelMemoNode, KeepsWhatWasComputedAndComputesItOnce)
{
    const ci::Image inner = countedCopyOf(gradient());
    const ci::Image memo = PixelMemoNode::remembered(inner);
    EXPECT_EQ(memo.extent(), inner.extent());
    const auto expected = filtertest::renderWhole(inner);

    const ci::PixelRect part(10, 20, 50, 60);
    EXPECT_FALSE(memoOf(memo).keeps(part));
    const auto partPixels = filtertest::render(memo, part);
    EXPECT_EQ(partPixels, filtertest::render(inner, part));
    EXPECT_TRUE(memoOf(memo).keeps(part));
    EXPECT_FALSE(memoOf(memo).keeps(ci::PixelRect(0, 0, 300, 260)));

    EXPECT_EQ(filtertest::renderWhole(memo, 64), expected);
    const long afterFirst = countedPixels();
    EXPECT_EQ(filtertest::renderWhole(memo, 100), expected);
    EXPECT_EQ(filtertest::render(memo, ci::PixelRect(250, 200, 300, 260), 7),
              filtertest::render(inner, ci::PixelRect(250, 200, 300, 260)));
    EXPECT_EQ(countedPixels(), afterFirst + 50 * 60) << "only the direct render of inner counts";
}

// The 4 × 4 render spans one pixel beyond each side of the 2 × 2 picture. Index 0 is the top-left
// corner, outside the picture, and must be transparent. Index 5 is row 1, column 1, inside the
// picture.
TEST(PixelMemoNode, NullStaysNullAndOutsideIsTransparent)
{
    EXPECT_TRUE(PixelMemoNode::remembered(ci::Image()).isNull());
    const ci::Image memo = PixelMemoNode::remembered(filtertest::filled(2, 2, Rgba::opaqueGrey(1)));
    const auto pixels = filtertest::render(memo, ci::PixelRect(-1, -1, 3, 3));
    EXPECT_EQ(pixels.front(), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixels[5], Rgba::opaqueGrey(1));
}

// Each picture takes 300 × 260 × 16 bytes, four floats per pixel, and the budget is 1.5 times
// that. Filling the second memo must therefore drop the first. The budget is shared, so the saved
// value is restored at the end. Failed EXPECT checks do not stop the test before that line.
TEST(PixelMemoNode, BudgetDropsTheMemoUsedLongestAgo)
{
    const std::size_t savedBudget = PixelMemoNode::memoryBudget();
    // Room for one 300 x 260 float picture, not two.
    PixelMemoNode::setMemoryBudget(std::size_t(300) * 260 * 16 * 3 / 2);
    const ci::Image first = PixelMemoNode::remembered(gradient());
    const ci::Image second = PixelMemoNode::remembered(gradient());
    const ci::PixelRect whole(0, 0, 300, 260);
    const auto expected = filtertest::renderWhole(first);
    EXPECT_TRUE(memoOf(first).keeps(whole));
    EXPECT_EQ(filtertest::renderWhole(second), expected);
    EXPECT_TRUE(memoOf(second).keeps(whole));
    EXPECT_FALSE(memoOf(first).keeps(whole));
    EXPECT_LE(PixelMemoNode::bytesInUse(), PixelMemoNode::memoryBudget());
    // Dropped pixels are computed again when asked for.
    EXPECT_EQ(filtertest::renderWhole(first), expected);
    PixelMemoNode::setMemoryBudget(savedBudget);
}

// After the memo goes out of scope, the bytes in use must return to their earlier value.
TEST(PixelMemoNode, FreesItsBytesWhenDestroyed)
{
    const std::size_t before = PixelMemoNode::bytesInUse();
    {
        const ci::Image memo = PixelMemoNode::remembered(gradient());
        filtertest::renderWhole(memo);
        EXPECT_GT(PixelMemoNode::bytesInUse(), before);
    }
    EXPECT_EQ(PixelMemoNode::bytesInUse(), before);
}

} // namespace
