// Immutable shared RGBA pixels; see Picture.h. Pixels are never written after construction, so
// QImages and other pictures may share the same buffer without copying.
#include "platform/image/Picture.h"

#include "platform/image/PictureBuffers.h"

#include <OpenImageIO/imageio.h>

#include <cstring>
#include <stdexcept>

namespace {

std::size_t tightRowBytes(int width, int bitsPerComponent)
{
    return std::size_t(width) * Picture::componentsPerPixel * std::size_t(bitsPerComponent / 8);
}

QImage::Format qImageFormat(int bitsPerComponent)
{
    switch (bitsPerComponent) {
    case 8:
        return QImage::Format_RGBA8888_Premultiplied;
    case 16:
        return QImage::Format_RGBA64_Premultiplied;
    default:
        return QImage::Format_RGBA32FPx4_Premultiplied;
    }
}

// The depth that keeps a QImage's precision: float formats become float, formats with more
// than 8 bits per channel become 16 bits, everything else 8 bits.
int depthOfQImageFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return 32;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
        return 16;
    default:
        return 8;
    }
}

// Throws for a picture layout that cannot hold pixels.
void checkLayout(int width, int height, int bitsPerComponent)
{
    if (!Picture::isSupportedDepth(bitsPerComponent))
        throw std::invalid_argument("Picture: unsupported bits per component");
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Picture: width and height must be positive");
}

// The row stride to use: the given one, or tight for 0. Throws when it is too small.
std::size_t checkedRowBytes(int width, int bitsPerComponent, std::size_t bytesPerRow)
{
    const std::size_t tight = tightRowBytes(width, bitsPerComponent);
    if (bytesPerRow == 0)
        return tight;
    if (bytesPerRow < tight)
        throw std::invalid_argument("Picture: bytes per row too small for the width");
    return bytesPerRow;
}

// Releases the picture's share of its buffer when a QImage made by toQImage() goes away.
void releaseSharedPixels(void* sharedPixels)
{
    delete static_cast<std::shared_ptr<const std::uint8_t>*>(sharedPixels);
}

} // namespace

bool Picture::isSupportedDepth(int bitsPerComponent)
{
    return bitsPerComponent == 8 || bitsPerComponent == 16 || bitsPerComponent == 32;
}

Picture::Picture(int width, int height, int bitsPerComponent,
                 std::shared_ptr<const std::uint8_t> pixels, std::size_t bytesPerRow,
                 ColorSpace colorSpace)
    : m_pixels(std::move(pixels)), m_width(width), m_height(height),
      m_bitsPerComponent(bitsPerComponent), m_colorSpace(std::move(colorSpace))
{
    checkLayout(width, height, bitsPerComponent);
    if (!m_pixels)
        throw std::invalid_argument("Picture: no pixel buffer");
    m_bytesPerRow = checkedRowBytes(width, bitsPerComponent, bytesPerRow);
}

Picture Picture::fromPixels(int width, int height, int bitsPerComponent,
                            std::vector<std::uint8_t> pixels, std::size_t bytesPerRow,
                            ColorSpace colorSpace)
{
    checkLayout(width, height, bitsPerComponent);
    const std::size_t stride = checkedRowBytes(width, bitsPerComponent, bytesPerRow);
    const std::size_t tight = tightRowBytes(width, bitsPerComponent);
    if (pixels.size() < stride * std::size_t(height - 1) + tight)
        throw std::invalid_argument("Picture: pixel buffer smaller than the picture");
    auto owner = std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels));
    std::shared_ptr<const std::uint8_t> data(owner, owner->data());
    return Picture(width, height, bitsPerComponent, std::move(data), bytesPerRow,
                   std::move(colorSpace));
}

Picture Picture::copyOf(int width, int height, int bitsPerComponent, const void* pixels,
                        std::size_t bytesPerRow, ColorSpace colorSpace)
{
    checkLayout(width, height, bitsPerComponent);
    if (!pixels)
        throw std::invalid_argument("Picture: no pixel buffer");
    const std::size_t stride = checkedRowBytes(width, bitsPerComponent, bytesPerRow);
    const std::size_t tight = tightRowBytes(width, bitsPerComponent);
    std::vector<std::uint8_t> copy(tight * std::size_t(height));
    const auto* source = static_cast<const std::uint8_t*>(pixels);
    for (int y = 0; y < height; ++y)
        std::memcpy(copy.data() + tight * std::size_t(y), source + stride * std::size_t(y), tight);
    return fromPixels(width, height, bitsPerComponent, std::move(copy), tight,
                      std::move(colorSpace));
}

Picture Picture::fromQImage(const QImage& image, int bitsPerComponent)
{
    if (image.isNull())
        return {};
    const int depth = bitsPerComponent ? bitsPerComponent : depthOfQImageFormat(image.format());
    checkLayout(image.width(), image.height(), depth);
    // convertToFormat shares the data when the format already matches.
    auto owner = std::make_shared<const QImage>(image.convertToFormat(qImageFormat(depth)));
    std::shared_ptr<const std::uint8_t> data(owner, owner->constBits());
    return Picture(owner->width(), owner->height(), depth, std::move(data),
                   std::size_t(owner->bytesPerLine()),
                   ColorSpace::fromQColorSpace(image.colorSpace()));
}

bool Picture::isTightlyPacked() const
{
    return m_bytesPerRow == tightRowBytes(m_width, m_bitsPerComponent);
}

Picture Picture::withColorSpace(ColorSpace colorSpace) const
{
    Picture tagged = *this;
    tagged.m_colorSpace = std::move(colorSpace);
    return tagged;
}

Picture Picture::convertedToDepth(int bitsPerComponent) const
{
    if (isNull() || bitsPerComponent == m_bitsPerComponent)
        return *this;
    checkLayout(m_width, m_height, bitsPerComponent);
    const std::size_t rowBytes = tightRowBytes(m_width, bitsPerComponent);
    std::vector<std::uint8_t> converted(rowBytes * std::size_t(m_height));
    const OIIO::TypeDesc from = PictureBuffers::componentType(m_bitsPerComponent);
    const OIIO::TypeDesc to = PictureBuffers::componentType(bitsPerComponent);
    const bool ok = OIIO::convert_image(componentsPerPixel, m_width, m_height, 1, bits(), from,
                                        OIIO::AutoStride, OIIO::stride_t(m_bytesPerRow),
                                        OIIO::AutoStride, converted.data(), to, OIIO::AutoStride,
                                        OIIO::stride_t(rowBytes), OIIO::AutoStride);
    if (!ok)
        throw std::runtime_error("Picture: depth conversion failed");
    return fromPixels(m_width, m_height, bitsPerComponent, std::move(converted), rowBytes,
                      m_colorSpace);
}

QImage Picture::toQImage() const
{
    if (isNull())
        return {};
    QImage image;
    if (m_bytesPerRow % 4 == 0) {
        // QImage needs 32-bit aligned rows to use a buffer in place.
        auto* share = new std::shared_ptr<const std::uint8_t>(m_pixels);
        image = QImage(bits(), m_width, m_height, qsizetype(m_bytesPerRow),
                       qImageFormat(m_bitsPerComponent), releaseSharedPixels, share);
    } else {
        image = QImage(m_width, m_height, qImageFormat(m_bitsPerComponent));
        const std::size_t rowBytes = tightRowBytes(m_width, m_bitsPerComponent);
        for (int y = 0; y < m_height; ++y)
            std::memcpy(image.scanLine(y), scanLine(y), rowBytes);
    }
    const QColorSpace colorSpace = m_colorSpace.toQColorSpace();
    if (colorSpace.isValid())
        image.setColorSpace(colorSpace);
    return image;
}

bool operator==(const Picture& a, const Picture& b)
{
    return a.m_pixels == b.m_pixels && a.m_width == b.m_width && a.m_height == b.m_height &&
           a.m_bitsPerComponent == b.m_bitsPerComponent && a.m_bytesPerRow == b.m_bytesPerRow &&
           a.m_colorSpace == b.m_colorSpace;
}
