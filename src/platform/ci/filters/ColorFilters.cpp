// Colour filters, per pixel, on premultiplied pixels (c colour, a alpha; "unpremultiplied" means
// c / a, with a transparent pixel left transparent):
//   CIColorInvert       c' = a - c (that is 1 - c unpremultiplied); alpha kept
//   CIExposureAdjust    c' = c 2^EV ("inputEV", neutral 0)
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
#include "platform/ci/filters/BuiltInFilters.h"

#include "platform/ci/detail/PerPixelNode.h"

#include <array>
#include <cmath>

namespace ci::filters {

namespace {

using detail::PerPixelNode;
using Matrix3 = std::array<float, 9>;

constexpr float lumaRed = 0.2125f;
constexpr float lumaGreen = 0.7154f;
constexpr float lumaBlue = 0.0721f;

Image perPixel(const Image& input, detail::RowOperation operation)
{
    return Image(std::make_shared<PerPixelNode>(
        input.extent(), std::vector<detail::NodePtr>{input.node()}, std::move(operation)));
}

// Applies f to the unpremultiplied colour of every pixel with some alpha.
template <class F>
void forEachUnpremultiplied(float* p, int count, const F& f)
{
    for (int i = 0; i < 4 * count; i += 4) {
        const float a = p[i + 3];
        if (a <= 0)
            continue;
        float c[3] = {p[i] / a, p[i + 1] / a, p[i + 2] / a};
        f(c);
        for (int k = 0; k < 3; ++k)
            p[i + k] = c[k] * a;
    }
}

void applyMatrix3(float* p, int count, const Matrix3& m)
{
    for (int i = 0; i < 4 * count; i += 4) {
        const float r = p[i], g = p[i + 1], b = p[i + 2];
        p[i] = m[0] * r + m[1] * g + m[2] * b;
        p[i + 1] = m[3] * r + m[4] * g + m[5] * b;
        p[i + 2] = m[6] * r + m[7] * g + m[8] * b;
    }
}

// Rotation by angle about the unit grey axis u: cos I + (1 - cos) u u^T + sin [u]x.
Matrix3 hueRotation(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double third = (1.0 - c) / 3.0;
    const double root = s / std::sqrt(3.0);
    return {float(c + third),    float(third - root), float(third + root),
            float(third + root), float(c + third),    float(third - root),
            float(third - root), float(third + root), float(c + third)};
}

class ColorInvertFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image input = imageValue("inputImage");
        if (input.isNull())
            return {};
        return perPixel(input, [](float* p, const float* const*, int count) {
            for (int i = 0; i < 4 * count; i += 4)
                for (int k = 0; k < 3; ++k)
                    p[i + k] = p[i + 3] - p[i + k];
        });
    }
};

class ExposureFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image input = imageValue("inputImage");
        const double ev = numberValue("inputEV", 0.0);
        if (input.isNull() || ev == 0.0)
            return input;
        const float gain = float(std::exp2(ev));
        return perPixel(input, [gain](float* p, const float* const*, int count) {
            for (int i = 0; i < 4 * count; i += 4)
                for (int k = 0; k < 3; ++k)
                    p[i + k] *= gain;
        });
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
        if (input.isNull() || (saturation == 1 && brightness == 0 && contrast == 1))
            return input;
        return perPixel(input, [=](float* p, const float* const*, int count) {
            forEachUnpremultiplied(p, count, [=](float* c) {
                const float y = lumaRed * c[0] + lumaGreen * c[1] + lumaBlue * c[2];
                for (int k = 0; k < 3; ++k)
                    c[k] = ((y + (c[k] - y) * saturation + brightness) - 0.5f) * contrast + 0.5f;
            });
        });
    }
};

class HueAdjustFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image input = imageValue("inputImage");
        const double angle = numberValue("inputAngle", 0.0);
        if (input.isNull() || angle == 0.0)
            return input;
        const Matrix3 rotation = hueRotation(angle);
        return perPixel(input, [rotation](float* p, const float* const*, int count) {
            applyMatrix3(p, count, rotation);
        });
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
        std::array<float, 20> m{};
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 4; ++k)
                m[std::size_t(r * 4 + k)] = float(rows[std::size_t(r)].at(k));
        return perPixel(input, [m](float* p, const float* const*, int count) {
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
        });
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
