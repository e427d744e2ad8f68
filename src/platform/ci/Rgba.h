// One working-space pixel as kernels see it: float red, green, blue and alpha, the colour
// premultiplied by alpha. Small helpers for the kernels that need the plain colour, the Rec. 709
// luma weights the grey conversions and the detail filters share, and clamping to 0..1.
#pragma once

#include <algorithm>

namespace ci {

// Rec. 709 luma weights.
inline constexpr float kLumaRed = 0.2126f;
inline constexpr float kLumaGreen = 0.7152f;
inline constexpr float kLumaBlue = 0.0722f;

// Rec. 709 luma of colour components as they stand.
inline float luma(float r, float g, float b)
{
    return kLumaRed * r + kLumaGreen * g + kLumaBlue * b;
}

inline float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    static Rgba fromPointer(const float* p) { return {p[0], p[1], p[2], p[3]}; }
    void store(float* p) const
    {
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }

    // A grey of value v, opaque: the form every mask takes.
    static Rgba opaqueGrey(float v) { return {v, v, v, 1.0f}; }

    // The plain colour (alpha kept); a transparent pixel has none and gives black.
    Rgba unpremultiplied() const
    {
        if (!(a > 0.0f))
            return {0.0f, 0.0f, 0.0f, a};
        if (a == 1.0f)
            return *this;
        const float inverse = 1.0f / a;
        return {r * inverse, g * inverse, b * inverse, a};
    }
    // The plain colour back into the working space.
    Rgba premultiplied() const { return {r * a, g * a, b * a, a}; }

    // Rec. 709 luminance of the colour components as they stand.
    float luminance() const { return luma(r, g, b); }

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

} // namespace ci
