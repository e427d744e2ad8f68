/*
 * Reads a test photo with OpenImageIO, converts every channel to 8 bits, and copies the first
 * three channels of each pixel in a window into a new EngineBuffer. Alpha and any further channels
 * are dropped.
 */
#include "TestPhoto.h"

#include <OpenImageIO/imageio.h>

#include <vector>

#include "support/TestData.h"

namespace enginetest {

std::unique_ptr<EngineBuffer> readPhoto(const std::string& name, int x0, int y0, int width,
                                        int height)
{
    auto input = OIIO::ImageInput::open(testsupport::dataFile(name).string());
    if (!input)
        return nullptr;
    const OIIO::ImageSpec spec = input->spec();
    // Holds the whole decoded image at nchannels bytes per pixel, whatever window is asked for.
    std::vector<unsigned char> samples(static_cast<std::size_t>(spec.width) * spec.height *
                                       spec.nchannels);
    // The channel check comes first, so images of one or two channels are refused before s[1] or
    // s[2] could be read.
    if (spec.nchannels < 3 ||
        !input->read_image(0, 0, 0, spec.nchannels, OIIO::TypeDesc::UINT8, samples.data()))
        return nullptr;
    // Only the size falls back to the whole photo; x0 and y0 are used as given.
    if (width <= 0 || height <= 0) {
        width = spec.width;
        height = spec.height;
    }
    auto buffer = std::make_unique<EngineBuffer>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* s =
                samples.data() +
                (static_cast<std::size_t>(y0 + y) * spec.width + x0 + x) * spec.nchannels;
            buffer->setColour(x, y, s[0], s[1], s[2]);
        }
    }
    return buffer;
}

} // namespace enginetest
