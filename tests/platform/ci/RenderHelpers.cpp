// Test fixtures for the ci tests.
#include "RenderHelpers.h"

#include <cstring>

namespace citest {

Picture floatPicture(int width, int height, const std::vector<Pixel>& topRowFirst)
{
    // A Pixel is four floats, so the list is copied byte for byte into a picture with 32 bits per
    // component.
    std::vector<std::uint8_t> bytes(topRowFirst.size() * sizeof(Pixel));
    std::memcpy(bytes.data(), topRowFirst.data(), bytes.size());
    return Picture::fromPixels(width, height, 32, std::move(bytes));
}

Picture patternPicture(int width, int height, int seed)
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &bytes[(std::size_t(row) * width + x) * 4];
            // The term taken modulo 64 lies between 0 and 63, so alpha ranges from 192 to 255.
            // Each colour is then taken modulo alpha + 1, which keeps it no greater than alpha, as
            // premultiplied pixels require.
            const int alpha = 255 - ((x * 7 + row * 3 + seed) % 64);
            p[0] = std::uint8_t((x * 37 + row * 11 + seed) % (alpha + 1));
            p[1] = std::uint8_t((x * 5 + row * 53 + seed * 3) % (alpha + 1));
            p[2] = std::uint8_t((x * x + row * 17 + seed * 7) % (alpha + 1));
            p[3] = std::uint8_t(alpha);
        }
    return Picture::fromPixels(width, height, 8, std::move(bytes));
}

std::vector<Pixel> renderFloats(const ci::Image& image, const ci::PixelRect& bounds, int tileSize)
{
    std::vector<Pixel> pixels(std::size_t(bounds.area()));
    ci::ContextOptions options;
    options.tileSize = tileSize;
    // The row stride is width times 16 bytes for RGBAf, so the buffer rows follow the bounds
    // exactly.
    ci::Context(options).render(image, pixels.data(), std::size_t(bounds.width()) * sizeof(Pixel),
                                bounds, ci::PixelFormat::RGBAf);
    return pixels;
}

Pixel pixelAt(const ci::Image& image, int x, int y)
{
    // pixelAt renders a 1 x 1 region and returns its single pixel.
    return renderFloats(image, ci::PixelRect::fromSize(x, y, 1, 1)).front();
}

} // namespace citest
