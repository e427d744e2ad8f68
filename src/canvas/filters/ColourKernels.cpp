// Colour kernels of the adjustment chain (see the header for what each computes).
#include "canvas/filters/ColourKernels.h"

#include <algorithm>

namespace ColourKernels {

Rgba setAlpha(const Rgba& pixel, float alpha)
{
    Rgba plain = pixel.unpremultiplied();
    plain.a = clamp01(alpha);
    return plain.premultiplied();
}

Rgba cropColorValues(const Rgba& pixel)
{
    const float alpha = clamp01(pixel.a);
    return {std::clamp(pixel.r, 0.0f, alpha), std::clamp(pixel.g, 0.0f, alpha),
            std::clamp(pixel.b, 0.0f, alpha), alpha};
}

Rgba dodgeLighten(const Rgba& pixel, float amount)
{
    const float gain = 1.0f / (1.0f - std::min(amount, kMaxDodgeAmount));
    const Rgba plain = pixel.unpremultiplied();
    // Values already above white are left where they are rather than pulled down to it.
    const auto dodge = [gain](float c) { return std::min(c * gain, std::max(c, 1.0f)); };
    return Rgba{dodge(plain.r), dodge(plain.g), dodge(plain.b), plain.a}.premultiplied();
}

Rgba highPassFilter(const Rgba& picture, const Rgba& blurred)
{
    const Rgba p = picture.unpremultiplied();
    const Rgba q = blurred.unpremultiplied();
    return Rgba{p.r - q.r + kDetailMidGrey, p.g - q.g + kDetailMidGrey, p.b - q.b + kDetailMidGrey,
                p.a}
        .premultiplied();
}

} // namespace ColourKernels
