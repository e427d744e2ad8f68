// Colour temperature and tint: moves the white point of the picture from the black-body colour of
// "inputNeutral" to that of "inputTargetNeutral" (kelvin), with "tintValue" scaling the green of
// the target (1 leaves it, 0 divides it by 2.5, 2 by 0.2). The picture goes through three colour
// matrices (into a cone-like space, the white-point gains, back) and is then clamped to the
// displayable range ("CropColorValues"). 6500 K to 6500 K with tint 1 is the identity, up to the
// rounding of the matrices, followed by the clamp.
#pragma once

#include "platform/ci/Filter.h"

#include <array>
#include <memory>

class CIFilterColorTemperature final : public ci::Filter {
public:
    static constexpr const char* kRegisteredName = "CIFilterColorTemperature";
    // The least divisor of the target's green: tints of about 2.25 and above would bring it to
    // zero or below, and are held here instead.
    static constexpr float kMinimumTintDivisor = 0.001f;

    using Vector4 = std::array<double, 4>;
    struct ColorMatrix {
        Vector4 red, green, blue;
    };

    static bool registerFilter();
    static std::unique_ptr<CIFilterColorTemperature> filterWithName(const std::string& name);

    CIFilterColorTemperature() = default;

    // The black-body colour for a temperature: the table row of the whole hundred of kelvin at or
    // below it, clamped to 2000 K .. 40000 K.
    static void getBlackBodyColorR(float& red, float& green, float& blue, float temperature);

    // c of the tint: 2.5 - 3h for h = tint / 2 up to 0.5, then 1 - 1.6 (h - 0.5), never below
    // minimumTintDivisor.
    static float tintDivisor(float tint);

    // The three matrices for the inputs, in the order they are applied.
    static std::array<ColorMatrix, 3> matrices(float neutral, float targetNeutral, float tint);

    ci::Image outputImage() const override;

private:
    static ci::Image colourTransformed(const ci::Image& input,
                                       const std::array<ColorMatrix, 3>& matrices);
};
