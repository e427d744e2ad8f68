// Reading and writing the benchmark's 8-bit RGB pictures with OpenImageIO.
#include "RgbImage.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <OpenImageIO/imageio.h>

// Each pixel keeps its first three channels, so a fourth channel such as alpha is dropped. When a
// file has fewer than three, the last channel fills the rest: one grey channel gives c = 0, 1 and
// 2 all reading raw index 0.
RgbImage readRgbImage(const std::string& path)
{
    auto input = OIIO::ImageInput::open(path);
    if (!input)
        throw std::runtime_error("cannot read " + path + ": " + OIIO::geterror());
    const OIIO::ImageSpec& spec = input->spec();
    const int channels = spec.nchannels;
    // The size is computed in std::size_t so that width times height times channels cannot
    // overflow int.
    std::vector<uint8_t> raw(static_cast<std::size_t>(spec.width) *
                             static_cast<std::size_t>(spec.height) *
                             static_cast<std::size_t>(channels));
    // Reads subimage 0 and MIP level 0, channels 0 up to `channels`, with OpenImageIO converting
    // the samples to 8 bits.
    if (!input->read_image(0, 0, 0, channels, OIIO::TypeDesc::UINT8, raw.data()))
        throw std::runtime_error("cannot read " + path + ": " + input->geterror());

    RgbImage image;
    image.width = spec.width;
    image.height = spec.height;
    const std::size_t count =
        static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(spec.height);
    image.pixels.resize(count * 3);
    for (std::size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            image.pixels[i * 3 + static_cast<std::size_t>(c)] =
                raw[i * static_cast<std::size_t>(channels) +
                    static_cast<std::size_t>(std::min(c, channels - 1))];
    return image;
}

void writeRgbImage(const std::string& path, const RgbImage& image)
{
    auto output = OIIO::ImageOutput::create(path);
    if (!output)
        throw std::runtime_error("cannot write " + path + ": " + OIIO::geterror());
    // The buffer handed to write_image must hold width * height * 3 bytes, rows top first, as
    // RgbImage keeps them.
    const OIIO::ImageSpec spec(image.width, image.height, 3, OIIO::TypeDesc::UINT8);
    // close() is checked too, so a failure while finishing the file also throws.
    if (!output->open(path, spec) ||
        !output->write_image(OIIO::TypeDesc::UINT8, image.pixels.data()) || !output->close())
        throw std::runtime_error("cannot write " + path + ": " + output->geterror());
}

PixelBox holeBox(const RgbImage& mask)
{
    // The box starts inverted (x0 = width, x1 = 0), so the first hole pixel sets all four edges.
    // With no hole it stays inverted and empty() is true.
    PixelBox box{mask.width, mask.height, 0, 0};
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (!mask.isHole(x, y))
                continue;
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            // The ends are one past the last hole pixel: holes at x 3 to 5 give x0 = 3 and x1 = 6.
            box.x1 = std::max(box.x1, x + 1);
            box.y1 = std::max(box.y1, y + 1);
        }
    }
    return box;
}
