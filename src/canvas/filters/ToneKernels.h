// Per-pixel arithmetic of the helper kernels of the shadows, highlights and clarity filters.
// Each of those filters makes a soft grey mask of where it acts, blurs it widely, and blends the
// picture by its amount through the blurred mask. Masks come out opaque grey; blends keep the
// picture's alpha. A blurred mask is read by its plain value, so the transparent outside of the
// picture does not weaken it near the edges. Tones are lifted or lowered with cubic curves that
// keep black and white where they are and never reverse the order of two tones (their slope stays
// >= 0 for gains up to maxCurveGain, which the blends hold to whatever amount they are given).
#pragma once

#include "platform/ci/Rgba.h"

namespace ToneKernels {

using ci::clamp01;
using ci::Rgba;

inline constexpr float kMaxCurveGain = 3.0f;
// A mean darker than this is taken as this, so a black picture still has a threshold.
inline constexpr float kMinimumMeanLuminance = 0.02f;

// "ShadowsHelper": how dark the picture is against its mean luminance, 1 at black falling to 0
// at (1 + reach) x the mean; a larger reach takes in lighter tones.
Rgba shadowsHelper(const Rgba& picture, const Rgba& mean, float reach);

// "ShadowsHelperMask": how dark the picture is against a reference picture, 1 at black falling to
// 0 at the reference's luminance.
Rgba shadowsHelperMask(const Rgba& picture, const Rgba& reference);

// "ShadowsHelperBlend": the picture's dark tones lifted by amount x mask (c + k c (1 - c)^2).
Rgba shadowsHelperBlend(const Rgba& picture, const Rgba& mask, float amount);

// "HighlightsHelper": how far the picture's luminance lies above the threshold, 0 at the threshold
// rising to 1 at white.
Rgba highlightsHelper(const Rgba& picture, float threshold);

// "HighlightsHelperBlend": the picture's light tones lowered by amount x mask (c - k c^2 (1 - c)).
Rgba highlightsHelperBlend(const Rgba& picture, const Rgba& mask, float amount);

// "ClarityHelperMask": where the detail layer holds strong edges, 0 for no detail rising to 1.
Rgba clarityHelperMask(const Rgba& detail);

// "ClarityHelper": the detail layer softened where the blurred edge mask is strong, so that the
// boost does not ring around hard edges.
Rgba clarityHelper(const Rgba& detail, const Rgba& edgeMask);

// "ClarityHelperBlend": the detail added back to the picture by the amount, mostly in the middle
// tones (weight 1 - (2c - 1)^2); tones inside 0..1 stay inside it.
Rgba clarityHelperBlend(const Rgba& picture, const Rgba& detail, float amount);

} // namespace ToneKernels
