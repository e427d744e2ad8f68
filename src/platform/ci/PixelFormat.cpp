// Sizes of the bitmap formats.
#include "platform/ci/PixelFormat.h"

namespace ci {

std::size_t bytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::RGBA8:
    case PixelFormat::BGRA8:
        return 4;
    case PixelFormat::RGBA16:
        return 8;
    case PixelFormat::RGBAf:
        return 16;
    case PixelFormat::Grey8:
        return 1;
    }
    // This line is reached only for a value outside the listed enumerators, and gives the RGBA8
    // size.
    return 4;
}

PixelFormat pixelFormatForDepth(int bitsPerComponent)
{
    // Only exactly 16 and 32 select the wider formats; 10 or 64, for example, give RGBA8.
    switch (bitsPerComponent) {
    case 16:
        return PixelFormat::RGBA16;
    case 32:
        return PixelFormat::RGBAf;
    default:
        return PixelFormat::RGBA8;
    }
}

} // namespace ci
