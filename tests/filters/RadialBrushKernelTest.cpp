// The radial brush dab: solid core, smooth soft edge, hard edge at softness 0, opacity.
#include "canvas/filters/RadialBrushKernel.h"

#include "RgbaTestSupport.h"

namespace {

using RadialBrushKernel::Dab;

// A white dab as the canvas makes it: colours white with alpha 0, strength from the opacity.
Dab canvasDab(float innerRadius, float outerRadius, float opacity = 1)
{
    // Both colours have alpha 0, and the strength comes from the opacity.
    Dab dab;
    dab.innerColor = {1, 1, 1, 0};
    dab.outerColor = {1, 1, 1, 0};
    dab.innerRadius = innerRadius;
    dab.outerRadius = outerRadius;
    dab.opacity = opacity;
    return dab;
}

// Coverage is 1 up to the inner radius and 0 from the outer radius on. Between them the values fit
// 1 − smoothstep of the fraction of the way across. A quarter of the way (2.5 of 10) gives 1 −
// (3·0.0625 − 2·0.015625), which is 0.84375.
TEST(RadialBrushKernel, SoftEdgeFallsSmoothlyFromTheCoreToNothing)
{
    // Brush radius 5: softness 100 gives radii 0 and 10, softness 50 gives 2.5 and 7.5.
    struct Case {
        float inner, outer, distance, coverage;
    };
    const Case cases[] = {
        {0, 10, 0, 1},      {0, 10, 5, 0.5f},      {0, 10, 2.5f, 0.84375f},
        {0, 10, 10, 0},     {0, 10, 12, 0},        {2.5f, 7.5f, 2.5f, 1},
        {2.5f, 7.5f, 1, 1}, {2.5f, 7.5f, 5, 0.5f}, {2.5f, 7.5f, 7.5f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(RadialBrushKernel::coverageAtDistance(canvasDab(c.inner, c.outer), c.distance),
                    c.coverage, 1e-5f)
            << "radii " << c.inner << ", " << c.outer << " at " << c.distance;
    }
}

// Coverage is checked every 0.25 from 0 to 12, past the outer radius of 11. Each value must be no
// greater than the one before, starting from 1.
TEST(RadialBrushKernel, CoverageNeverRisesWithDistance)
{
    const Dab dab = canvasDab(3, 11);
    float previous = 1;
    for (float d = 0; d <= 12; d += 0.25f) {
        const float coverage = RadialBrushKernel::coverageAtDistance(dab, d);
        EXPECT_LE(coverage, previous) << "at " << d;
        previous = coverage;
    }
}

// With equal radii the edge is exclusive: 4.99 is inside and 5 is outside. Radius 0 covers
// nothing, even at the centre.
TEST(RadialBrushKernel, SoftnessZeroGivesAHardEdgeAndRadiusZeroNothing)
{
    const Dab hard = canvasDab(5, 5);
    EXPECT_EQ(RadialBrushKernel::coverageAtDistance(hard, 4.99f), 1);
    EXPECT_EQ(RadialBrushKernel::coverageAtDistance(hard, 5), 0);
    EXPECT_EQ(RadialBrushKernel::coverageAtDistance(canvasDab(0, 0), 0), 0);
}

// The pixel is white × coverage × opacity, premultiplied. At the centre that is 0.5. At distance 5
// of 10 it is 0.5 × 0.5, which is 0.25. At 11 it is zero.
TEST(RadialBrushKernel, PixelIsAWhiteDabScaledByTheOpacity)
{
    Dab dab = canvasDab(0, 10, 0.5f);
    dab.centerX = 20;
    dab.centerY = 30;
    EXPECT_TRUE(nearPixel(RadialBrushKernel::pixelAt(dab, 20, 30), {0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(nearPixel(RadialBrushKernel::pixelAt(dab, 25, 30), {0.25f, 0.25f, 0.25f, 0.25f}));
    EXPECT_TRUE(nearPixel(RadialBrushKernel::pixelAt(dab, 20, 41), {0, 0, 0, 0}));
}

// The colours' own alpha of 0 does not reach the output: alpha is coverage × opacity, so the mixed
// colour is premultiplied at 0.5.
TEST(RadialBrushKernel, ColourRunsFromInnerToOuterAcrossTheFalloff)
{
    Dab dab = canvasDab(0, 10);
    dab.innerColor = {1, 0, 0, 0};
    dab.outerColor = {0, 0, 1, 0};
    // Halfway: coverage 0.5, plain colour (0.5, 0, 0.5).
    EXPECT_TRUE(nearPixel(RadialBrushKernel::pixelAt(dab, 5, 0), {0.25f, 0, 0.25f, 0.5f}));
}

} // namespace
