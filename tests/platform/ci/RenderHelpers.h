// Small helpers of the ci tests: pictures built from pixel lists and renders read back as floats.
#pragma once

#include "platform/ci/Context.h"
#include "platform/ci/Image.h"
#include "platform/image/Picture.h"

#include <array>
#include <vector>

namespace citest {

using Pixel = std::array<float, 4>;

// A float picture of width x height from premultiplied pixels listed top row first.
Picture floatPicture(int width, int height, const std::vector<Pixel>& topRowFirst);
// An 8-bit picture whose pixel (x, row) is a pattern of x, row and the seed.
Picture patternPicture(int width, int height, int seed = 0);

// The float pixels of bounds, listed top row first.
std::vector<Pixel> renderFloats(const ci::Image& image, const ci::PixelRect& bounds,
                                int tileSize = 256);
// One pixel (x, y), y-up.
Pixel pixelAt(const ci::Image& image, int x, int y);

} // namespace citest
