// Sample conversions between pictures and the engine buffer; see EngineSamples.h.
//
// The 16-bit factor is the single-precision constant, not an exact 1/255: being a hair larger, it
// brings every sample up to 65025 back to itself after truncation. Float pictures hold 0-1
// colours (brighter values are kept), which the engine needs on its 0-255 scale like the others.
// Opaque pixels skip the alpha arithmetic, so their samples go through exactly as before.
#include "engine/frontend/EngineSamples.h"

#include "platform/image/SampleDepth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace EngineSamples {
namespace {

constexpr std::size_t kChannels = 4;
constexpr std::size_t kAlphaChannel = 3;
constexpr float kSixteenBitIn = 0.003921569f; // 1/255, single precision
constexpr float kSixteenBitOut = 255.0f;
constexpr std::uint16_t kSixteenBitCap = 65025; // 255 x 255
constexpr float kFloatScale = 255.0f;
// The largest float sample taken as it is: far above any photo's values, and small enough that
// the engine's sums of squared differences stay finite.
constexpr float kFloatSampleLimit = 1e12f / kFloatScale;

template <class Sample> constexpr Sample opaque()
{
    if constexpr (std::is_floating_point_v<Sample>)
        return 1.0f;
    else
        return std::numeric_limits<Sample>::max();
}

// A float sample the engine can compute with.
float boundedSample(float sample)
{
    if (std::isnan(sample))
        return 0.0f;
    return std::clamp(sample, -kFloatSampleLimit, kFloatSampleLimit);
}

float colourIn(std::uint8_t sample)
{
    return float(sample);
}
float colourIn(std::uint16_t sample)
{
    return float(sample) * kSixteenBitIn;
}
float colourIn(float sample)
{
    return boundedSample(sample) * kFloatScale;
}

// The engine colour of a premultiplied sample: un-premultiplied by the pixel's alpha (a colour
// without alpha is black).
template <class Sample> float straightColourIn(Sample sample, Sample alpha)
{
    if (alpha == opaque<Sample>())
        return colourIn(sample);
    if (!(alpha > Sample(0)))
        return 0.0f;
    if constexpr (std::is_floating_point_v<Sample>)
        return colourIn(boundedSample(sample) / alpha);
    else
        return colourIn(sample) * (float(opaque<Sample>()) / float(alpha));
}

void colourOut(float value, std::uint8_t& sample)
{
    sample = std::uint8_t(std::clamp(value, 0.0f, 255.0f));
}

void colourOut(float value, std::uint16_t& sample)
{
    sample =
        value > 255.0f ? kSixteenBitCap : std::uint16_t(std::max(value * kSixteenBitOut, 0.0f));
}

void colourOut(float value, float& sample)
{
    sample = value / kFloatScale;
}

template <class Sample> Sample alphaOut(float alpha)
{
    if constexpr (std::is_floating_point_v<Sample>)
        return alpha;
    else
        return Sample(std::lround(std::clamp(alpha, 0.0f, 1.0f) * float(opaque<Sample>())));
}

template <class Sample> float alphaIn(Sample alpha)
{
    return float(alpha) / float(opaque<Sample>());
}

template <class Sample> void readFrameAs(const Picture& picture, float* frame)
{
    const std::size_t width = std::size_t(picture.width());
    for (int y = 0; y < picture.height(); ++y) {
        const Sample* row = picture.row<Sample>(y);
        float* out = frame + std::size_t(y) * width * kChannels;
        for (std::size_t x = 0; x < width; ++x) {
            const Sample alpha = row[x * kChannels + kAlphaChannel];
            for (std::size_t c = 0; c < 3; ++c)
                out[x * kChannels + c] = straightColourIn(row[x * kChannels + c], alpha);
            out[x * kChannels + 3] = keep;
        }
    }
}

template <class Sample> bool isOpaqueAs(const Picture& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const Sample* row = picture.row<Sample>(y);
        for (int x = 0; x < picture.width(); ++x)
            if (row[std::size_t(x) * kChannels + kAlphaChannel] != opaque<Sample>())
                return false;
    }
    return true;
}

// The photo's rows, tightly packed.
std::vector<std::uint8_t> copyOfRows(const Picture& photo)
{
    const std::size_t rowBytes = std::size_t(photo.width()) * std::size_t(photo.bytesPerPixel());
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(photo.height()));
    for (int y = 0; y < photo.height(); ++y)
        std::memcpy(pixels.data() + std::size_t(y) * rowBytes, photo.scanLine(y), rowBytes);
    return pixels;
}

template <class Sample>
Picture writeResultAs(const Picture& photo, const float* result, const HoleMap& holes)
{
    const std::size_t width = std::size_t(photo.width());
    const std::size_t rowBytes = width * kChannels * sizeof(Sample);
    std::vector<std::uint8_t> pixels = copyOfRows(photo);
    const std::vector<float> alphas =
        holes.isEmpty() || isOpaqueAs<Sample>(photo)
            ? std::vector<float>()
            : holes.filledAlpha([&](int x, int y) { return alphaAt(photo, x, y); });
    std::size_t boxPixel = 0;
    for (int y = holes.top(); y < holes.bottom(); ++y) {
        auto* row = reinterpret_cast<Sample*>(pixels.data() + std::size_t(y) * rowBytes);
        const float* in = result + std::size_t(y) * width * kChannels;
        for (int x = holes.left(); x < holes.right(); ++x, ++boxPixel) {
            if (!holes.contains(x, y))
                continue;
            const float alpha = alphas.empty() ? 1.0f : alphas[boxPixel];
            const std::size_t at = std::size_t(x) * kChannels;
            for (std::size_t c = 0; c < 3; ++c)
                colourOut(alphas.empty() ? in[at + c] : in[at + c] * alpha, row[at + c]);
            row[at + kAlphaChannel] = alphaOut<Sample>(alpha);
        }
    }
    return Picture::fromPixels(photo.width(), photo.height(), photo.bitsPerComponent(),
                               std::move(pixels), rowBytes, photo.colorSpace());
}

} // namespace

void readFrame(const Picture& picture, float* frame)
{
    SampleDepth::visit(picture.bitsPerComponent(),
                       [&](auto sample) { readFrameAs<decltype(sample)>(picture, frame); });
}

void readMask(const Picture& mask, int width, int height, float* frame)
{
    if (mask.isNull())
        return;
    // The rule reads bytes of an 8-bit mask; deeper masks are brought to 8 bits first.
    const Picture bytes = mask.convertedToDepth(8);
    const int rows = std::min(bytes.height(), height);
    const int columns = std::min(bytes.width(), width);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* row = bytes.row<std::uint8_t>(y);
        float* out = frame + std::size_t(y) * std::size_t(width) * kChannels;
        for (int x = 0; x < columns; ++x) {
            const std::uint8_t* pixel = row + std::size_t(x) * kChannels;
            const int sum = pixel[0] + pixel[1] + pixel[2];
            out[std::size_t(x) * kChannels + 3] = sum >= kHoleThreshold ? kHole : keep;
        }
    }
}

float alphaAt(const Picture& picture, int x, int y)
{
    const std::size_t at = std::size_t(x) * kChannels + kAlphaChannel;
    return SampleDepth::visit(picture.bitsPerComponent(), [&](auto sample) {
        return alphaIn(picture.row<decltype(sample)>(y)[at]);
    });
}

Picture writeResult(const Picture& photo, const float* result, const HoleMap& holes)
{
    return SampleDepth::visit(photo.bitsPerComponent(), [&](auto sample) {
        return writeResultAs<decltype(sample)>(photo, result, holes);
    });
}

} // namespace EngineSamples
