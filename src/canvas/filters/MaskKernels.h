// Per-pixel arithmetic of the mask kernels: "ComposeTwoMasks", "MergeTwoMasks", "EraseFilter" and
// "SmartSelection". A mask is white marks on opaque black; a brush dab is white marks on
// transparent. The strength of a mark is its colour over black, which in premultiplied form is
// the colour as stored, so a transparent pixel is no mark at all.
#pragma once

#include "platform/ci/Rgba.h"

namespace MaskKernels {

using ci::clamp01;
using ci::Rgba;

// How strongly a pixel marks: its brightest component over black, 0..1.
float markStrength(const Rgba& pixel);

// "ComposeTwoMasks": the union of the marks, component by component the stronger of the two.
// Composing a mask with itself, or a dab with a mask that already holds it, changes nothing.
Rgba composeTwoMasks(const Rgba& first, const Rgba& second);

// "MergeTwoMasks": the two masks added and saturating at white (a screen): overlapping marks
// grow stronger, unlike the union.
Rgba mergeTwoMasks(const Rgba& first, const Rgba& second);

// "EraseFilter": the mask (second) with the marks of the eraser (first) taken out in proportion
// to their strength; the mask's alpha is kept.
Rgba eraseFilter(const Rgba& eraser, const Rgba& mask);

// "SmartSelection": white where the pixel's segment value (its plain red) lies within tolerance
// of the wanted fraction, black elsewhere; opaque either way.
Rgba smartSelection(const Rgba& segmentPixel, float fraction, float tolerance);

} // namespace MaskKernels
