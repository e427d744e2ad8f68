// Snapshot TIFF files through OpenImageIO, bit for bit at every depth the canvas holds.
#include "canvas/SnapshotTiff.h"

#include "platform/image/PictureBuffers.h"

#include <OpenImageIO/imageio.h>

#include <vector>

namespace SnapshotTiff {

// Fails with false on a null picture, when no TIFF writer can be created, or when the file cannot
// be opened.
bool write(const Picture& picture, const QString& path)
{
    if (picture.isNull())
        return false;
    auto out = OIIO::ImageOutput::create("tiff");
    if (!out)
        return false;
    OIIO::ImageSpec spec(picture.width(), picture.height(), Picture::kComponentsPerPixel,
                         PictureBuffers::componentType(picture.bitsPerComponent()));
    // Marks the fourth component as alpha, so the pixels are written as they stand and not
    // unpremultiplied.
    spec.alpha_channel = 3;
    spec.attribute("compression", "none");
    const QByteArray profile = picture.colorSpace().iccProfile();
    // The profile is attached only when the colour space yields one; an empty profile leaves the
    // file without it.
    if (!profile.isEmpty()) {
        spec.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, profile.size()),
                       profile.constData());
    }
    if (!out->open(path.toStdString(), spec))
        return false;
    // The row stride is the picture's own bytesPerRow, so rows with padding are read correctly.
    const bool written = out->write_image(spec.format, picture.bits(), OIIO::AutoStride,
                                          OIIO::stride_t(picture.bytesPerRow()));
    // Close runs even after a failed write; the result is true only when both the write and the
    // close succeed.
    return out->close() && written;
}

Picture read(const QString& path)
{
    auto in = OIIO::ImageInput::open(path.toStdString());
    if (!in)
        return {};
    const OIIO::ImageSpec& spec = in->spec();
    // Only files with exactly the picture's component count and a non-empty size count as
    // snapshots.
    if (spec.nchannels != Picture::kComponentsPerPixel || spec.width <= 0 || spec.height <= 0)
        return {};
    const int depth = PictureBuffers::depthForSampleType(spec.format);
    // Rows are packed with no padding: at depth 16, a row holds width × kComponentsPerPixel × 2
    // bytes.
    const std::size_t rowBytes =
        std::size_t(spec.width) * Picture::kComponentsPerPixel * (depth / 8);
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(spec.height));
    // Written with associated alpha, so the premultiplied pixels come back as stored.
    if (!in->read_image(0, 0, 0, spec.nchannels, PictureBuffers::componentType(depth),
                        pixels.data()))
        return {};
    ColorSpace colorSpace;
    // The profile's byte count comes from the attribute's type size, which is an array of UINT8.
    if (const OIIO::ParamValue* icc = spec.find_attribute("ICCProfile")) {
        colorSpace = ColorSpace::fromIccProfile(
            QByteArray(static_cast<const char*>(icc->data()), int(icc->type().size())));
    }
    in->close();
    return Picture::fromPixels(spec.width, spec.height, depth, std::move(pixels), rowBytes,
                               colorSpace);
}

} // namespace SnapshotTiff
