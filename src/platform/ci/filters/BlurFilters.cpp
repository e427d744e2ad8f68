// CIGaussianBlur ("inputImage", "inputRadius" = the standard deviation in pixels, 10 when unset;
// 0 or less returns the input).
//
// Small radii blur at full resolution. From a radius of 6 on, the blur runs on a copy shrunk by
// the largest power of two f that leaves a radius of at least 2 there: box-average f x f blocks,
// blur with the remaining deviation, and scale back up bilinearly. The box adds a variance of
// (f^2 - 1) / 12 and the bilinear upscale about f^2 / 6 (in full-size pixels), so the small blur
// takes sqrt(r^2 - (f^2 - 1) / 12 - f^2 / 6) / f. Cost stays near that of a radius-2 blur on
// 1 / f^2 of the pixels. Both small intermediates are kept during a render, so tiles share them.
#include "platform/ci/filters/BuiltInFilters.h"

#include "platform/ci/detail/BoxDownsampleNode.h"
#include "platform/ci/detail/GaussianBlurNode.h"
#include "platform/ci/detail/TransformNode.h"

#include <cmath>

namespace ci::filters {

namespace {

// Radii from which the shrunk path is taken, and the least radius left on the small copy.
constexpr double shrinkFromRadius = 6.0;
constexpr double leastSmallRadius = 2.0;

int shrinkFactorFor(double radius)
{
    int factor = 1;
    while (radius >= shrinkFromRadius && radius / (factor * 2) >= leastSmallRadius)
        factor *= 2;
    return factor;
}

Image gaussianBlur(const Image& input, double radius)
{
    const int f = shrinkFactorFor(radius);
    if (f == 1)
        return Image(std::make_shared<detail::GaussianBlurNode>(input.node(), radius));
    const double variance = radius * radius - (f * f - 1) / 12.0 - f * f / 6.0;
    const double smallRadius = std::sqrt(variance) / f;

    auto shrunk = std::make_shared<detail::BoxDownsampleNode>(input.node(), f, f);
    shrunk->keepDuringRender();
    auto blurred = std::make_shared<detail::GaussianBlurNode>(shrunk, smallRadius);
    blurred->keepDuringRender();
    return Image(std::make_shared<detail::TransformNode>(blurred, QTransform::fromScale(f, f)));
}

class GaussianBlurFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image input = imageValue("inputImage");
        const double radius = numberValue("inputRadius", 10.0);
        if (input.isNull() || !(radius > 0))
            return input;
        return gaussianBlur(input, radius);
    }
};

} // namespace

void registerBlurFilters(const Registrar& add)
{
    add("CIGaussianBlur", make<GaussianBlurFilter>());
}

} // namespace ci::filters
