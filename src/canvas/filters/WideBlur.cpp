// Shrink, blur small, keep, scale back up (see the header).
//
// The shrink and the small blur's deviation are BlurShrinkPlan's, which keeps the whole close to a
// Gaussian of the radius asked for.
//
// The shrink reads every pixel of the picture, which is most of the work. A render computes the
// small blurred copy first, before its tiles, and that copy covers one tile or a few, so the
// shrink would run on one thread: the first halving is therefore computed first on its own, in
// as many tiles as a quarter of the picture has, and the rest of the shrink reads it.
#include "canvas/filters/WideBlur.h"

#include "canvas/filters/PixelMemoNode.h"

#include "platform/ci/BlurShrinkPlan.h"
#include "platform/ci/Filter.h"
#include "platform/ci/detail/BoxDownsampleNode.h"

namespace WideBlur {
namespace {

ci::Image gaussianBlur(const ci::Image& image, double radius)
{
    const auto blur = ci::Filter::filterWithName("CIGaussianBlur",
                                                 {{"inputImage", image}, {"inputRadius", radius}});
    return blur ? blur->outputImage() : ci::Image();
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
ci::Image smallBlurred(const ci::Image& image, const ci::BlurShrinkPlan& plan,
                       const ci::Rect& extent)
{
    const ci::Image cropped = image.croppedTo(extent);
    const ci::Image small = plan.factor == 1 ? cropped : shrunk(cropped, plan.factor);
    return PixelMemoNode::remembered(gaussianBlur(small, plan.smallRadius),
                                     PixelMemoNode::Timing::BeforeTheTiles);
}

} // namespace

ci::Image blurred(const ci::Image& image, double radius, const ci::Rect& extent,
                  FilterResultCache::Key reuseKey)
{
    if (image.isNull())
        return {};
    if (!(radius > 0))
        return image.croppedTo(extent);
    const ci::BlurShrinkPlan plan = ci::BlurShrinkPlan::forRadius(radius, kLeastSmallRadius);
    reuseKey.what += " blurred";
    reuseKey.numbers.push_back(radius);
    reuseKey.region = extent;
    const ci::Image small =
        FilterResultCache::remembered(reuseKey, [&] { return smallBlurred(image, plan, extent); });
    return small.transformed(QTransform::fromScale(plan.factor, plan.factor)).croppedTo(extent);
}

} // namespace WideBlur
