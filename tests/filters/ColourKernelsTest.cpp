// The colour kernels on small tables of premultiplied pixels, alpha edges included.
#include "canvas/filters/ColourKernels.h"

#include "RgbaTestSupport.h"

#include <cmath>

namespace {

// what labels failures. parameter is the new alpha for setAlpha and the amount for dodgeLighten;
// cropColorValues ignores it, so it is 0 there.
struct OnePixelCase {
    const char* what;
    Rgba in;
    float parameter;
    Rgba expected;
};

// The colour is unpremultiplied, then premultiplied at the new alpha: 0.1 at alpha 0.5 is 0.2,
// which stays 0.2 at alpha 1. A transparent pixel has no colour to recover, so it becomes opaque
// black. Alpha is clamped to [0, 1], so -1 gives all zeros.
TEST(ColourKernels, SetAlphaKeepsTheColourAtTheNewAlpha)
{
    const OnePixelCase cases[] = {
        {"opaque stays", {0.2f, 0.4f, 0.6f, 1}, 1, {0.2f, 0.4f, 0.6f, 1}},
        {"half alpha made opaque", {0.1f, 0.2f, 0.3f, 0.5f}, 1, {0.2f, 0.4f, 0.6f, 1}},
        {"transparent becomes black", {0, 0, 0, 0}, 1, {0, 0, 0, 1}},
        {"opaque made half", {0.2f, 0.4f, 0.6f, 1}, 0.5f, {0.1f, 0.2f, 0.3f, 0.5f}},
        {"alpha above 1 is clamped", {0.1f, 0.2f, 0.3f, 0.5f}, 2, {0.2f, 0.4f, 0.6f, 1}},
        {"alpha below 0 is clamped", {0.2f, 0.4f, 0.6f, 1}, -1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(nearPixel(ColourKernels::setAlpha(c.in, c.parameter), c.expected)) << c.what;
}

TEST(ColourKernels, CropColorValuesClampsThePlainColourIntoRange)
{
    const OnePixelCase cases[] = {
        {"in range stays", {0.2f, 0.4f, 0.6f, 1}, 0, {0.2f, 0.4f, 0.6f, 1}},
        {"over and under", {1.5f, -0.2f, 0.5f, 1}, 0, {1, 0, 0.5f, 1}},
        {"premultiplied above alpha", {0.6f, 0.2f, 0.1f, 0.5f}, 0, {0.5f, 0.2f, 0.1f, 0.5f}},
        {"alpha above 1", {1.1f, 0.5f, 0.2f, 1.2f}, 0, {1, 0.5f, 0.2f, 1}},
        {"transparent stays", {0, 0, 0, 0}, 0, {0, 0, 0, 0}},
        {"colour without alpha goes", {0.3f, 0.3f, 0.3f, 0}, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(nearPixel(ColourKernels::cropColorValues(c.in), c.expected)) << c.what;
}

TEST(ColourKernels, DodgeLightenDividesByOneMinusTheAmount)
{
    const OnePixelCase cases[] = {
        {"amount 0 is the identity", {0.3f, 0.5f, 0.7f, 1}, 0, {0.3f, 0.5f, 0.7f, 1}},
        {"amount 0.5 doubles, capped", {0.2f, 0.4f, 0.6f, 1}, 0.5f, {0.4f, 0.8f, 1, 1}},
        {"premultiplied half alpha", {0.1f, 0.2f, 0.3f, 0.5f}, 0.5f, {0.2f, 0.4f, 0.5f, 0.5f}},
        {"black stays black", {0, 0, 0, 1}, 0.3f, {0, 0, 0, 1}},
        {"transparent stays", {0, 0, 0, 0}, 0.3f, {0, 0, 0, 0}},
        {"above white is not pulled down", {1.5f, 0.2f, 0, 1}, 0.5f, {1.5f, 0.4f, 0, 1}},
        // Amounts of 1 and more would divide by zero or flip the sign.
        {"amount 1 is held below 1", {0.001f, 0.002f, 0, 1}, 1, {0.1f, 0.2f, 0, 1}},
        {"amount 2 is held below 1", {0.001f, 0.002f, 0, 1}, 2, {0.1f, 0.2f, 0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(nearPixel(ColourKernels::dodgeLighten(c.in, c.parameter), c.expected, 1e-4f))
            << c.what;
}

// Works on plain colours: picture − blur + 0.5, then premultiplied at the picture's alpha. For
// example, 0.8 − 0.5 + 0.5 is 0.8. A blur of 0.3 at alpha 0.5 is plain 0.6, which equals the
// picture, so the result is mid-grey. A transparent picture stays transparent.
TEST(ColourKernels, HighPassFilterIsThePictureMinusItsBlurAroundMidGrey)
{
    struct Case {
        const char* what;
        Rgba picture;
        Rgba blurred;
        Rgba expected;
    };
    const Case cases[] = {
        {"flat area", {0.3f, 0.3f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.5f, 0.5f, 0.5f, 1}},
        {"detail above and below",
         {0.8f, 0.2f, 0.5f, 1},
         {0.5f, 0.5f, 0.5f, 1},
         {0.8f, 0.2f, 0.5f, 1}},
        {"half alpha picture",
         {0.4f, 0.1f, 0.25f, 0.5f},
         {0.5f, 0.5f, 0.5f, 1},
         {0.4f, 0.1f, 0.25f, 0.5f}},
        {"blur at half alpha compares plain colours",
         {0.6f, 0.6f, 0.6f, 1},
         {0.3f, 0.3f, 0.3f, 0.5f},
         {0.5f, 0.5f, 0.5f, 1}},
        {"transparent picture", {0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(nearPixel(ColourKernels::highPassFilter(c.picture, c.blurred), c.expected))
            << c.what;
}

} // namespace
