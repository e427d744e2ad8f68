// Pictures to the erase engine's buffer and back: one frame of 4 floats per pixel, red, green
// and blue on a 0-255 scale and the mask value last.
//
// 8-bit samples enter as they are; 16-bit samples are multiplied by 0.003921569 (1/255 in single
// precision) and come back multiplied by 255, capped at 65025; float samples (0-1) are multiplied
// by 255 and come back divided by 255. Results are fully opaque.
#pragma once

#include "platform/image/Picture.h"

namespace EngineSamples {

// The engine's mask values.
constexpr float keep = 255.0f;
constexpr float hole = 0.0f;

// A mask pixel is a hole when its red, green and blue bytes add up to this or more.
constexpr int holeThreshold = 385;

// Writes the picture's colours into one frame (width x height x 4 floats) with every pixel kept.
void readFrame(const Picture& picture, float* frame);

// Marks the frame's holes from the mask, over the part of the photo the mask covers; the rest of
// the frame stays as it is.
void readMask(const Picture& mask, int width, int height, float* frame);

// A copy of the photo holding the engine's result, at the photo's depth and colour space.
Picture writeResult(const Picture& photo, const float* result);

} // namespace EngineSamples
