// Colour temperature and tint: the identity at 6500 K, the tint divisor and its guard, the
// black-body lookup, and the direction of a change.
#include "canvas/filters/CIFilterColorTemperature.h"

#include "FilterTestImages.h"
#include "RgbaTestSupport.h"

#include <cmath>
#include <limits>

namespace {

using filtertest::imageOf;
using filtertest::renderWhole;

// Builds a new filter on each call, with the source neutral fixed at 6500 so that only the target
// and the tint vary between cases. It returns the filter's output image, which the tests either
// render or compare as a whole.
ci::Image temperatureOutput(const ci::Image& input, double target, double tint)
{
    CIFilterColorTemperature filter;
    filter.setValue("inputImage", input);
    filter.setValue("inputNeutral", 6500.0);
    filter.setValue("inputTargetNeutral", target);
    filter.setValue("tintValue", tint);
    return filter.outputImage();
}

// At target 6500 and tint 1 the filter must change nothing, within 2e-3. The only pixel that
// differs is the out-of-range one: 1.4 is clamped to 1 and -0.2 to 0. Transparent and half-alpha
// pixels keep their alpha.
TEST(CIFilterColorTemperature, NeutralSettingsAreTheIdentityThenTheClamp)
{
    const std::vector<Rgba> in = {Rgba::opaqueGrey(0.5f),
                                  {0.9f, 0.2f, 0.1f, 1},
                                  {0.1f, 0.15f, 0.3f, 0.5f},
                                  {0, 0, 0, 0},
                                  {1.4f, 0.5f, -0.2f, 1}};
    const std::vector<Rgba> expected = {Rgba::opaqueGrey(0.5f),
                                        {0.9f, 0.2f, 0.1f, 1},
                                        {0.1f, 0.15f, 0.3f, 0.5f},
                                        {0, 0, 0, 0},
                                        {1, 0.5f, 0, 1}};
    const auto out = renderWhole(temperatureOutput(imageOf(5, 1, in), 6500, 1));
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_TRUE(nearPixel(out[i], expected[i], 2e-3f)) << i;
}

TEST(CIFilterColorTemperature, NeutralGainsAreOne)
{
    // The gains are read only from the diagonal of the second returned matrix.
    const auto m = CIFilterColorTemperature::matrices(6500, 6500, 1);
    EXPECT_FLOAT_EQ(float(m[1].red[0]), 1.0f);
    EXPECT_FLOAT_EQ(float(m[1].green[1]), 1.0f);
    EXPECT_FLOAT_EQ(float(m[1].blue[2]), 1.0f);
}

TEST(CIFilterColorTemperature, TintDivisorFollowsTheTwoLinesAndStaysAboveZero)
{
    struct Case {
        float tint, divisor;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float least = CIFilterColorTemperature::kMinimumTintDivisor;
    const Case cases[] = {{1, 1},        {0, 2.5f},     {2, 0.2f},      {0.8f, 1.3f},
                          {1.2f, 0.84f}, {2.2f, 0.04f}, {2.25f, least}, {3, least},
                          {100, least},  {nan, least},  {-1, 4}};
    for (const auto& c : cases)
        EXPECT_NEAR(CIFilterColorTemperature::tintDivisor(c.tint), c.divisor, 1e-5f) << c.tint;
}

// These tints would put the divisor at or below zero on the upper line. The guarded divisor must
// still give finite channels in [0, 1].
TEST(CIFilterColorTemperature, TintsThatWouldZeroTheDivisorGiveFinitePictures)
{
    const ci::Image grey = imageOf(1, 1, {Rgba::opaqueGrey(0.5f)});
    for (const double tint : {2.25, 5.0, 1e9}) {
        const Rgba p = renderWhole(temperatureOutput(grey, 5000, tint))[0];
        for (const float v : {p.r, p.g, p.b, p.a}) {
            EXPECT_TRUE(std::isfinite(v)) << tint;
            EXPECT_GE(v, 0.0f) << tint;
            EXPECT_LE(v, 1.0f) << tint;
        }
    }
}

// Exact equality is required, so each result must be a table entry. 6549 returns the 6500 entry,
// so no interpolation happens in that span. 0 returns the 1500 entry and 45000 the 40000 entry, so
// kelvins outside the table take its nearest end. The -1 starting values show that every channel
// is written.
TEST(CIFilterColorTemperature, BlackBodyLookupClampsToTheTable)
{
    struct Case {
        float kelvin, r, g, b;
    };
    const Case cases[] = {
        {6549, 1.0000f, 0.9436f, 0.9621f},  {6500, 1.0000f, 0.9436f, 0.9621f},
        {1500, 1.0000f, 0.2647f, 0.0100f},  {0, 1.0000f, 0.2647f, 0.0100f},
        {45000, 0.3563f, 0.4745f, 1.0000f}, {40000, 0.3563f, 0.4745f, 1.0000f},
        {7050, 0.9337f, 0.9150f, 1.0000f},
    };
    for (const auto& c : cases) {
        float r = -1, g = -1, b = -1;
        CIFilterColorTemperature::getBlackBodyColorR(r, g, b, c.kelvin);
        EXPECT_EQ(r, c.r) << c.kelvin;
        EXPECT_EQ(g, c.g) << c.kelvin;
        EXPECT_EQ(b, c.b) << c.kelvin;
    }
}

// A target below the 6500 source makes grey bluer, and a target above it makes grey redder.
TEST(CIFilterColorTemperature, LowerTargetsCoolTheGreyAndHighTintsTakeGreenOut)
{
    const ci::Image grey = imageOf(1, 1, {Rgba::opaqueGrey(0.4f)});
    const Rgba cooled = renderWhole(temperatureOutput(grey, 4000, 1))[0];
    EXPECT_GT(cooled.b, cooled.r);
    const Rgba warmed = renderWhole(temperatureOutput(grey, 9000, 1))[0];
    EXPECT_GT(warmed.r, warmed.b);
    // A tint below 1 makes the divisor larger, the target's green smaller and so the green gain
    // larger; above 1 the reverse.
    const Rgba green = renderWhole(temperatureOutput(grey, 6500, 0.8))[0];
    EXPECT_GT(green.g, 0.4f);
    const Rgba magenta = renderWhole(temperatureOutput(grey, 6500, 1.2))[0];
    EXPECT_LT(magenta.g, 0.4f);
}

// Equal inputs must give equal images, and a change of 100 K in the target must give a different
// one. A filter without an input image gives a null image.
TEST(CIFilterColorTemperature, SameInputsGiveTheSameImageAndNoInputNone)
{
    const ci::Image grey = imageOf(1, 1, {Rgba::opaqueGrey(0.4f)});
    EXPECT_EQ(temperatureOutput(grey, 5000, 1.1), temperatureOutput(grey, 5000, 1.1));
    EXPECT_FALSE(temperatureOutput(grey, 5000, 1.1) == temperatureOutput(grey, 5100, 1.1));
    EXPECT_TRUE(CIFilterColorTemperature().outputImage().isNull());
}

} // namespace
