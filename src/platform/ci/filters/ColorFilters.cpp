// Colour filters (c colour, a alpha; "unpremultiplied" means c / a):
//   CIColorInvert       1 - c unpremultiplied, alpha kept
//   CIExposureAdjust    c 2^EV ("inputEV", neutral 0)
//   CIColorControls     unpremultiplied: saturation s about the Rec. 709 luma Y
//                       (c = Y + (c - Y) s), then brightness b (c + b), then contrast k about
//                       middle grey ((c - 0.5) k + 0.5); "inputSaturation" 1, "inputBrightness" 0,
//                       "inputContrast" 1 are neutral
//   CIHueAdjust         rotation of the colour about the grey axis by "inputAngle" radians
//                       (Rodrigues' formula about (1, 1, 1) / sqrt 3; neutral 0)
//   CIColorMatrix       unpremultiplied (r, g, b, a) -> (R.v + bias r, G.v + bias g, B.v + bias b,
//                       A.v + bias a), then premultiplied by the new alpha ("inputRVector",
//                       "inputGVector", "inputBVector", "inputAVector", "inputBiasVector";
//                       identity rows and zero bias are neutral)
// At their neutral values these filters return their input image itself.
//
// Multiplied out on premultiplied pixels, every one of these except a colour matrix that changes
// alpha is an affine map of (r, g, b, a) that keeps alpha: e.g. colour controls give
// k s c + k (1 - s) Y + a (k (b - 0.5) + 0.5). They are built as such matrices, which the graph
// folds together (detail::ColorAffineNode).
#include "platform/ci/filters/BuiltInFilters.h"

#include "platform/ci/detail/ColorAffineNode.h"
#include "platform/ci/detail/PerPixelNode.h"

#include <array>
#include <cmath>

namespace ci::filters {

namespace {

using detail::ColorAffine;
using detail::ColorAffineNode;

constexpr std::array<float, 3> kLuma = {0.2125f, 0.7154f, 0.0721f};

ColorAffine invertMatrix()
{
    return {{{-1, 0, 0, 1}, {0, -1, 0, 1}, {0, 0, -1, 1}}};
}

ColorAffine gainMatrix(float gain)
{
    return {{{gain, 0, 0, 0}, {0, gain, 0, 0}, {0, 0, gain, 0}}};
}

ColorAffine colorControlsMatrix(float saturation, float brightness, float contrast)
{
    ColorAffine m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m[i][j] = contrast * (1 - saturation) * kLuma[std::size_t(j)] +
                      (i == j ? contrast * saturation : 0.0f);
        m[i][3] = contrast * (brightness - 0.5f) + 0.5f;
    }
    return m;
}

// Rotation by angle about the unit grey axis u: cos I + (1 - cos) u u^T + sin [u]x.
ColorAffine hueMatrix(double angle)
{
    const float c = float(std::cos(angle));
    const float third = float((1.0 - std::cos(angle)) / 3.0);
    const float root = float(std::sin(angle) / std::sqrt(3.0));
    return {{{c + third, third - root, third + root, 0},
             {third + root, c + third, third - root, 0},
             {third - root, third + root, c + third, 0}}};
}

class ColorInvertFilter final : public Filter {
public:
    Image outputImage() const override
    {
        return ColorAffineNode::applied(imageValue("inputImage"), invertMatrix());
    }
};

class ExposureFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image input = imageValue("inputImage");
        const double ev = numberValue("inputEV", 0.0);
        if (ev == 0.0)
            return input;
        return ColorAffineNode::applied(input, gainMatrix(float(std::exp2(ev))));
    }
};

class ColorControlsFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image input = imageValue("inputImage");
        const float saturation = float(numberValue("inputSaturation", 1.0));
        const float brightness = float(numberValue("inputBrightness", 0.0));
        const float contrast = float(numberValue("inputContrast", 1.0));
        if (saturation == 1 && brightness == 0 && contrast == 1)
            return input;
        return ColorAffineNode::applied(input,
                                        colorControlsMatrix(saturation, brightness, contrast));
    }
};

class HueAdjustFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image input = imageValue("inputImage");
        const double angle = numberValue("inputAngle", 0.0);
        if (angle == 0.0)
            return input;
        return ColorAffineNode::applied(input, hueMatrix(angle));
    }
};

class ColorMatrixFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image input = imageValue("inputImage");
        const std::array<Vector, 5> rows = {
            vectorValue("inputRVector", {1, 0, 0, 0}), vectorValue("inputGVector", {0, 1, 0, 0}),
            vectorValue("inputBVector", {0, 0, 1, 0}), vectorValue("inputAVector", {0, 0, 0, 1}),
            vectorValue("inputBiasVector", {0, 0, 0, 0})};
        if (input.isNull() || isIdentity(rows))
            return input;
        if (keepsAlphaLinear(rows)) {
            // Premultiplied: colour rows act on c, the colour bias scales with a.
            ColorAffine m{};
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j)
                    m[i][j] = float(rows[std::size_t(i)].at(j));
                m[i][3] = float(rows[4].at(i));
            }
            return ColorAffineNode::applied(input, m);
        }
        return general(input, rows);
    }

private:
    static bool isIdentity(const std::array<Vector, 5>& rows)
    {
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 4; ++k)
                if (rows[std::size_t(r)].at(k) != (r == k ? 1.0 : 0.0))
                    return false;
        return true;
    }

    // Alpha untouched and colour not weighted by alpha.
    static bool keepsAlphaLinear(const std::array<Vector, 5>& rows)
    {
        return rows[0].at(3) == 0 && rows[1].at(3) == 0 && rows[2].at(3) == 0 &&
               rows[3] == Vector{0, 0, 0, 1} && rows[4].at(3) == 0;
    }

    static Image general(const Image& input, const std::array<Vector, 5>& rows)
    {
        std::array<float, 20> m{};
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 4; ++k)
                m[std::size_t(r * 4 + k)] = float(rows[std::size_t(r)].at(k));
        auto unpremultipliedMatrix = [m](float* p, const float* const*, int count) {
            for (int i = 0; i < 4 * count; i += 4) {
                const float a = p[i + 3];
                const float inverse = a > 0 ? 1.0f / a : 0.0f;
                const float v[4] = {p[i] * inverse, p[i + 1] * inverse, p[i + 2] * inverse, a};
                float o[4];
                for (int r = 0; r < 4; ++r)
                    o[r] = m[r * 4] * v[0] + m[r * 4 + 1] * v[1] + m[r * 4 + 2] * v[2] +
                           m[r * 4 + 3] * v[3] + m[16 + r];
                for (int k = 0; k < 3; ++k)
                    p[i + k] = o[k] * o[3];
                p[i + 3] = o[3];
            }
        };
        return Image(std::make_shared<detail::PerPixelNode>(
            input.extent(), std::vector<detail::NodePtr>{input.node()}, unpremultipliedMatrix));
    }
};

} // namespace

void registerColorFilters(const Registrar& add)
{
    add("CIColorInvert", make<ColorInvertFilter>());
    add("CIExposureAdjust", make<ExposureFilter>());
    add("CIColorControls", make<ColorControlsFilter>());
    add("CIHueAdjust", make<HueAdjustFilter>());
    add("CIColorMatrix", make<ColorMatrixFilter>());
}

} // namespace ci::filters
