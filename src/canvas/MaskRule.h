#pragma once
// The one rule that decides whether a mask pixel is a hole for the erase engine: its red, green
// and blue bytes sum to 385 or more. The canvas's erase path tests masks with this same rule, so
// a faint mark that the engine would keep is never taken for something to erase.
#include <QImage>

namespace MaskRule {

// Smallest sum of the red, green and blue bytes that makes a mask pixel a hole.
inline constexpr int kHoleThreshold = 385;

// True when a pixel with these 8-bit components is a hole at the engine.
constexpr bool isHole(int red, int green, int blue)
{
    return red + green + blue >= kHoleThreshold;
}

// True when at least one pixel of the mask is a hole (any format; read as 8-bit RGBA, premultiplied
// unless the image is plain RGBA8888).
bool hasHole(const QImage& mask);

// True when every pixel's red, green and blue are 0 (any mark at all counts).
bool isBlack(const QImage& mask);

} // namespace MaskRule
