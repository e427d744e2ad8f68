// Shrink, blur small, keep, scale back up (see the header).
//
// Shrinking by f averages f x f boxes, which adds a variance of (f^2 - 1) / 12, and the bilinear
// scale back up adds about f^2 / 6 (both in full-size pixels); the small blur makes up the rest
// of radius^2, so the whole stays close to a Gaussian of the radius asked for.
//
// The shrink reads every pixel of the picture, which is most of the work. A render computes the
// small blurred copy first, before its tiles, and that copy covers one tile or a few, so the
// shrink would run on one thread: the first halving is therefore computed first on its own, in
// as many tiles as a quarter of the picture has, and the rest of the shrink reads it.
#include "canvas/filters/WideBlur.h"

#include "canvas/filters/PixelMemoNode.h"

#include "platform/ci/Filter.h"
#include "platform/ci/detail/BoxDownsampleNode.h"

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

// image averaged over factor x factor boxes (factor a power of two, at least 2).
ci::Image shrunk(const ci::Image& image, int factor)
{
    auto half = std::make_shared<ci::detail::BoxDownsampleNode>(image.node(), 2, 2);
    half->keepDuringRender();
    const ci::Image halved(std::move(half));
    const double rest = 2.0 / factor;
    return halved.transformed(QTransform::fromScale(rest, rest));
}

// The small blurred copy of image, kept (see the header).
ci::Image smallBlurred(const ci::Image& image, double radius, const ci::Rect& extent, int factor)
{
    const ci::Image cropped = image.croppedTo(extent);
    const ci::Image small = factor == 1 ? cropped : shrunk(cropped, factor);
    return PixelMemoNode::remembered(gaussianBlur(small, smallRadiusFor(radius, factor)),
                                     PixelMemoNode::Timing::BeforeTheTiles);
}

}  // namespace

int shrinkFactorFor(double radius)
{
    int factor = 1;
    while (factor < maxShrinkFactor && radius / (factor * 2) >= leastSmallRadius)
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
    const ci::Image small = FilterResultCache::remembered(
        reuseKey, [&] { return smallBlurred(image, radius, extent, factor); });
    return small.transformed(QTransform::fromScale(factor, factor)).croppedTo(extent);
}

}  // namespace WideBlur
