// Per-pixel arithmetic of the "RadialBrush" kernel: one round brush dab. At distance d from the
// centre the dab is solid within the inner radius, falls off smoothly to nothing at the outer
// radius, and everything is scaled by the opacity. Its colour runs from the inner colour to the
// outer one across the fall-off; only the colours' red, green and blue are used, since the canvas
// leaves their alpha at 0 and gives the strength through the opacity alone.
#pragma once

#include "platform/ci/Rgba.h"

namespace RadialBrushKernel {

using ci::clamp01;
using ci::Rgba;

struct Dab {
    float centerX = 0;
    float centerY = 0;
    Rgba innerColor{1, 1, 1, 1}; // plain (not premultiplied) red, green, blue; alpha unused
    Rgba outerColor{1, 1, 1, 1};
    float innerRadius = 0;
    float outerRadius = 0;
    float opacity = 1;
};

// How much of the dab covers a point at this distance from the centre, 0..1 before opacity.
// A dab whose outer radius is not beyond its inner one has a hard edge at the outer radius.
float coverageAtDistance(const Dab& dab, float distance);

// The dab's premultiplied pixel at the point (x, y) (a pixel's centre is at i + 0.5, j + 0.5).
Rgba pixelAt(const Dab& dab, float x, float y);

} // namespace RadialBrushKernel
