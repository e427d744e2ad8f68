// Every built-in filter: neutral settings give back the input image itself, and one known value
// per filter, as tables.
#include "RenderHelpers.h"

#include "platform/ci/Filter.h"
#include "platform/ci/detail/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using citest::Pixel;
using KeyValues = std::vector<ci::Filter::KeyValue>;

namespace {

// Every pixel of the 3 x 3 picture holds the same premultiplied value, so pixel (1, 1) is the
// centre, a full pixel from each edge; the cases below read there.
ci::Image solid(const Pixel& premultiplied)
{
    return ci::Image::fromPicture(citest::floatPicture(3, 3, std::vector<Pixel>(9, premultiplied)));
}

ci::Image output(const std::string& name, const KeyValues& inputs)
{
    // An unknown name is recorded as a failure but does not stop the test: a null image comes
    // back, so the caller's checks fail instead of dereferencing a null filter.
    auto filter = ci::Filter::filterWithName(name);
    EXPECT_NE(filter, nullptr) << name;
    if (!filter)
        return {};
    // Only the keys given are set, so a call with no "inputImage" leaves the filter without one;
    // UnknownNamesAndMissingImages relies on this.
    for (const auto& [key, value] : inputs)
        filter->setValue(key, value);
    return filter->outputImage();
}

} // namespace

// The check is equality with the input image, not a pixel comparison, so a neutral filter must
// hand back that image rather than a new one with the same pixels.
TEST(BuiltInFilters, NeutralSettingsReturnTheInputItself)
{
    const ci::Image input = ci::Image::fromPicture(citest::patternPicture(5, 4));
    // Each setting is the identity for its filter: the crop rectangle holds the whole 5 x 4
    // pattern, 0 EV scales by 2^0 = 1, and "CIColorMatrix" with no vectors set is expected to be
    // the identity through its defaults.
    const std::vector<std::pair<std::string, KeyValues>> neutral = {
        {"CIAffineTransform", {{"inputTransform", QTransform()}}},
        {"CICrop", {{"inputRectangle", ci::Vector{-10, -10, 100, 100}}}},
        {"CIPixellate", {{"inputCenter", ci::Vector::point(1, 1)}, {"inputScale", 1.0}}},
        {"CIExposureAdjust", {{"inputEV", 0.0}}},
        {"CIColorControls",
         {{"inputBrightness", 0.0}, {"inputSaturation", 1.0}, {"inputContrast", 1.0}}},
        {"CIHueAdjust", {{"inputAngle", 0.0}}},
        {"CIGaussianBlur", {{"inputRadius", 0.0}}},
        {"CINoiseReduction", {{"inputNoiseLevel", 0.0}, {"inputSharpness", 0.0}}},
        {"CISharpenLuminance", {{"inputSharpness", 0.0}}},
        {"CIColorMatrix", {}},
    };
    for (const auto& [name, settings] : neutral) {
        KeyValues inputs = settings;
        inputs.emplace_back("inputImage", input);
        EXPECT_EQ(output(name, inputs), input) << name;
    }
}

TEST(BuiltInFilters, KnownValues)
{
    const ci::Image pattern = ci::Image::fromPicture(citest::patternPicture(6, 6));
    // The centre of a blurred 3 x 3 square keeps the share of a deviation-0.7 kernel (taps out to
    // 3) that falls within one pixel, along both axes.
    const auto tap = [](int k) { return std::exp(-0.5 * k * k / (0.7 * 0.7)); };
    const double within = tap(0) + 2 * tap(1);
    // Of the taps out to 3, only offsets -1, 0 and 1 land inside the 3 x 3 square. tap(1) is about
    // 0.36 and tap(2) about 0.017, so the share is about 1.721 / 1.755 = 0.981. Squared for the
    // two axes, that gives about 0.962.
    const float centreOfBlurredSquare =
        float(std::pow(within / (within + 2 * (tap(2) + tap(3))), 2));
    // One pixel (x, y) of one filter's output, with the premultiplied value it should have.
    struct Case {
        std::string name;
        KeyValues inputs;
        int x, y;
        Pixel expected;
    };
    // Worked values: the translate by 1 moves pixel (0, 0) to (1, 0); the 1 x 1 crop leaves (1, 0)
    // transparent. The generator unpremultiplied {1, 0.5, 0, 0.5} gives {0.5, 0.25, 0, 0.5} even
    // at (-70, 900). Source-over adds green 0.5 x (1 - 0.5) = 0.25. Source-in scales the top by
    // the background alpha 0.5. A mask of 0.25 takes a quarter of red and three quarters of blue.
    // Invert works unpremultiplied: 0.25, 0.5, 0.75 become 0.75, 0.5, 0.25, then times 0.8.
    const std::vector<Case> cases = {
        {"CIAffineTransform",
         {{"inputImage", pattern}, {"inputTransform", QTransform::fromTranslate(1, 0)}},
         1,
         0,
         citest::pixelAt(pattern, 0, 0)},
        {"CICrop",
         {{"inputImage", pattern}, {"inputRectangle", ci::Vector{0, 0, 1, 1}}},
         1,
         0,
         {0, 0, 0, 0}},
        {"CIPixellate",
         {{"inputImage", pattern}, {"inputCenter", ci::Vector::point(0, 0)}, {"inputScale", 2.0}},
         0,
         0,
         citest::pixelAt(pattern, 1, 1)},
        {"CIConstantColorGenerator",
         {{"inputColor", ci::Color{1, 0.5f, 0, 0.5f}}},
         -70,
         900,
         {0.5f, 0.25f, 0, 0.5f}},
        {"CISourceOverCompositing",
         {{"inputImage", solid({0.25f, 0, 0, 0.5f})},
          {"inputBackgroundImage", solid({0, 0.5f, 0, 1})}},
         1,
         1,
         {0.25f, 0.25f, 0, 1}},
        {"CISourceInCompositing",
         {{"inputImage", solid({0.2f, 0.4f, 0.6f, 0.8f})},
          {"inputBackgroundImage", solid({0, 0, 0.5f, 0.5f})}},
         1,
         1,
         {0.1f, 0.2f, 0.3f, 0.4f}},
        {"CIBlendWithMask",
         {{"inputImage", solid({1, 0, 0, 1})},
          {"inputBackgroundImage", solid({0, 0, 1, 1})},
          {"inputMaskImage", solid({0.25f, 0.25f, 0.25f, 0.25f})}},
         1,
         1,
         {0.25f, 0, 0.75f, 1}},
        {"CIDarkenBlendMode",
         {{"inputImage", solid({0.2f, 0.8f, 0.5f, 1})},
          {"inputBackgroundImage", solid({0.6f, 0.4f, 0.5f, 1})}},
         1,
         1,
         {0.2f, 0.4f, 0.5f, 1}},
        {"CIColorInvert",
         {{"inputImage", solid({0.2f, 0.4f, 0.6f, 0.8f})}},
         1,
         1,
         {0.6f, 0.4f, 0.2f, 0.8f}},
        {"CIExposureAdjust",
         {{"inputImage", solid({0.1f, 0.2f, 0.3f, 1})}, {"inputEV", 1.0}},
         1,
         1,
         {0.2f, 0.4f, 0.6f, 1}},
        {"CIColorControls",
         {{"inputImage", solid({0.1f, 0.2f, 0.3f, 0.5f})}, {"inputBrightness", 0.1}},
         1,
         1,
         {0.15f, 0.25f, 0.35f, 0.5f}},
        {"CIHueAdjust",
         {{"inputImage", solid({1, 0, 0, 1})}, {"inputAngle", 2 * std::numbers::pi / 3}},
         1,
         1,
         {0, 1, 0, 1}},
        {"CIGaussianBlur",
         {{"inputImage", solid({0.5f, 0.5f, 0.5f, 1})}, {"inputRadius", 0.7}},
         1,
         1,
         {0.5f * centreOfBlurredSquare, 0.5f * centreOfBlurredSquare, 0.5f * centreOfBlurredSquare,
          centreOfBlurredSquare}},
        {"CINoiseReduction",
         {{"inputImage", ci::Image::constantColor({0.3f, 0.3f, 0.3f, 1})},
          {"inputNoiseLevel", 0.1},
          {"inputSharpness", 0.5}},
         4,
         4,
         {0.3f, 0.3f, 0.3f, 1}},
        {"CISharpenLuminance",
         {{"inputImage", ci::Image::constantColor({0.3f, 0.6f, 0.3f, 1})}, {"inputSharpness", 2.0}},
         4,
         4,
         {0.3f, 0.6f, 0.3f, 1}},
        {"CIColorMatrix",
         {{"inputImage", solid({0.1f, 0.2f, 0.3f, 1})},
          {"inputRVector", ci::Vector{0, 0, 1, 0}},
          {"inputBVector", ci::Vector{1, 0, 0, 0}}},
         1,
         1,
         {0.3f, 0.2f, 0.1f, 1}},
        {"CIAreaAverage",
         {{"inputImage",
           ci::Image::fromPicture(citest::floatPicture(2, 1, {{1, 0, 0, 1}, {0, 0, 1, 1}}))},
          {"inputExtent", ci::Vector{0, 0, 2, 1}}},
         0,
         0,
         {0.5f, 0, 0.5f, 1}},
    };
    // Brightness 0.1 is likewise added unpremultiplied: 0.2, 0.4, 0.6 become 0.3, 0.5, 0.7, which
    // times alpha 0.5 gives 0.15, 0.25, 0.35. The noise and sharpen cases read the middle of a
    // constant image, which they must leave unchanged.
    for (const Case& c : cases) {
        const Pixel p = citest::pixelAt(output(c.name, c.inputs), c.x, c.y);
        // A tolerance of 2e-4 per component, loose enough for float error in each filter's
        // arithmetic.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(p[std::size_t(k)], c.expected[std::size_t(k)], 2e-4)
                << c.name << " component " << k;
    }
}

// By the shrink rule for "CIGaussianBlur", radius 2 is below 6 and blurs unshrunk, while 10 and 30
// are shrunk; the same mass and spread are checked on both paths.
TEST(BuiltInFilters, BlurKeepsTheMassOfAPointOnBothPaths)
{
    // A single opaque white pixel at (1, 1).
    const ci::Image point = solid({1, 1, 1, 1}).croppedTo({1, 1, 1, 1});
    for (double radius : {2.0, 10.0, 30.0}) {
        const ci::Image blurred =
            output("CIGaussianBlur", {{"inputImage", point}, {"inputRadius", radius}});
        // Three deviations plus a margin of 8, for example 38 for radius 10. The bounds run from 1
        // - reach to 2 + reach, the same margin either side of pixel 1.
        const int reach = int(3 * radius) + 8;
        double mass = 0;
        for (const Pixel& p :
             citest::renderFloats(blurred, {1 - reach, 1 - reach, 2 + reach, 2 + reach}))
            mass += p[3];
        // Blurring moves alpha but must neither gain nor lose it, so the alpha over the whole
        // reach sums to the point's 1.
        EXPECT_NEAR(mass, 1.0, 0.01) << "radius " << radius;
        // The spread is that of the radius asked for: the share of the mass in the columns
        // within r of the point is that of a normal law within (r + 0.5) / radius deviations.
        const int r = int(radius);
        double inside = 0;
        // Only the 2r + 1 columns centred on the point, at full height, so this is the one-axis
        // share.
        for (const Pixel& p : citest::renderFloats(blurred, {1 - r, 1 - reach, 2 + r, 2 + reach}))
            inside += p[3];
        // For radius 2, r is 2: erf(2.5 / (2 x 1.414)) = erf(0.884), about 0.789, the normal law's
        // mass within 1.25 deviations.
        EXPECT_NEAR(inside, std::erf((r + 0.5) / (radius * std::sqrt(2.0))), 0.02)
            << "radius " << radius;
    }
}

TEST(BuiltInFilters, UnknownNamesAndMissingImages)
{
    EXPECT_EQ(ci::Filter::filterWithName("CINoSuchFilter"), nullptr);
    EXPECT_EQ(ci::Filter::filterWithName(""), nullptr);
    // Each of these needs an input image, so with none set the output is a null image rather than
    // a failure.
    for (const std::string name : {"CIGaussianBlur", "CIColorInvert", "CISourceOverCompositing",
                                   "CIBlendWithMask", "CIAreaAverage", "CICrop"})
        EXPECT_TRUE(output(name, {}).isNull()) << name;
    // Values given at creation are readable back as the variant's double. A key never set reads
    // back as std::monostate.
    auto blur = ci::Filter::filterWithName("CIGaussianBlur", {{"inputRadius", 3.0}});
    EXPECT_EQ(std::get<double>(blur->valueForKey("inputRadius")), 3.0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(blur->valueForKey("inputImage")));
    EXPECT_EQ(blur->name(), "CIGaussianBlur");
}

TEST(BuiltInFilters, ColourChainsFoldIntoOnePassWithTheSameResult)
{
    const ci::Image input = solid({0.1f, 0.2f, 0.3f, 0.5f});
    const ci::Image exposed = output("CIExposureAdjust", {{"inputImage", input}, {"inputEV", 1.0}});
    const ci::Image controlled =
        output("CIColorControls",
               {{"inputImage", exposed}, {"inputContrast", 2.0}, {"inputBrightness", 0.1}});
    const ci::Image inverted = output("CIColorInvert", {{"inputImage", controlled}});
    // One node over the picture itself.
    ASSERT_EQ(inverted.node()->inputs().size(), 1u);
    EXPECT_EQ(inverted.node()->inputs().front(), input.node());
    // Unpremultiplied step by step: 0.2 -> 0.4 -> (0.4 + 0.1 - 0.5) 2 + 0.5 = 0.5 -> 0.5; then
    // 0.4 -> 0.8 -> 1.3 -> -0.3; 0.6 -> 1.2 -> 2.1 -> -1.1; all times alpha 0.5.
    const Pixel p = citest::pixelAt(inverted, 1, 1);
    // Times alpha 0.5, the step values give 0.25, -0.15 and -0.55. The negative results show that
    // no step clamps to [0, 1], so the folded pass must not clamp either.
    EXPECT_NEAR(p[0], 0.25f, 1e-6);
    EXPECT_NEAR(p[1], -0.15f, 1e-6);
    EXPECT_NEAR(p[2], -0.55f, 1e-6);
    // Alpha is compared exactly, since every step leaves it untouched.
    EXPECT_EQ(p[3], 0.5f);
}
