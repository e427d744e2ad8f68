// Pictures to the erase engine's buffer and back: one frame of 4 floats per pixel, red, green
// and blue on a 0-255 scale and the mask value last.
//
// Colours enter un-premultiplied, so a half-transparent patch brings its true colour. 8-bit
// samples enter as they are; 16-bit samples are multiplied by 0.003921569 (1/255 in single
// precision) and come back multiplied by 255, capped at 65025; float samples (0-1, brighter
// values kept) are multiplied by 255 and come back divided by 255, after values that are not
// numbers became 0 and huge ones were brought to a bound far above any photo's. The result is the
// photo itself but for its hole pixels, which take the engine's colours premultiplied by the
// alpha the hole takes from the kept pixels around it.
#pragma once

#include "engine/frontend/HoleMap.h"
#include "platform/image/Picture.h"

namespace EngineSamples {

// The engine's mask values.
constexpr float keep = 255.0f;
constexpr float kHole = 0.0f;

// A mask pixel is a hole when its red, green and blue bytes add up to this or more.
constexpr int kHoleThreshold = 385;

// Writes the picture's colours into one frame (width x height x 4 floats) with every pixel kept.
void readFrame(const Picture& picture, float* frame);

// Marks the frame's holes from the mask, over the part of the photo the mask covers; the rest of
// the frame stays as it is.
void readMask(const Picture& mask, int width, int height, float* frame);

// The alpha of a pixel, 0 to 1.
float alphaAt(const Picture& picture, int x, int y);

// A copy of the photo, at its depth and colour space, whose hole pixels hold the engine's result.
Picture writeResult(const Picture& photo, const float* result, const HoleMap& holes);

} // namespace EngineSamples
