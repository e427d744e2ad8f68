// Shrink, blur small, keep, scale back up (see the header).
//
// Shrinking by f averages f x f boxes, which adds a variance of (f^2 - 1) / 12, and the bilinear
// scale back up adds about f^2 / 6 (both in full-size pixels); the small blur makes up the rest
// of radius^2, so the whole stays close to a Gaussian of the radius asked for.
#include "canvas/filters/WideBlur.h"

#include "platform/ci/Filter.h"

#include <cmath>

namespace WideBlur {
namespace {

ci::Image gaussianBlur(const ci::Image& image, double radius)
{
    const auto blur = ci::Filter::filterWithName("CIGaussianBlur",
                                                 {{"inputImage", image}, {"inputRadius", radius}});
    return blur ? blur->outputImage() : ci::Image();
}

double smallRadiusFor(double radius, int factor)
{
    if (factor == 1)
        return radius;
    const double f2 = double(factor) * factor;
    const double variance = radius * radius - (f2 - 1) / 12.0 - f2 / 6.0;
    return std::sqrt(std::max(variance, 0.0)) / factor;
}

}  // namespace

int shrinkFactorFor(double radius)
{
    int factor = 1;
    while (radius / (factor * 2) >= leastSmallRadius)
        factor *= 2;
    return factor;
}

ci::Image blurred(const ci::Image& image, double radius, const ci::Rect& extent,
                  FilterResultCache::Key reuseKey)
{
    if (image.isNull())
        return {};
    if (!(radius > 0))
        return image.croppedTo(extent);
    const int factor = shrinkFactorFor(radius);
    reuseKey.what += " blurred";
    reuseKey.numbers.push_back(radius);
    reuseKey.region = extent;
    const ci::Image smallBlurred = FilterResultCache::remembered(reuseKey, [&] {
        const ci::Image small = image.croppedTo(extent).transformed(
            QTransform::fromScale(1.0 / factor, 1.0 / factor));
        return gaussianBlur(small, smallRadiusFor(radius, factor));
    });
    return smallBlurred.transformed(QTransform::fromScale(factor, factor)).croppedTo(extent);
}

}  // namespace WideBlur
