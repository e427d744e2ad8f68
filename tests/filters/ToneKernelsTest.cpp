// Helper kernels of shadows, highlights and clarity: masks where they should be, blends that keep
// black, white, alpha and the order of tones, whatever the amount.
#include "canvas/filters/ToneKernels.h"

#include "RgbaTestSupport.h"

#include <functional>

namespace {

using Blend = std::function<Rgba(const Rgba&, const Rgba&, float)>;

// The masks are plain opaque greys, and the blends read their value as the mask strength (0 means
// no effect, 1 means full).
const Rgba fullMask = Rgba::opaqueGrey(1);
const Rgba noMask = Rgba::opaqueGrey(0);

// Plain grey tones from 0 to 1 through a blend stay in 0..1 and keep their order.
void expectMonotoneInRange(const Blend& blend, const Rgba& mask, float amount)
{
    // Starting below any valid output lets the first tone pass the order check.
    float previous = -1;
    for (int i = 0; i <= 100; ++i) {
        // This runs 101 tones in steps of 0.01, with the mask and amount held fixed.
        const float out = blend(Rgba::opaqueGrey(i / 100.0f), mask, amount).r;
        EXPECT_GE(out, previous) << "tone " << i / 100.0f << " amount " << amount;
        EXPECT_GE(out, 0.0f);
        EXPECT_LE(out, 1.0f);
        previous = out;
    }
}

TEST(ToneKernels, BlendsKeepBlackWhiteAlphaAndToneOrder)
{
    // The pairs are stored as std::function so that both kernel functions fit in one array and
    // share the same checks.
    const std::pair<const char*, Blend> blends[] = {
        {"shadows", ToneKernels::shadowsHelperBlend},
        {"highlights", ToneKernels::highlightsHelperBlend},
    };
    for (const auto& [name, blend] : blends) {
        SCOPED_TRACE(name);
        // Amounts of 5 and −5 lie far outside the ordinary range. Outputs must still stay within
        // 0..1 and keep their order there.
        for (const float amount : {0.0f, 0.3f, 0.75f, 5.0f, -5.0f})
            expectMonotoneInRange(blend, fullMask, amount);
        // Black and white are fixed points of both blends at full mask.
        EXPECT_EQ(blend(Rgba::opaqueGrey(0), fullMask, 0.75f), Rgba::opaqueGrey(0));
        EXPECT_EQ(blend(Rgba::opaqueGrey(1), fullMask, 0.75f), Rgba::opaqueGrey(1));
        // With no mask, the blend leaves the tone as it was.
        EXPECT_EQ(blend(Rgba::opaqueGrey(0.4f), noMask, 0.75f), Rgba::opaqueGrey(0.4f));
        EXPECT_EQ(blend(Rgba{0, 0, 0, 0}, fullMask, 0.75f), (Rgba{0, 0, 0, 0}));
        // A premultiplied pixel is blended by its plain colour and keeps its alpha.
        const Rgba plainOut = blend(Rgba::opaqueGrey(0.4f), fullMask, 0.3f);
        // Its plain colour is 0.2 / 0.5 = 0.4, the same tone as plainOut's input, so the expected
        // result is plainOut scaled by the alpha of 0.5.
        const Rgba halfOut = blend(Rgba{0.2f, 0.2f, 0.2f, 0.5f}, fullMask, 0.3f);
        EXPECT_TRUE(
            nearPixel(halfOut, {plainOut.r * 0.5f, plainOut.g * 0.5f, plainOut.b * 0.5f, 0.5f}));
    }
}

TEST(ToneKernels, ShadowsLiftDarkTonesAndHighlightsLowerLightOnes)
{
    const float dark = 0.2f, light = 0.8f;
    // Shadows must raise a dark tone and highlights must lower a light one.
    EXPECT_GT(ToneKernels::shadowsHelperBlend(Rgba::opaqueGrey(dark), fullMask, 0.5f).r, dark);
    EXPECT_LT(ToneKernels::highlightsHelperBlend(Rgba::opaqueGrey(light), fullMask, 0.3f).r, light);
    // A half-strength mask acts half as much.
    const float full = ToneKernels::shadowsHelperBlend(Rgba::opaqueGrey(dark), fullMask, 0.2f).r;
    const float half =
        ToneKernels::shadowsHelperBlend(Rgba::opaqueGrey(dark), Rgba::opaqueGrey(0.5f), 0.2f).r;
    // The blend's offset from the input scales linearly with the mask value.
    EXPECT_NEAR(half - dark, (full - dark) / 2, 1e-6f);
    // Near the picture's edge a blurred mask is partly transparent: read by its plain value.
    const float edge =
        ToneKernels::shadowsHelperBlend(Rgba::opaqueGrey(dark), {0.25f, 0.25f, 0.25f, 0.5f}, 0.2f)
            .r;
    EXPECT_FLOAT_EQ(edge, half);
}

TEST(ToneKernels, ShadowMaskIsDarknessAgainstTheMean)
{
    const Rgba mean = Rgba::opaqueGrey(0.4f);
    struct Case {
        const char* what;
        Rgba picture;
        float reach;
        float mask;
    };
    // Against a mean of 0.4 with no reach, the cases fit 1 − tone / mean, clamped at 0: tone 0.2
    // gives 0.5. Reach 1 doubles the threshold to 0.8, so tone 0.4 gives 0.5.
    const Case cases[] = {
        {"black", Rgba::opaqueGrey(0), 0, 1},
        {"half the mean", Rgba::opaqueGrey(0.2f), 0, 0.5f},
        {"at the mean", Rgba::opaqueGrey(0.4f), 0, 0},
        {"above the mean", Rgba::opaqueGrey(0.9f), 0, 0},
        {"reach takes in lighter tones", Rgba::opaqueGrey(0.4f), 1, 0.5f},
        {"premultiplied half alpha", {0.1f, 0.1f, 0.1f, 0.5f}, 0, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(nearPixel(ToneKernels::shadowsHelper(c.picture, mean, c.reach),
                              Rgba::opaqueGrey(c.mask)))
            << c.what;
    // A black picture has a black mean: the threshold does not fall to zero.
    const Rgba blackMean =
        ToneKernels::shadowsHelper(Rgba::opaqueGrey(0.01f), Rgba::opaqueGrey(0), 0);
    // A tone of 0.01 against a zero mean gives 0.5 rather than a division by zero or a full mask,
    // which shows the threshold has a floor above zero.
    EXPECT_TRUE(nearPixel(blackMean, Rgba::opaqueGrey(0.5f)));
    // shadowsHelperMask gives the same 0.5 that shadowsHelper gives for tone 0.2 at reach 0.
    EXPECT_TRUE(nearPixel(ToneKernels::shadowsHelperMask(Rgba::opaqueGrey(0.2f), mean),
                          Rgba::opaqueGrey(0.5f)));
}

TEST(ToneKernels, HighlightMaskRisesAboveTheThreshold)
{
    struct Case {
        float luminance, threshold, mask;
    };
    // The open cases fit (luminance − threshold) / (1 − threshold), clamped to 0..1: 0.85 over 0.7
    // gives 0.15 / 0.3 = 0.5, and 1.2 is capped at 1.
    const Case cases[] = {
        {0.5f, 0.7f, 0},
        {0.7f, 0.7f, 0},
        {0.85f, 0.7f, 0.5f},
        {1, 0.7f, 1},
        {1.2f, 0.7f, 1},
        // A threshold at white must not divide by zero.
        {0.99f, 1, 0},
        {1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(
            nearPixel(ToneKernels::highlightsHelper(Rgba::opaqueGrey(c.luminance), c.threshold),
                      Rgba::opaqueGrey(c.mask)))
            << c.luminance << " over " << c.threshold;
}

TEST(ToneKernels, ClarityMasksEdgesDampsHalosAndAddsDetailInTheMidtones)
{
    const Rgba flat = Rgba::opaqueGrey(0.5f);
    const Rgba edge = Rgba::opaqueGrey(0.9f);
    // The three cases fit 4 · |v − 0.5| capped at 1: 0.55 gives 0.2, and 0.9 reaches the cap.
    EXPECT_EQ(ToneKernels::clarityHelperMask(flat), Rgba::opaqueGrey(0));
    EXPECT_EQ(ToneKernels::clarityHelperMask(edge), Rgba::opaqueGrey(1));
    EXPECT_TRUE(
        nearPixel(ToneKernels::clarityHelperMask(Rgba::opaqueGrey(0.55f)), Rgba::opaqueGrey(0.2f)));

    // With no mask, clarityHelper passes the pixel through. With a full mask, it turns 0.9 into
    // 0.6.
    EXPECT_EQ(ToneKernels::clarityHelper(edge, noMask), edge);
    EXPECT_TRUE(nearPixel(ToneKernels::clarityHelper(edge, fullMask), Rgba::opaqueGrey(0.6f)));

    const Rgba mid = Rgba::opaqueGrey(0.5f);
    // When the blurred value equals the picture, the result is unchanged. A brighter blur lowers
    // the midtone and a darker one raises it, so detail is added against the blur.
    EXPECT_EQ(ToneKernels::clarityHelperBlend(mid, flat, 1), mid);
    EXPECT_GT(ToneKernels::clarityHelperBlend(mid, Rgba::opaqueGrey(0.6f), 1).r, 0.5f);
    EXPECT_LT(ToneKernels::clarityHelperBlend(mid, Rgba::opaqueGrey(0.4f), 1).r, 0.5f);
    // Black and white stay fixed even against an edge value.
    EXPECT_EQ(ToneKernels::clarityHelperBlend(Rgba::opaqueGrey(0), edge, 1), Rgba::opaqueGrey(0));
    EXPECT_EQ(ToneKernels::clarityHelperBlend(Rgba::opaqueGrey(1), edge, 1), Rgba::opaqueGrey(1));
    // Even against a black blur, every tone in 21 steps stays within 0..1.
    for (int i = 0; i <= 20; ++i) {
        const float out =
            ToneKernels::clarityHelperBlend(Rgba::opaqueGrey(i / 20.0f), Rgba::opaqueGrey(0), 1).r;
        EXPECT_GE(out, 0.0f);
        EXPECT_LE(out, 1.0f);
    }
}

} // namespace
