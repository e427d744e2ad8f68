// Row conversions; plain loops the compiler vectorises.
#include "platform/ci/detail/PixelConversion.h"

#include <algorithm>
#include <cstring>

namespace ci::detail {

namespace {

// Rec. 709 luma weights for the grey format.
constexpr float lumaRed = 0.2126f;
constexpr float lumaGreen = 0.7152f;
constexpr float lumaBlue = 0.0722f;

// One premultiplied pixel brought into range: alpha in 0..1, colour in 0..alpha.
struct Clamped {
    float r, g, b, a;
};
inline Clamped clampPixel(const float* p)
{
    const float a = std::clamp(p[3], 0.0f, 1.0f);
    return {std::clamp(p[0], 0.0f, a), std::clamp(p[1], 0.0f, a), std::clamp(p[2], 0.0f, a), a};
}

template <class Component>
inline Component quantise(float v, float scale)
{
    return Component(v * scale + 0.5f);
}

template <class Component>
void writeRGBA(const float* pixels, int count, Component* out, float scale, bool swapRedBlue)
{
    for (int i = 0; i < count; ++i) {
        const Clamped c = clampPixel(pixels + 4 * i);
        out[4 * i + 0] = quantise<Component>(swapRedBlue ? c.b : c.r, scale);
        out[4 * i + 1] = quantise<Component>(c.g, scale);
        out[4 * i + 2] = quantise<Component>(swapRedBlue ? c.r : c.b, scale);
        out[4 * i + 3] = quantise<Component>(c.a, scale);
    }
}

} // namespace

void rowToWorking(const std::uint8_t* components, int count, float* out)
{
    constexpr float scale = 1.0f / 255.0f;
    for (int i = 0; i < 4 * count; ++i)
        out[i] = float(components[i]) * scale;
}

void rowToWorking(const std::uint16_t* components, int count, float* out)
{
    constexpr float scale = 1.0f / 65535.0f;
    for (int i = 0; i < 4 * count; ++i)
        out[i] = float(components[i]) * scale;
}

void rowToWorking(const float* components, int count, float* out)
{
    std::memcpy(out, components, std::size_t(count) * 4 * sizeof(float));
}

void rowFromWorking(const float* pixels, int count, PixelFormat format, void* out)
{
    switch (format) {
    case PixelFormat::RGBA8:
        writeRGBA(pixels, count, static_cast<std::uint8_t*>(out), 255.0f, false);
        return;
    case PixelFormat::BGRA8:
        writeRGBA(pixels, count, static_cast<std::uint8_t*>(out), 255.0f, true);
        return;
    case PixelFormat::RGBA16:
        writeRGBA(pixels, count, static_cast<std::uint16_t*>(out), 65535.0f, false);
        return;
    case PixelFormat::RGBAf:
        std::memcpy(out, pixels, std::size_t(count) * 4 * sizeof(float));
        return;
    case PixelFormat::Grey8: {
        auto* grey = static_cast<std::uint8_t*>(out);
        for (int i = 0; i < count; ++i) {
            const Clamped c = clampPixel(pixels + 4 * i);
            grey[i] = quantise<std::uint8_t>(
                std::min(lumaRed * c.r + lumaGreen * c.g + lumaBlue * c.b, 1.0f), 255.0f);
        }
        return;
    }
    }
}

} // namespace ci::detail
