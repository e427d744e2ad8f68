// Sample conversions between pictures and the engine buffer; see EngineSamples.h.
//
// The 16-bit factor is the single-precision constant, not an exact 1/255: being a hair larger, it
// brings every sample up to 65025 back to itself after truncation. Float pictures hold 0-1
// colours (brighter values are kept), which the engine needs on its 0-255 scale like the others.
#include "engine/frontend/EngineSamples.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace EngineSamples {
namespace {

constexpr std::size_t channels = 4;
constexpr float sixteenBitIn = 0.003921569f; // 1/255, single precision
constexpr float sixteenBitOut = 255.0f;
constexpr std::uint16_t sixteenBitCap = 65025; // 255 x 255
constexpr float floatScale = 255.0f;

float colourIn(std::uint8_t sample)
{
    return float(sample);
}
float colourIn(std::uint16_t sample)
{
    return float(sample) * sixteenBitIn;
}
float colourIn(float sample)
{
    return sample * floatScale;
}

void colourOut(float value, std::uint8_t& sample)
{
    sample = std::uint8_t(std::clamp(value, 0.0f, 255.0f));
}

void colourOut(float value, std::uint16_t& sample)
{
    sample = value > 255.0f ? sixteenBitCap : std::uint16_t(std::max(value * sixteenBitOut, 0.0f));
}

void colourOut(float value, float& sample)
{
    sample = value / floatScale;
}

template <class Sample> constexpr Sample opaque()
{
    if constexpr (std::is_floating_point_v<Sample>)
        return 1.0f;
    else
        return std::numeric_limits<Sample>::max();
}

template <class Sample> void readFrameAs(const Picture& picture, float* frame)
{
    const std::size_t width = std::size_t(picture.width());
    for (int y = 0; y < picture.height(); ++y) {
        const Sample* row = picture.row<Sample>(y);
        float* out = frame + std::size_t(y) * width * channels;
        for (std::size_t x = 0; x < width; ++x) {
            for (std::size_t c = 0; c < 3; ++c)
                out[x * channels + c] = colourIn(row[x * channels + c]);
            out[x * channels + 3] = keep;
        }
    }
}

template <class Sample> Picture writeResultAs(const Picture& photo, const float* result)
{
    const std::size_t width = std::size_t(photo.width());
    const std::size_t rowBytes = width * channels * sizeof(Sample);
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(photo.height()));
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<Sample*>(pixels.data() + std::size_t(y) * rowBytes);
        const float* in = result + std::size_t(y) * width * channels;
        for (std::size_t x = 0; x < width; ++x) {
            for (std::size_t c = 0; c < 3; ++c)
                colourOut(in[x * channels + c], row[x * channels + c]);
            row[x * channels + 3] = opaque<Sample>();
        }
    }
    return Picture::fromPixels(photo.width(), photo.height(), photo.bitsPerComponent(),
                               std::move(pixels), rowBytes, photo.colorSpace());
}

} // namespace

void readFrame(const Picture& picture, float* frame)
{
    switch (picture.bitsPerComponent()) {
    case 8:
        return readFrameAs<std::uint8_t>(picture, frame);
    case 16:
        return readFrameAs<std::uint16_t>(picture, frame);
    default:
        return readFrameAs<float>(picture, frame);
    }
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
        float* out = frame + std::size_t(y) * std::size_t(width) * channels;
        for (int x = 0; x < columns; ++x) {
            const std::uint8_t* pixel = row + std::size_t(x) * channels;
            const int sum = pixel[0] + pixel[1] + pixel[2];
            out[std::size_t(x) * channels + 3] = sum >= holeThreshold ? hole : keep;
        }
    }
}

Picture writeResult(const Picture& photo, const float* result)
{
    switch (photo.bitsPerComponent()) {
    case 8:
        return writeResultAs<std::uint8_t>(photo, result);
    case 16:
        return writeResultAs<std::uint16_t>(photo, result);
    default:
        return writeResultAs<float>(photo, result);
    }
}

} // namespace EngineSamples
