// Pixel plumbing between Picture and OpenImageIO's ImageBuf; see PictureBuffers.h.
#include "platform/image/PictureBuffers.h"

#include <OpenImageIO/imagebufalgo.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace PictureBuffers {

OIIO::TypeDesc componentType(int bitsPerComponent)
{
    switch (bitsPerComponent) {
    case 8:
        return OIIO::TypeDesc::UINT8;
    case 16:
        return OIIO::TypeDesc::UINT16;
    default:
        return OIIO::TypeDesc::FLOAT;
    }
}

int depthForSampleType(OIIO::TypeDesc sampleType)
{
    if (sampleType.is_floating_point())
        return 32;
    if (sampleType.basetype == OIIO::TypeDesc::UINT8 || sampleType.basetype == OIIO::TypeDesc::INT8)
        return 8;
    return 16;
}

OIIO::ImageBuf toRgba(const OIIO::ImageBuf& source)
{
    const OIIO::ImageSpec& spec = source.spec();
    const int alpha = spec.alpha_channel >= 0 ? spec.alpha_channel : -1; // -1: filled opaque
    const std::array<int, 4> order =
        spec.nchannels < 3 ? std::array{0, 0, 0, alpha} : std::array{0, 1, 2, alpha};
    const std::array<float, 4> fill{0.0f, 0.0f, 0.0f, 1.0f};
    const std::array<std::string, 4> names{"R", "G", "B", "A"};
    OIIO::ImageBuf rgba = OIIO::ImageBufAlgo::channels(source, 4, order, fill, names);
    if (rgba.has_error())
        throw std::runtime_error(rgba.geterror());
    rgba.specmod().alpha_channel = 3;
    return rgba;
}

OIIO::ImageBuf upright(const OIIO::ImageBuf& source, int orientation)
{
    if (orientation <= 1 || orientation > 8)
        return source;
    OIIO::ImageBuf oriented(source);
    oriented.specmod().attribute("Orientation", orientation);
    OIIO::ImageBuf result = OIIO::ImageBufAlgo::reorient(oriented);
    if (result.has_error())
        throw std::runtime_error(result.geterror());
    return result;
}

OIIO::ImageBuf fittedInto(const OIIO::ImageBuf& source, int maxPixelSize)
{
    const int width = source.spec().width;
    const int height = source.spec().height;
    const int longer = std::max(width, height);
    if (maxPixelSize <= 0 || longer <= maxPixelSize)
        return source;
    const double scale = double(maxPixelSize) / longer;
    const int newWidth = std::max(1, int(width * scale + 0.5));
    const int newHeight = std::max(1, int(height * scale + 0.5));
    const OIIO::ROI roi(0, newWidth, 0, newHeight, 0, 1, 0, source.nchannels());
    OIIO::ImageBuf result = OIIO::ImageBufAlgo::resize(source, "", 0.0f, roi);
    if (result.has_error())
        throw std::runtime_error(result.geterror());
    return result;
}

Picture toPicture(const OIIO::ImageBuf& rgba, int bitsPerComponent, ColorSpace colorSpace)
{
    const OIIO::ROI roi = rgba.roi();
    const std::size_t rowBytes = std::size_t(roi.width()) * 4 * std::size_t(bitsPerComponent / 8);
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(roi.height()));
    if (!rgba.get_pixels(roi, componentType(bitsPerComponent), pixels.data()))
        throw std::runtime_error(rgba.geterror());
    return Picture::fromPixels(roi.width(), roi.height(), bitsPerComponent, std::move(pixels),
                               rowBytes, std::move(colorSpace));
}

OIIO::ImageBuf wrap(const Picture& picture)
{
    OIIO::ImageSpec spec(picture.width(), picture.height(), 4,
                         componentType(picture.bitsPerComponent()));
    spec.alpha_channel = 3;
    // ImageBuf only reads through this pointer: the buffer is never written by the callers.
    auto* pixels = const_cast<std::uint8_t*>(picture.bits());
    return OIIO::ImageBuf(spec, pixels, OIIO::AutoStride, OIIO::stride_t(picture.bytesPerRow()));
}

} // namespace PictureBuffers
