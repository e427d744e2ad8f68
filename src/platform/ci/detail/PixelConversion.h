// Conversions between stored components (8-bit, 16-bit, float; premultiplied RGBA) and the
// working space (premultiplied float RGBA), a row at a time. Integer outputs are clamped to
// 0..1 with colour no larger than alpha, so they always hold valid premultiplied pixels.
#pragma once

#include "platform/ci/PixelFormat.h"

#include <cstdint>

namespace ci::detail {

void rowToWorking(const std::uint8_t* components, int count, float* out);
void rowToWorking(const std::uint16_t* components, int count, float* out);
void rowToWorking(const float* components, int count, float* out);

// Writes count working pixels in format to out (bytesPerPixel(format) bytes each).
void rowFromWorking(const float* pixels, int count, PixelFormat format, void* out);

} // namespace ci::detail
