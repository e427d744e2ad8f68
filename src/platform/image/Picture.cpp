// Immutable shared RGBA pixels; see Picture.h. Pixels are never written after construction, so
// QImages and other pictures may share the same buffer without copying.
#include "platform/image/Picture.h"

#include "platform/image/PictureBuffers.h"

#include <OpenImageIO/imageio.h>

#include <cstring>
#include <stdexcept>

namespace {

// The bytes in an unpadded row are four components times 1, 2 or 4 bytes. A 100-pixel row is 400
// bytes at 8 bits, 800 at 16 and 1600 at 32.
std::size_t tightRowBytes(int width, int bitsPerComponent)
{
    return std::size_t(width) * Picture::kComponentsPerPixel * std::size_t(bitsPerComponent / 8);
}

// Any depth other than 8 or 16 maps to the float format. The depths passed in here have already
// gone through checkLayout, or are held by an existing picture.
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
    // Every factory calls this before sizing or adopting a buffer, so a bad layout throws before
    // any pixel memory is allocated.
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
    // Deletes the heap copy of the shared_ptr made in toQImage, which drops one reference. The
    // pixels are freed only when the last Picture or QImage sharing them is gone.
    delete static_cast<std::shared_ptr<const std::uint8_t>*>(sharedPixels);
}

} // namespace

bool Picture::isSupportedDepth(int bitsPerComponent)
{
    return bitsPerComponent == 8 || bitsPerComponent == 16 || bitsPerComponent == 32;
}

// Every factory ends here. The buffer's length cannot be checked at this point, so fromPixels
// checks it before adopting a vector. A stride of 0 is stored as the tight stride.
Picture::Picture(int width, int height, int bitsPerComponent,
                 std::shared_ptr<const std::uint8_t> pixels, std::size_t bytesPerRow,
                 ColorSpace colorSpace)
    : pixels_(std::move(pixels)), width_(width), height_(height),
      bitsPerComponent_(bitsPerComponent), colorSpace_(std::move(colorSpace))
{
    checkLayout(width, height, bitsPerComponent);
    if (!pixels_)
        throw std::invalid_argument("Picture: no pixel buffer");
    bytesPerRow_ = checkedRowBytes(width, bitsPerComponent, bytesPerRow);
}

Picture Picture::fromPixels(int width, int height, int bitsPerComponent,
                            std::vector<std::uint8_t> pixels, std::size_t bytesPerRow,
                            ColorSpace colorSpace)
{
    checkLayout(width, height, bitsPerComponent);
    const std::size_t stride = checkedRowBytes(width, bitsPerComponent, bytesPerRow);
    const std::size_t tight = tightRowBytes(width, bitsPerComponent);
    // Every row but the last needs a full stride; the last row needs only its pixels. For example,
    // 10 rows at stride 64 with a tight row of 60 bytes need 64 * 9 + 60 = 636 bytes.
    if (pixels.size() < stride * std::size_t(height - 1) + tight)
        throw std::invalid_argument("Picture: pixel buffer smaller than the picture");
    // The vector moves into a shared owner, and the aliasing constructor points at its data. The
    // pointer keeps the vector alive, and no pixel bytes are copied.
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
    // The copy is always tight: only each row's pixel bytes are taken from the source stride, and
    // any padding is dropped.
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
    // A depth of 0 means the depth is chosen from the format. For example, a Grayscale16 image
    // becomes a 16-bit picture and an ARGB32 image an 8-bit one.
    const int depth = bitsPerComponent ? bitsPerComponent : depthOfQImageFormat(image.format());
    checkLayout(image.width(), image.height(), depth);
    // convertToFormat shares the data when the format already matches.
    auto owner = std::make_shared<const QImage>(image.convertToFormat(qImageFormat(depth)));
    // This aliases into the converted QImage, which stays alive with the picture. The stride is
    // the QImage's bytesPerLine, so the result may be padded, and the colour-space tag comes from
    // the original image.
    std::shared_ptr<const std::uint8_t> data(owner, owner->constBits());
    return Picture(owner->width(), owner->height(), depth, std::move(data),
                   std::size_t(owner->bytesPerLine()),
                   ColorSpace::fromQColorSpace(image.colorSpace()));
}

bool Picture::isTightlyPacked() const
{
    // True for pictures built with stride 0 or exactly the tight stride; false for padded rows,
    // such as those a QImage may bring.
    return bytesPerRow_ == tightRowBytes(width_, bitsPerComponent_);
}

Picture Picture::withColorSpace(ColorSpace colorSpace) const
{
    // The copy shares the pixel buffer, so it is equal to the original only when the new tag
    // equals the old one.
    Picture tagged = *this;
    tagged.colorSpace_ = std::move(colorSpace);
    return tagged;
}

Picture Picture::convertedToDepth(int bitsPerComponent) const
{
    // A null picture, or one already at the requested depth, returns itself and keeps sharing its
    // buffer.
    if (isNull() || bitsPerComponent == bitsPerComponent_)
        return *this;
    checkLayout(width_, height_, bitsPerComponent);
    const std::size_t rowBytes = tightRowBytes(width_, bitsPerComponent);
    std::vector<std::uint8_t> converted(rowBytes * std::size_t(height_));
    const OIIO::TypeDesc from = PictureBuffers::componentType(bitsPerComponent_);
    const OIIO::TypeDesc to = PictureBuffers::componentType(bitsPerComponent);
    // Reads the rows with this picture's stride and writes tight rows, converting between the
    // component types PictureBuffers::componentType gives for the two depths.
    const bool ok =
        OIIO::convert_image(kComponentsPerPixel, width_, height_, 1, bits(), from, OIIO::AutoStride,
                            OIIO::stride_t(bytesPerRow_), OIIO::AutoStride, converted.data(), to,
                            OIIO::AutoStride, OIIO::stride_t(rowBytes), OIIO::AutoStride);
    if (!ok)
        throw std::runtime_error("Picture: depth conversion failed");
    return fromPixels(width_, height_, bitsPerComponent, std::move(converted), rowBytes,
                      colorSpace_);
}

QImage Picture::toQImage() const
{
    if (isNull())
        return {};
    QImage image;
    // Rows whose stride is a multiple of four are wrapped without copying. The QImage keeps a heap
    // copy of the shared_ptr as its cleanup data, so the pixels stay alive as long as the QImage
    // does, even after this Picture is gone.
    if (bytesPerRow_ % 4 == 0) {
        // QImage needs 32-bit aligned rows to use a buffer in place.
        auto* share = new std::shared_ptr<const std::uint8_t>(pixels_);
        image = QImage(bits(), width_, height_, qsizetype(bytesPerRow_),
                       qImageFormat(bitsPerComponent_), releaseSharedPixels, share);
    } else {
        // Other strides, such as a caller-given 13 bytes for a 3-pixel 8-bit row, are copied row
        // by row into a new QImage with its own aligned rows.
        image = QImage(width_, height_, qImageFormat(bitsPerComponent_));
        const std::size_t rowBytes = tightRowBytes(width_, bitsPerComponent_);
        for (int y = 0; y < height_; ++y)
            std::memcpy(image.scanLine(y), scanLine(y), rowBytes);
    }
    // The image is tagged only when the colour space is valid, so an untagged picture leaves the
    // QImage with its default colour space.
    const QColorSpace colorSpace = colorSpace_.toQColorSpace();
    if (colorSpace.isValid())
        image.setColorSpace(colorSpace);
    return image;
}

// Compares the buffer pointer, not the bytes. Two pictures with identical contents in separate
// buffers are unequal, while a copy is equal to its source.
bool operator==(const Picture& a, const Picture& b)
{
    return a.pixels_ == b.pixels_ && a.width_ == b.width_ && a.height_ == b.height_ &&
           a.bitsPerComponent_ == b.bitsPerComponent_ && a.bytesPerRow_ == b.bytesPerRow_ &&
           a.colorSpace_ == b.colorSpace_;
}
