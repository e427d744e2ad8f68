// Named colours of the crop view, from linear light to sRGB.
#include "app/imageview/ImageViewColors.h"

#include <algorithm>
#include <cmath>

namespace ImageViewColors {

namespace {

// The sRGB transfer curve for one linear component.
double encoded(double linear)
{
    const double c = std::clamp(linear, 0.0, 1.0);
    // The input is clamped first, so pow never sees a negative base. The curve is linear below
    // 0.0031308 and a 1/2.4 power above it. Example: linear 0.5 encodes to about 0.735.
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

} // namespace

QColor fromLinear(double red, double green, double blue, double alpha)
{
    return QColor::fromRgbF(static_cast<float>(encoded(red)), static_cast<float>(encoded(green)),
                            static_cast<float>(encoded(blue)),
                            static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

const QColor& backgroundColorRef()
{
    // A function-local static is built once, on the first call; C++ makes that first construction
    // thread-safe. The returned reference stays valid until the process exits.
    static const QColor color = fromLinear(0, 0, 0, 0);
    return color;
}

const QColor& layerBackgroundColor()
{
    static const QColor color = fromLinear(0, 0, 0, 0.5);
    return color;
}

const QColor& grayCGColor()
{
    // Linear 0.64 encodes to about 0.82 in sRGB.
    static const QColor color = fromLinear(0.64, 0.64, 0.64, 1);
    return color;
}

const QColor& yellowCGColor()
{
    static const QColor color = fromLinear(1, 0.85f, 0.24f, 1);
    return color;
}

const QColor& whiteColor()
{
    static const QColor color = fromLinear(1, 1, 1, 1);
    return color;
}

const QColor& blackColor()
{
    static const QColor color = fromLinear(0, 0, 0, 1);
    return color;
}

} // namespace ImageViewColors
