// Mask kernels (see the header for what each computes).
#include "canvas/filters/MaskKernels.h"

#include <algorithm>
#include <cmath>

namespace MaskKernels {

float markStrength(const Rgba& pixel)
{
    // (0.2, 0.8, 0.4) marks at 0.8, and a component above white counts as 1.
    return clamp01(std::max({pixel.r, pixel.g, pixel.b}));
}

Rgba composeTwoMasks(const Rgba& first, const Rgba& second)
{
    return {std::max(first.r, second.r), std::max(first.g, second.g), std::max(first.b, second.b),
            std::max(first.a, second.a)};
}

Rgba mergeTwoMasks(const Rgba& first, const Rgba& second)
{
    // A screen of two halves gives 0.75. A full mark with anything stays 1, and 0 leaves the other
    // unchanged.
    const auto screen = [](float x, float y) { return x + y - x * y; };
    return {screen(first.r, second.r), screen(first.g, second.g), screen(first.b, second.b),
            screen(first.a, second.a)};
}

Rgba eraseFilter(const Rgba& eraser, const Rgba& mask)
{
    // An eraser of strength 0.75 leaves a quarter of the mask's colour, and an eraser above white
    // removes it all.
    const float keep = 1.0f - markStrength(eraser);
    return {mask.r * keep, mask.g * keep, mask.b * keep, mask.a};
}

Rgba smartSelection(const Rgba& segmentPixel, float fraction, float tolerance)
{
    const float value = segmentPixel.unpremultiplied().r;
    // The test includes both bounds: value 0.5 with fraction 0.45 and tolerance 0.05 is selected.
    // With tolerance 0 only an exact match is selected.
    const bool inSegment = std::fabs(value - fraction) <= tolerance;
    return Rgba::opaqueGrey(inSegment ? 1.0f : 0.0f);
}

} // namespace MaskKernels
