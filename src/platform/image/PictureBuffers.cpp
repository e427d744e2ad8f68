// Pixel plumbing between Picture and OpenImageIO's ImageBuf; see PictureBuffers.h.
#include "platform/image/PictureBuffers.h"

#include "platform/image/ExifOrientation.h"
#include "platform/image/SampleDepth.h"

#include <OpenImageIO/imagebufalgo.h>

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace PictureBuffers {

// Depth 8 gives UINT8, 16 gives UINT16, and any other depth falls to FLOAT. This matches the cases
// of SampleDepth::visit, so a buffer described with this type holds the same samples the visited
// Sample type reads.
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

// Every floating-point type (half, float, double) gives 32. Signed and unsigned 8-bit samples give
// 8. Any other integer width, including 32-bit integers, gives a 16-bit picture.
int depthForSampleType(OIIO::TypeDesc sampleType)
{
    if (sampleType.is_floating_point())
        return 32;
    if (sampleType.basetype == OIIO::TypeDesc::UINT8 || sampleType.basetype == OIIO::TypeDesc::INT8)
        return 8;
    return 16;
}

namespace {

// The source channel of each of red, green, blue and alpha; -1 for an opaque alpha.
std::array<int, 4> rgbaChannels(const StoredLayout& layout)
{
    // An alphaChannel outside 0..channels-1 is treated like -1, so those pixels come out opaque
    // instead of reading past the pixel.
    const int alpha = layout.alphaChannel >= 0 && layout.alphaChannel < layout.channels
                          ? layout.alphaChannel
                          : -1;
    // With fewer than three channels, red, green and blue all read channel 0. For example,
    // grey+alpha with alphaChannel 1 gives {0,0,0,1}. With two channels and no alpha, channel 1 is
    // dropped.
    return layout.channels < 3 ? std::array{0, 0, 0, alpha} : std::array{0, 1, 2, alpha};
}

// Integer samples are opaque at their maximum (255 or 65535); float samples are opaque at 1.0.
template <class Sample> constexpr Sample opaqueSample()
{
    if constexpr (std::is_floating_point_v<Sample>)
        return Sample(1);
    else
        return std::numeric_limits<Sample>::max();
}

template <class Sample>
Picture uprightPictureAs(const Sample* stored, const StoredLayout& layout, int bitsPerComponent,
                         int orientation, ColorSpace colorSpace)
{
    const ExifOrientation turn(orientation, layout.width, layout.height);
    const QSize upright = turn.uprightSize();
    // The output always has four samples per pixel. For example, an upright width of 100 gives 400
    // samples per row, which is 800 bytes at 16 bits.
    const std::size_t rowSamples = std::size_t(upright.width()) * 4;
    std::vector<std::uint8_t> bytes(rowSamples * std::size_t(upright.height()) * sizeof(Sample));
    auto* out = reinterpret_cast<Sample*>(bytes.data());
    const std::array<int, 4> channels = rgbaChannels(layout);
    const std::size_t channelCount = std::size_t(layout.channels);
    // Stored pixels are read in order, and each is written at the position its orientation maps it
    // to, so the reads are sequential and the writes are scattered.
    for (int y = 0; y < layout.height; ++y) {
        const Sample* row = stored + std::size_t(y) * std::size_t(layout.width) * channelCount;
        for (int x = 0; x < layout.width; ++x) {
            const Sample* pixel = row + std::size_t(x) * channelCount;
            const QPoint at = turn.uprightPosition(x, y);
            Sample* target = out + std::size_t(at.y()) * rowSamples + std::size_t(at.x()) * 4;
            for (std::size_t c = 0; c < 4; ++c)
                target[c] = channels[c] >= 0 ? pixel[channels[c]] : opaqueSample<Sample>();
        }
    }
    // The output rows are tightly packed: bytesPerRow is exactly rowSamples samples.
    return Picture::fromPixels(upright.width(), upright.height(), bitsPerComponent,
                               std::move(bytes), rowSamples * sizeof(Sample),
                               std::move(colorSpace));
}

} // namespace

Picture uprightPicture(const void* stored, const StoredLayout& layout, int bitsPerComponent,
                       int orientation, ColorSpace colorSpace)
{
    // Depths other than 8 and 16 are handled as float and passed on as 32. The stored buffer must
    // already hold samples of that type.
    return SampleDepth::visit(bitsPerComponent, [&](auto sample) {
        using Sample = decltype(sample);
        return uprightPictureAs(static_cast<const Sample*>(stored), layout, int(sizeof(Sample)) * 8,
                                orientation, std::move(colorSpace));
    });
}

namespace {

// Adds one file row's pixels to the sums of their blocks.
void addRowToBlocks(const float* row, const StoredLayout& file, int factor,
                    std::vector<float>& sums, std::vector<int>& counts)
{
    const std::array<int, 4> channels = rgbaChannels(file);
    for (int x = 0; x < file.width; ++x) {
        const float* pixel = row + std::size_t(x) * std::size_t(file.channels);
        // Each column goes to block x / factor. For example, with factor 4 and width 10, columns 8
        // and 9 form a narrower block 2, and counts keeps the average right.
        const std::size_t block = std::size_t(x / factor);
        for (std::size_t c = 0; c < 4; ++c)
            sums[block * 4 + c] += channels[c] >= 0 ? pixel[channels[c]] : 1.0f;
        ++counts[block];
    }
}

} // namespace

bool readReduced(OIIO::ImageInput& input, int factor, ReducedPixels& reduced, std::string& problems)
{
    const OIIO::ImageSpec& spec = input.spec();
    const StoredLayout file{spec.width, spec.height, spec.nchannels, spec.alpha_channel};
    // The reduced size rounds up, so edge pixels are never lost. For example, 4000x3000 at factor
    // 3 gives 1334x1000. The output is always RGBA with alpha at channel 3.
    reduced.layout = {(file.width + factor - 1) / factor, (file.height + factor - 1) / factor, 4,
                      3};
    const std::size_t reducedWidth = std::size_t(reduced.layout.width);
    reduced.rgba.assign(reducedWidth * std::size_t(reduced.layout.height) * 4, 0.0f);
    // Holds one band of up to factor scanlines, with every file channel converted to float.
    std::vector<float> rows(std::size_t(file.width) * std::size_t(factor) *
                            std::size_t(file.channels));
    std::vector<float> sums(reducedWidth * 4);
    std::vector<int> counts(reducedWidth);
    for (int band = 0; band < reduced.layout.height; ++band) {
        const int first = band * factor;
        // The last band may be short. For example, with height 10 and factor 4, band 2 reads only
        // rows 8 and 9.
        const int end = std::min(file.height, first + factor);
        // Row numbers are offset by spec.y because the file's pixel window need not start at row
        // 0.
        if (!input.read_scanlines(0, 0, spec.y + first, spec.y + end, 0, 0, file.channels,
                                  OIIO::TypeDesc::FLOAT, rows.data())) {
            problems = input.geterror();
            return false;
        }
        std::fill(sums.begin(), sums.end(), 0.0f);
        std::fill(counts.begin(), counts.end(), 0);
        for (int r = 0; r < end - first; ++r)
            addRowToBlocks(rows.data() + std::size_t(r) * std::size_t(file.width) *
                                             std::size_t(file.channels),
                           file, factor, sums, counts);
        float* out = reduced.rgba.data() + std::size_t(band) * reducedWidth * 4;
        // Each block has four sums and one count, hence i / 4. For example, a 2-column edge block
        // in a 2-row band divides by 4.
        for (std::size_t i = 0; i < reducedWidth * 4; ++i)
            out[i] = sums[i] / float(counts[i / 4]);
    }
    // The reader's error text is checked after every band has read, so an error reported without a
    // failed read still gives false.
    problems = input.geterror();
    return problems.empty();
}

OIIO::ImageBuf fittedInto(const OIIO::ImageBuf& source, int maxPixelSize)
{
    const int width = source.spec().width;
    const int height = source.spec().height;
    const int longer = std::max(width, height);
    // A maxPixelSize of zero or less turns scaling off, as does an image that already fits.
    if (maxPixelSize <= 0 || longer <= maxPixelSize)
        return source;
    // For example, 4000x3000 with a maximum of 1000 gives a scale of 0.25 and a size of 1000x750.
    // Rounding adds 0.5, and std::max keeps a thin image at least one pixel wide.
    const double scale = double(maxPixelSize) / longer;
    const int newWidth = std::max(1, int(width * scale + 0.5));
    const int newHeight = std::max(1, int(height * scale + 0.5));
    const OIIO::ROI roi(0, newWidth, 0, newHeight, 0, 1, 0, source.nchannels());
    // The empty filter name and zero width leave the choice of filter to OpenImageIO.
    OIIO::ImageBuf result = OIIO::ImageBufAlgo::resize(source, "", 0.0f, roi);
    if (result.has_error())
        throw std::runtime_error(result.geterror());
    return result;
}

Picture toPicture(const OIIO::ImageBuf& rgba, int bitsPerComponent, ColorSpace colorSpace)
{
    const OIIO::ROI roi = rgba.roi();
    // This assumes four channels and a depth of 8, 16 or 32, giving 1, 2 or 4 bytes per sample.
    const std::size_t rowBytes = std::size_t(roi.width()) * 4 * std::size_t(bitsPerComponent / 8);
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(roi.height()));
    // get_pixels converts whatever the buffer holds to the picture's component type.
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
    // The row stride comes from the picture, so rows padded beyond width * 4 samples are read
    // correctly.
    return OIIO::ImageBuf(spec, pixels, OIIO::AutoStride, OIIO::stride_t(picture.bytesPerRow()));
}

} // namespace PictureBuffers
