// The radial brush dab (see the header).
#include "canvas/filters/RadialBrushKernel.h"

#include <cmath>

namespace RadialBrushKernel {
namespace {

// Where in the fall-off a distance lies: 0 at the inner radius, 1 at the outer one.
float falloffPosition(const Dab& dab, float distance)
{
    const float band = dab.outerRadius - dab.innerRadius;
    if (!(band > 0.0f))
        return distance < dab.outerRadius ? 0.0f : 1.0f;
    return clamp01((distance - dab.innerRadius) / band);
}

float mix(float from, float to, float t)
{
    return from + (to - from) * t;
}

} // namespace

float coverageAtDistance(const Dab& dab, float distance)
{
    if (!(dab.outerRadius > dab.innerRadius))
        return distance < dab.outerRadius ? 1.0f : 0.0f;
    if (distance <= dab.innerRadius)
        return 1.0f;
    const float t = falloffPosition(dab, distance);
    // Smoothstep down, so the edge has neither a step nor a kink where it meets the solid core.
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

Rgba pixelAt(const Dab& dab, float x, float y)
{
    const float distance = std::hypot(x - dab.centerX, y - dab.centerY);
    const float strength = coverageAtDistance(dab, distance) * clamp01(dab.opacity);
    const float t = falloffPosition(dab, distance);
    const Rgba plain{mix(dab.innerColor.r, dab.outerColor.r, t),
                     mix(dab.innerColor.g, dab.outerColor.g, t),
                     mix(dab.innerColor.b, dab.outerColor.b, t), strength};
    return plain.premultiplied();
}

} // namespace RadialBrushKernel
