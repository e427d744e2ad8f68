// Bitmap formats a context renders into. Colour formats hold premultiplied RGBA; Grey8 holds the
// luminance of the premultiplied colour (Rec. 709 weights), for masks.
#pragma once

#include <cstddef>

namespace ci {

enum class PixelFormat {
    RGBA8,  // 4 x 8-bit unsigned, in memory order R, G, B, A
    BGRA8,  // 4 x 8-bit unsigned, in memory order B, G, R, A (QImage ARGB32 premultiplied)
    RGBA16, // 4 x 16-bit unsigned, native byte order
    RGBAf,  // 4 x 32-bit float, not clamped
    Grey8,  // 1 x 8-bit unsigned
};

std::size_t bytesPerPixel(PixelFormat format);

// The format of a picture of that many bits per component (8, 16 or 32); RGBA8 for others.
PixelFormat pixelFormatForDepth(int bitsPerComponent);

} // namespace ci
