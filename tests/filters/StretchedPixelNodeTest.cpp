// The flat image of one pixel: every pixel of the extent is that pixel, none outside.
#include "canvas/filters/StretchedPixelNode.h"

#include "FilterTestImages.h"
#include "RgbaTestSupport.h"

namespace {

TEST(StretchedPixelNode, FillsTheExtentWithTheOnePixel)
{
    const Rgba colour{0.1f, 0.2f, 0.3f, 0.5f};
    const ci::Image onePixel = filtertest::imageOf(1, 1, {colour}).translated(4, 2);
    const ci::Image flat = StretchedPixelNode::stretchedOver(onePixel, {0, 0, 5, 3});
    EXPECT_EQ(flat.extent(), ci::Rect(0, 0, 5, 3));
    const auto pixels = filtertest::render(flat, ci::PixelRect(-1, 0, 6, 3));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const bool outside = i % 7 == 0 || i % 7 == 6;
        EXPECT_EQ(pixels[i], outside ? Rgba{} : colour) << i;
    }
    EXPECT_TRUE(StretchedPixelNode::stretchedOver(ci::Image(), {0, 0, 5, 3}).isNull());
}

} // namespace
