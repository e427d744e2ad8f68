// sRGB <-> CIE L*a*b* in double precision, with the sRGB matrices rounded to four places.
#include "engine/filters/ColorConvertor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

using Triple = std::array<double, 3>;

constexpr double kReferenceX = 95.047; // white point, 0-100 scale
constexpr double kReferenceY = 100.0;
constexpr double kReferenceZ = 100.0;    // not the D65 108.883; the inverse matches it
constexpr double kLabEpsilon = 0.008856; // below it the cube root gives way to a line
constexpr double kLabSlope = 7.787;
constexpr double kLabOffset = 16.0 / 116.0;
constexpr double kAbShift = 100.0; // a and b are stored shifted into positive numbers

// sRGB decoding of a 0-1 value to linear light, a 2.4 power curve above 0.04045 and a line below:
// 0.5 gives about 0.214.
double linearFromEncoded(double v)
{
    return v > 0.04045 ? std::pow((v + 0.055) / 1.055, 2.4) : v / 12.92;
}

// Inverse of linearFromEncoded; 0.0031308 is 0.04045 / 12.92, where the line and the curve meet.
double encodedFromLinear(double v)
{
    return v > 0.0031308 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v;
}

// The L*a*b* curve; at kLabEpsilon both branches give about 0.2069, so it is continuous.
double labCompand(double t)
{
    return t > kLabEpsilon ? std::cbrt(t) : kLabSlope * t + kLabOffset;
}

double labExpand(double t)
{
    // Comparing the cube with kLabEpsilon picks the same branch as labCompand, for t above or
    // below about 0.2069.
    const double cube = t * t * t;
    return cube > kLabEpsilon ? cube : (t - kLabOffset) / kLabSlope;
}

// Channels 0-255 in; L, a and b out, unshifted. White (255, 255, 255) gives X 95.05, Y 100 and Z
// 108.9, hence L 100, a about 0 and b about -5.8 with the Z reference of 100.
Triple labFromRgb(const Triple& rgb)
{
    const double r = linearFromEncoded(rgb[0] / 255);
    const double g = linearFromEncoded(rgb[1] / 255);
    const double b = linearFromEncoded(rgb[2] / 255);
    const double x = 100 * (0.4124 * r + 0.3576 * g + 0.1805 * b);
    const double y = 100 * (0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double z = 100 * (0.0193 * r + 0.1192 * g + 0.9505 * b);
    const double fx = labCompand(x / kReferenceX);
    const double fy = labCompand(y / kReferenceY);
    const double fz = labCompand(z / kReferenceZ);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Reverses labFromRgb step by step with the same reference, then applies the inverse matrix and
// sRGB encoding, scaled to 0-255.
Triple rgbFromLab(const Triple& lab)
{
    const double fy = (lab[0] + 16) / 116;
    const double fx = fy + lab[1] / 500;
    const double fz = fy - lab[2] / 200;
    const double x = labExpand(fx) * kReferenceX / 100;
    const double y = labExpand(fy) * kReferenceY / 100;
    const double z = labExpand(fz) * kReferenceZ / 100;
    const double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    const double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    const double b = 0.0557 * x - 0.2040 * y + 1.0570 * z;
    return {255 * encodedFromLinear(r), 255 * encodedFromLinear(g), 255 * encodedFromLinear(b)};
}

} // namespace

ColorConvertor::ColorConvertor(MaskedImagePtr image) : image_(image)
{
    if (!image_)
        throw std::invalid_argument("ColorConvertor needs an image");
}

void ColorConvertor::RGB_to_CIELab()
{
    // With no pixels the log shows these starting values, 1000 and -1000.
    Triple least{1000, 1000, 1000};
    Triple greatest{-1000, -1000, -1000};
    MaskedImage::pixel_t* pixels = image_->data();
    for (std::size_t i = 0; i < image_->pixelCount(); ++i) {
        MaskedImage::pixel_t& p = pixels[i];
        const Triple lab = labFromRgb({p.red, p.green, p.blue});
        for (std::size_t c = 0; c < 3; ++c) {
            least[c] = std::min(least[c], lab[c]);
            greatest[c] = std::max(greatest[c], lab[c]);
        }
        // The fields are floats, so L*a*b* values keep their fractions until CIELab_to_RGB.
        p.red = static_cast<float>(lab[0]);
        // a and b are shifted by kAbShift here and unshifted in CIELab_to_RGB before rgbFromLab;
        // the two must stay paired.
        p.green = static_cast<float>(lab[1] + kAbShift);
        p.blue = static_cast<float>(lab[2] + kAbShift);
    }
    std::printf("min: (%f, %f, %f)\n", least[0], least[1], least[2]);
    std::printf("max: (%f, %f, %f)\n", greatest[0], greatest[1], greatest[2]);
}

void ColorConvertor::CIELab_to_RGB()
{
    MaskedImage::pixel_t* pixels = image_->data();
    for (std::size_t i = 0; i < image_->pixelCount(); ++i) {
        MaskedImage::pixel_t& p = pixels[i];
        const Triple rgb = rgbFromLab({p.red, p.green - kAbShift, p.blue - kAbShift});
        p.red = static_cast<float>(rgb[0]);
        p.green = static_cast<float>(rgb[1]);
        p.blue = static_cast<float>(rgb[2]);
    }
}
