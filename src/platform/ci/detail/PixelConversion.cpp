// Row conversions; plain loops the compiler vectorises.
#include "platform/ci/detail/PixelConversion.h"

#include "platform/ci/Rgba.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ci::detail {

namespace {

// Clamped to a valid premultiplied pixel (alpha in 0..1, colour in 0..alpha) and quantised.
template <class Component, bool SwapRedBlue>
void writeRGBAScalar(const float* pixels, int count, Component* out, float scale)
{
    // Swapping where red and blue are written produces BGRA order from the same loop.
    constexpr int kRed = SwapRedBlue ? 2 : 0;
    constexpr int kBlue = SwapRedBlue ? 0 : 2;
    for (int i = 0; i < count; ++i) {
        const float* p = pixels + 4 * i;
        Component* o = out + 4 * i;
        // Alpha is clamped first, and each colour is clamped to 0..a. Adding 0.5 before truncating
        // rounds to nearest. Example: a = 0.5 and red 0.7 gives min(0.7, 0.5) = 0.5, then 0.5 *
        // 255 + 0.5 = 128.
        const float a = clamp01(p[3]);
        o[kRed] = Component(std::min(std::max(p[0], 0.0f), a) * scale + 0.5f);
        o[1] = Component(std::min(std::max(p[1], 0.0f), a) * scale + 0.5f);
        o[kBlue] = Component(std::min(std::max(p[2], 0.0f), a) * scale + 0.5f);
        o[3] = Component(a * scale + 0.5f);
    }
}

#ifdef __SSE2__
// The same for 8 bits, a pixel per vector (the hottest loop of a display render).
template <bool SwapRedBlue> void writeRGBA8(const float* pixels, int count, std::uint8_t* out)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    for (int i = 0; i < count; ++i) {
        __m128 v = _mm_loadu_ps(pixels + 4 * i);
        // The shuffle takes lanes 2, 1, 0, 3, which exchanges red and blue and leaves green and
        // alpha in place.
        if constexpr (SwapRedBlue)
            v = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 1, 2));
        // Mask 0xFF copies lane 3 (alpha) into every lane before it is clamped to 0..1.
        const __m128 alpha = _mm_min_ps(_mm_max_ps(_mm_shuffle_ps(v, v, 0xFF), zero), one);
        // Clamping every lane to 0..alpha also leaves the alpha lane equal to the clamped alpha.
        v = _mm_min_ps(_mm_max_ps(v, zero), alpha);
        const __m128i whole = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, scale), half));
        // Two packs narrow the four 32-bit values to bytes: signed to 16 bits, then unsigned
        // saturating to 8 bits. The four channels end up in the low 32 bits.
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(whole, whole), whole);
        const int bytes = _mm_cvtsi128_si32(packed);
        // memcpy writes the four bytes to out without needing it aligned.
        std::memcpy(out + 4 * i, &bytes, 4);
    }
}
#else
// Without SSE2, the same clamping and rounding run through the scalar writer with scale 255.
template <bool SwapRedBlue> void writeRGBA8(const float* pixels, int count, std::uint8_t* out)
{
    writeRGBAScalar<std::uint8_t, SwapRedBlue>(pixels, count, out, 255.0f);
}
#endif

} // namespace

// Each of the 4 * count components is mapped to 0..1 by multiplying with 1/255. Example: 128
// becomes about 0.502.
void rowToWorking(const std::uint8_t* components, int count, float* out)
{
    constexpr float kScale = 1.0f / 255.0f;
    for (int i = 0; i < 4 * count; ++i)
        out[i] = float(components[i]) * kScale;
}

void rowToWorking(const std::uint16_t* components, int count, float* out)
{
    constexpr float kScale = 1.0f / 65535.0f;
    for (int i = 0; i < 4 * count; ++i)
        out[i] = float(components[i]) * kScale;
}

// Float samples are already in the working layout, so the 4 * count floats are copied as they are.
void rowToWorking(const float* components, int count, float* out)
{
    std::memcpy(out, components, std::size_t(count) * 4 * sizeof(float));
}

// Each format writes count pixels. A format not listed here writes nothing.
void rowFromWorking(const float* pixels, int count, PixelFormat format, void* out)
{
    switch (format) {
    case PixelFormat::RGBA8:
        writeRGBA8<false>(pixels, count, static_cast<std::uint8_t*>(out));
        return;
    case PixelFormat::BGRA8:
        writeRGBA8<true>(pixels, count, static_cast<std::uint8_t*>(out));
        return;
    case PixelFormat::RGBA16:
        writeRGBAScalar<std::uint16_t, false>(pixels, count, static_cast<std::uint16_t*>(out),
                                              65535.0f);
        return;
    // The float output is copied without clamping, so values outside 0..1 pass through.
    case PixelFormat::RGBAf:
        std::memcpy(out, pixels, std::size_t(count) * 4 * sizeof(float));
        return;
    // One byte per pixel. The luma of the clamped premultiplied colour is capped at 1, then scaled
    // and rounded like the colour bytes.
    case PixelFormat::Grey8: {
        auto* grey = static_cast<std::uint8_t*>(out);
        for (int i = 0; i < count; ++i) {
            const float* p = pixels + 4 * i;
            const float a = clamp01(p[3]);
            const float luma =
                ci::luma(std::min(std::max(p[0], 0.0f), a), std::min(std::max(p[1], 0.0f), a),
                         std::min(std::max(p[2], 0.0f), a));
            grey[i] = std::uint8_t(std::min(luma, 1.0f) * 255.0f + 0.5f);
        }
        return;
    }
    }
}

} // namespace ci::detail
