// Smart selection over the engine's graph segmentation. The id image is a float grey per pixel so
// that the "SmartSelection" kernel can pick one segment by its fraction of the segment count,
// with a tolerance of less than half the step between neighbouring ids.
#include "engine/frontend/SmartSelectionProcessor.h"

#include "engine/segment/smart_selection_segment.h"
#include "platform/ci/Accumulator.h"
#include "platform/ci/Filter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// Half the step between neighbouring ids, a little less so that only one id matches.
constexpr float kSelectionTolerance = 0.45f;
// A 16-bit sample divided by this is its byte (the largest samples are held at 255).
constexpr int kSixteenBitDivisor = 255;

// The row or column of coordinate v (truncated) within 0..size - 1.
int clampedIndex(double v, int size)
{
    // Casting a NaN to int is not defined, and clamp and trunc would pass a NaN through, so it is
    // sent to index 0 first.
    if (std::isnan(v))
        return 0;
    // Truncation comes before clamping, so with size 10 a v of 12.7 gives 12 and then 9, and a v
    // of -0.5 gives 0.
    return static_cast<int>(std::clamp(std::trunc(v), 0.0, static_cast<double>(size - 1)));
}

// Writes tightly packed RGBA bytes, width × 4 per row, from a source of four samples per pixel.
// The source alpha is never read: every output alpha is 255.
template <class Sample>
void copyPixels(const Picture& image, std::vector<std::uint8_t>& pixels,
                std::uint8_t (*toByte)(Sample))
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const Sample* in = image.row<Sample>(y);
        std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c)
                out[4 * x + c] = toByte(in[4 * x + c]);
            out[4 * x + 3] = 255;
        }
    }
}

std::uint8_t byteOf8(std::uint8_t sample)
{
    return sample;
}

std::uint8_t byteOf16(std::uint16_t sample)
{
    // Integer division floors, so 65024 gives 254. The min holds the largest samples at 255: 65535
    // / 255 is 257, which becomes 255.
    return static_cast<std::uint8_t>(std::min(sample / kSixteenBitDivisor, 255));
}

} // namespace

SmartSelectionProcessor::SmartSelectionProcessor(const Picture& image)
{
    // This also fills width_ and height_. An unsupported depth, a null picture, or a picture with
    // no pixels yields an empty vector and ends construction with the throw.
    std::vector<std::uint8_t> pixels = mallocPixelsFromImage(image, width_, height_);
    if (pixels.empty())
        throw std::invalid_argument(
            "SmartSelectionProcessor: the picture has no 8- or 16-bit pixels");
    indicesDst_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    // This gives one segment id per pixel in indicesDst_ and the segment tree in segs_. The
    // returned count is the divisor for every grey value and tolerance below.
    numSegs_ = segmentation::smart_selection_segment(pixels.data(), indicesDst_.data(), width_,
                                                     height_, segs_);
    segImage_ = imageWithPixels(pixels.data(), width_, height_);
    // This must follow the segmentation, because the index image is built from indicesDst_ and
    // numSegs_.
    ciImageMask_ = makeSegmentIndexImage();
}

std::vector<std::uint8_t> SmartSelectionProcessor::mallocPixelsFromImage(const Picture& image,
                                                                         int& pW, int& pH)
{
    pW = image.width();
    pH = image.height();
    std::vector<std::uint8_t> pixels;
    if (image.isNull() || (image.bitsPerComponent() != 8 && image.bitsPerComponent() != 16)) {
        std::printf("Image format is not supported!\n");
        return pixels;
    }
    pixels.resize(static_cast<std::size_t>(pW) * static_cast<std::size_t>(pH) * 4);
    if (image.bitsPerComponent() == 8)
        copyPixels<std::uint8_t>(image, pixels, byteOf8);
    else
        copyPixels<std::uint16_t>(image, pixels, byteOf16);
    return pixels;
}

Picture SmartSelectionProcessor::imageWithPixels(const std::uint8_t* pixels, int width, int height)
{
    return Picture::copyOf(width, height, 8, pixels, static_cast<std::size_t>(width) * 4);
}

ci::Image SmartSelectionProcessor::makeSegmentIndexImage() const
{
    constexpr std::size_t bytesPerPixel = 4 * sizeof(float);
    std::vector<std::uint8_t> bytes(indicesDst_.size() * bytesPerPixel);
    // Each id becomes its own fraction of the segment count. With 4 segments the step is 0.25, so
    // id 3 is stored as grey 0.75.
    const float step = 1.0f / static_cast<float>(numSegs_);
    for (std::size_t i = 0; i < indicesDst_.size(); ++i) {
        const float v = step * static_cast<float>(indicesDst_[i]);
        const float pixel[4] = {v, v, v, 1.0f};
        std::memcpy(bytes.data() + i * bytesPerPixel, pixel, bytesPerPixel);
    }
    // The picture has 32-bit float components, with rows of width × 16 bytes.
    return ci::Image::fromPicture(Picture::fromPixels(
        width_, height_, 32, std::move(bytes), static_cast<std::size_t>(width_) * bytesPerPixel));
}

int SmartSelectionProcessor::getSegmentIndexForPoint(geo::Point point) const
{
    const int column = clampedIndex(point.x, width_);
    // The point's y counts from the bottom. With a height of 100, a y of 0 maps to row 99 after
    // clamping, and a y of 99.5 maps to row 0.
    const int row = clampedIndex(height_ - point.y, height_);
    return indicesDst_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(column)];
}

std::vector<int> SmartSelectionProcessor::getSegmentIndicesForPoint(geo::Point point) const
{
    const int root = getSegmentIndexForPoint(point);
    std::printf("idxRoot: %d\n", root);
    std::vector<int> indices{root};
    // The root stays first and its descendants follow. makeCIImageForPoint seeds its mask from the
    // first entry.
    const std::vector<int> nested = segs_.descendants(root);
    indices.insert(indices.end(), nested.begin(), nested.end());
    std::printf("indices (%d):", static_cast<int>(indices.size()));
    for (const int index : indices)
        std::printf(" %d", index);
    std::printf("\n");
    return indices;
}

ci::Image SmartSelectionProcessor::makeCIImageForSegmentIndex(int index) const
{
    const auto filter = ci::Filter::filterWithName("SmartSelection");
    if (!filter)
        return {};
    const float segmentCount = static_cast<float>(numSegs_);
    filter->setValue("inputImage", ciImageMask_);
    // This grey is the same one makeSegmentIndexImage stored for the id. With 4 segments, index 2
    // is 0.5 with a tolerance of 0.1125, so the neighbouring ids at 0.25 and 0.75 fall outside it.
    filter->setValue("inputParam1", static_cast<double>(static_cast<float>(index) / segmentCount));
    filter->setValue("inputParam2", static_cast<double>(kSelectionTolerance / segmentCount));
    return filter->outputImage();
}

ci::Image SmartSelectionProcessor::makeCIImageForPoint(geo::Point point) const
{
    // The accumulator covers the index image's extent in float RGBA, so merged masks keep their
    // full precision.
    ci::Accumulator accumulator(ciImageMask_.extent(), ci::PixelFormat::RGBAf);
    bool accumulated = false;
    for (const int index : getSegmentIndicesForPoint(point)) {
        const ci::Image segment = makeCIImageForSegmentIndex(index);
        // If any filter is missing, the result is a null image rather than a partial selection.
        if (!segment)
            return {};
        // The first segment seeds the accumulator as it is. Each later segment is merged with the
        // running mask through ComposeTwoMasks.
        if (!accumulated) {
            accumulator.setImage(segment);
            accumulated = true;
            continue;
        }
        const auto compose =
            ci::Filter::filterWithName("ComposeTwoMasks", {{"inputImage", accumulator.image()},
                                                           {"inputImageSecond", segment}});
        if (!compose)
            return {};
        accumulator.setImage(compose->outputImage());
    }
    return accumulator.image();
}
