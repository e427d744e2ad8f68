// Helper kernels of the shadows, highlights and clarity filters (see the header).
#include "canvas/filters/ToneKernels.h"

#include "canvas/filters/ColourKernels.h"
#include "canvas/filters/MaskKernels.h"

#include <algorithm>
#include <cmath>

namespace ToneKernels {
namespace {

// Curve gain per unit of amount x mask for the shadows and highlights blends.
constexpr float kShadowLiftGain = 4.0f;
constexpr float kHighlightRecoveryGain = 4.0f;
// Detail contrast (away from mid grey) that counts as a full-strength edge.
constexpr float kEdgeDetailGain = 4.0f;
// Share of the detail taken out under a full-strength blurred edge.
constexpr float kHaloDamping = 0.75f;
// How strongly the clarity amount adds the detail back.
constexpr float kClarityGain = 1.5f;

// A blurred mask's value. Blurring near the picture's edge mixes in the transparent outside;
// taking the plain colour divides that back out, as if the blur had used the inside only.
float maskValue(const Rgba& mask)
{
    return MaskKernels::markStrength(mask.unpremultiplied());
}

float curveGain(float perUnit, float amount, const Rgba& mask)
{
    return std::clamp(perUnit * amount * maskValue(mask), 0.0f, kMaxCurveGain);
}

// Applies curve to each plain colour component inside 0..1 (values outside are left alone) and
// returns the result at the picture's alpha.
template <class Curve> Rgba mapTones(const Rgba& picture, Curve curve)
{
    const auto apply = [&curve](float c) { return c >= 0.0f && c <= 1.0f ? curve(c) : c; };
    const Rgba plain = picture.unpremultiplied();
    return Rgba{apply(plain.r), apply(plain.g), apply(plain.b), plain.a}.premultiplied();
}

// 1 at black, falling to 0 at the threshold luminance and above.
float darknessBelow(float luminance, float threshold)
{
    return clamp01(1.0f - luminance / std::max(threshold, kMinimumMeanLuminance));
}

} // namespace

Rgba shadowsHelper(const Rgba& picture, const Rgba& mean, float reach)
{
    const float threshold = mean.unpremultiplied().luminance() * (1.0f + std::max(reach, 0.0f));
    return Rgba::opaqueGrey(darknessBelow(picture.unpremultiplied().luminance(), threshold));
}

Rgba shadowsHelperMask(const Rgba& picture, const Rgba& reference)
{
    return Rgba::opaqueGrey(darknessBelow(picture.unpremultiplied().luminance(),
                                          reference.unpremultiplied().luminance()));
}

Rgba shadowsHelperBlend(const Rgba& picture, const Rgba& mask, float amount)
{
    const float k = curveGain(kShadowLiftGain, amount, mask);
    return mapTones(picture, [k](float c) { return c + k * c * (1.0f - c) * (1.0f - c); });
}

Rgba highlightsHelper(const Rgba& picture, float threshold)
{
    // A threshold at or above white leaves a band of almost nothing rather than dividing by it.
    const float band = std::max(1.0f - threshold, 1e-3f);
    const float luminance = picture.unpremultiplied().luminance();
    return Rgba::opaqueGrey(clamp01((luminance - threshold) / band));
}

Rgba highlightsHelperBlend(const Rgba& picture, const Rgba& mask, float amount)
{
    const float k = curveGain(kHighlightRecoveryGain, amount, mask);
    return mapTones(picture, [k](float c) { return c - k * c * c * (1.0f - c); });
}

Rgba clarityHelperMask(const Rgba& detail)
{
    const float contrast =
        std::fabs(detail.unpremultiplied().luminance() - ColourKernels::kDetailMidGrey);
    return Rgba::opaqueGrey(clamp01(contrast * kEdgeDetailGain));
}

Rgba clarityHelper(const Rgba& detail, const Rgba& edgeMask)
{
    const float keep = 1.0f - kHaloDamping * maskValue(edgeMask);
    const Rgba plain = detail.unpremultiplied();
    const auto damp = [keep](float d) {
        return ColourKernels::kDetailMidGrey + (d - ColourKernels::kDetailMidGrey) * keep;
    };
    return Rgba{damp(plain.r), damp(plain.g), damp(plain.b), plain.a}.premultiplied();
}

Rgba clarityHelperBlend(const Rgba& picture, const Rgba& detail, float amount)
{
    const float boost = kClarityGain * amount *
                        (detail.unpremultiplied().luminance() - ColourKernels::kDetailMidGrey);
    return mapTones(picture, [boost](float c) {
        const float centred = 2.0f * c - 1.0f;
        return clamp01(c + boost * (1.0f - centred * centred));
    });
}

} // namespace ToneKernels
