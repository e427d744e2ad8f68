#pragma once
// Small pictures for the crop view's tests: every pixel's colour says where it came from, so a
// turned, mirrored or cropped result can be checked pixel by pixel.
#include "platform/image/Picture.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace croptest {

using Rgba = std::array<unsigned, 4>;

// The colour of source pixel (x, y), y counted from the top row, at the depth's full scale.
inline Rgba sourceColour(int x, int y, int bits)
{
    const unsigned step = bits == 16 ? 1000 : 4;
    return {unsigned(x) * step, unsigned(y) * step, bits == 16 ? 12345u : 77u,
            bits == 16 ? 65535u : 255u};
}

inline Picture patternPicture(int width, int height, int bits)
{
    const int bytes = bits / 8;
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4 * bytes);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = sourceColour(x, y, bits);
            for (int k = 0; k < 4; ++k) {
                const std::size_t at = (std::size_t(y) * width + x) * 4 + k;
                if (bits == 16) {
                    const std::uint16_t v = std::uint16_t(c[k]);
                    std::memcpy(pixels.data() + at * 2, &v, 2);
                } else {
                    pixels[at] = std::uint8_t(c[k]);
                }
            }
        }
    }
    return Picture::fromPixels(width, height, bits, std::move(pixels));
}

// Pixel (x, y) of a picture, y counted from the top row.
inline Rgba pixelAt(const Picture& picture, int x, int y)
{
    Rgba c{};
    for (int k = 0; k < 4; ++k) {
        if (picture.bitsPerComponent() == 16)
            c[k] = picture.row<std::uint16_t>(y)[x * 4 + k];
        else
            c[k] = picture.row<std::uint8_t>(y)[x * 4 + k];
    }
    return c;
}

} // namespace croptest
