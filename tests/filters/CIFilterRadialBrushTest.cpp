// The radial brush filter: the dab's square, its soft edge and opacity through the image graph.
#include "canvas/filters/CIFilterRadialBrush.h"

#include "canvas/filters/RadialBrushKernel.h"

#include "FilterTestImages.h"
#include "RgbaTestSupport.h"

namespace {

using filtertest::renderWhole;

// A brush as the canvas sets it up: colours white with alpha 0.
CIFilterRadialBrush canvasBrush(double cx, double cy, double r0, double r1, double opacity)
{
    CIFilterRadialBrush brush;
    brush.setValue("inputColor0", ci::Color{1, 1, 1, 0});
    brush.setValue("inputColor1", ci::Color{1, 1, 1, 0});
    brush.setValue("inputSoftness", 1.0);
    brush.setValue("inputCenter", ci::Vector::point(cx, cy));
    brush.setValue("inputRadius0", r0);
    brush.setValue("inputRadius1", r1);
    brush.setValue("inputOpacity", opacity);
    return brush;
}

TEST(CIFilterRadialBrush, DabCoversTheSquareOfTheOuterRadius)
{
    EXPECT_EQ(CIFilterRadialBrush::dabRect(10, 20, 4), ci::Rect(6, 16, 8, 8));
    EXPECT_TRUE(CIFilterRadialBrush::dabRect(10, 20, 0).isEmpty());
    EXPECT_TRUE(CIFilterRadialBrush::dabRect(10, 20, -3).isEmpty());
    EXPECT_EQ(canvasBrush(10, 20, 2, 6, 1).outputImage().extent(), ci::Rect(4, 14, 12, 12));
    EXPECT_TRUE(canvasBrush(10, 20, 0, 0, 1).outputImage().extent().isEmpty());
}

TEST(CIFilterRadialBrush, PixelsAreTheDabAtPixelCentresWithSoftEdgeAndOpacity)
{
    // Brush radius 4 at softness 50: radii 2 and 6; opacity 0.5.
    const ci::Image dab = canvasBrush(8, 8, 2, 6, 0.5).outputImage();
    const ci::PixelRect region = ci::PixelRect::covering(dab.extent());
    const auto pixels = filtertest::render(dab, region);
    RadialBrushKernel::Dab expected;
    expected.centerX = 8;
    expected.centerY = 8;
    expected.innerRadius = 2;
    expected.outerRadius = 6;
    expected.opacity = 0.5f;
    for (int y = region.y0; y < region.y1; ++y)
        for (int x = region.x0; x < region.x1; ++x)
            EXPECT_TRUE(nearPixel(filtertest::pixelAt(pixels, region, x, y),
                                  RadialBrushKernel::pixelAt(expected, x + 0.5f, y + 0.5f)))
                << x << ", " << y;
    // The core is white at the opacity; the corners of the square lie beyond the outer radius.
    EXPECT_TRUE(nearPixel(filtertest::pixelAt(pixels, region, 8, 8), {0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(filtertest::pixelAt(pixels, region, 2, 2), (Rgba{0, 0, 0, 0}));
    // Halfway through the fall-off (distance 4) the dab is at half strength.
    EXPECT_TRUE(nearPixel(filtertest::pixelAt(pixels, region, 11, 8),
                          RadialBrushKernel::pixelAt(expected, 11.5f, 8.5f)));
    const float halfway = RadialBrushKernel::coverageAtDistance(expected, 4) * 0.5f;
    EXPECT_NEAR(halfway, 0.25f, 1e-6f);
}

TEST(CIFilterRadialBrush, HardBrushIsSolidToItsRadius)
{
    const ci::Image dab = canvasBrush(4, 4, 3, 3, 1).outputImage();
    const ci::PixelRect region = ci::PixelRect::covering(dab.extent());
    const auto pixels = filtertest::render(dab, region);
    EXPECT_EQ(filtertest::pixelAt(pixels, region, 4, 4), Rgba::opaqueGrey(1));
    EXPECT_EQ(filtertest::pixelAt(pixels, region, 2, 4), Rgba::opaqueGrey(1)); // at 1.5
    EXPECT_EQ(filtertest::pixelAt(pixels, region, 1, 1), (Rgba{0, 0, 0, 0}));  // at 3.5
}

} // namespace
