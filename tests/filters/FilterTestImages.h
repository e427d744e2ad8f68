// Small pictures for the filter tests: built from a table of premultiplied pixels (top row first)
// and rendered back the same way, at float precision.
#pragma once

#include "platform/ci/Rgba.h"

#include "platform/ci/Context.h"
#include "platform/ci/Image.h"
#include "platform/ci/PixelRect.h"
#include "platform/image/Picture.h"

#include <cstring>
#include <vector>

using ci::Rgba;

namespace filtertest {

inline ci::Image imageOf(int width, int height, const std::vector<Rgba>& topRowFirst)
{
    std::vector<std::uint8_t> bytes(topRowFirst.size() * sizeof(Rgba));
    std::memcpy(bytes.data(), topRowFirst.data(), bytes.size());
    return ci::Image::fromPicture(Picture::fromPixels(width, height, 32, std::move(bytes)));
}

inline ci::Image filled(int width, int height, const Rgba& pixel)
{
    return imageOf(width, height, std::vector<Rgba>(std::size_t(width) * height, pixel));
}

// Columns below splitX one tone, the rest another (opaque greys).
inline ci::Image twoTone(int width, int height, int splitX, float left, float right)
{
    std::vector<Rgba> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(Rgba::opaqueGrey(x < splitX ? left : right));
    return imageOf(width, height, pixels);
}

// The pixels of region, top row first.
inline std::vector<Rgba> render(const ci::Image& image, const ci::PixelRect& region,
                                int tileSize = 256)
{
    ci::ContextOptions options;
    options.tileSize = tileSize;
    const ci::Context context(options);
    std::vector<Rgba> pixels(std::size_t(region.area()));
    context.render(image, pixels.data(), std::size_t(region.width()) * sizeof(Rgba), region,
                   ci::PixelFormat::RGBAf);
    return pixels;
}

inline std::vector<Rgba> renderWhole(const ci::Image& image, int tileSize = 256)
{
    return render(image, ci::PixelRect::covering(image.extent()), tileSize);
}

// The pixel at (x, y) (y-up) of a render of region.
inline Rgba pixelAt(const std::vector<Rgba>& pixels, const ci::PixelRect& region, int x, int y)
{
    return pixels[std::size_t(region.y1 - 1 - y) * region.width() + (x - region.x0)];
}

inline float meanRed(const std::vector<Rgba>& pixels)
{
    double sum = 0;
    for (const Rgba& p : pixels)
        sum += p.r;
    return float(sum / double(pixels.size()));
}

} // namespace filtertest
