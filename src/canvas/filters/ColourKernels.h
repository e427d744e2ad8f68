// Per-pixel arithmetic of the colour kernels of the adjustment chain: "SetAlpha",
// "CropColorValues", "DodgeLighten" and "HighPassFilter". Pixels are premultiplied RGBA floats,
// in and out; each function is pure so that it can be checked on a table of pixels.
#pragma once

#include "platform/ci/Rgba.h"

namespace ColourKernels {

using ci::clamp01;
using ci::Rgba;

// "SetAlpha": the same colour at the given alpha (clamped to 0..1). A transparent pixel has no
// colour to keep and becomes black at that alpha.
Rgba setAlpha(const Rgba& pixel, float alpha);

// "CropColorValues": alpha clamped to 0..1 and each colour component to 0..alpha, so the plain
// colour lies in the displayable 0..1 range.
Rgba cropColorValues(const Rgba& pixel);

// "DodgeLighten": a colour dodge with a flat grey of the amount: c / (1 - amount), capped at 1
// (or at c when c is already above 1).
// Black stays black and light tones reach white first. Amounts near 1 would divide by almost
// nothing, so the amount is held below maxDodgeAmount.
inline constexpr float kMaxDodgeAmount = 0.99f;
Rgba dodgeLighten(const Rgba& pixel, float amount);

// "HighPassFilter": the detail layer, picture minus its blurred copy around a mid grey of 0.5,
// at the picture's alpha. A flat area gives 0.5 everywhere.
inline constexpr float kDetailMidGrey = 0.5f;
Rgba highPassFilter(const Rgba& picture, const Rgba& blurred);

} // namespace ColourKernels
