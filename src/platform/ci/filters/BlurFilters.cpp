// CIGaussianBlur ("inputImage", "inputRadius" = the standard deviation in pixels, 10 when unset;
// 0 or less returns the input).
//
// Small radii blur at full resolution. From a radius of 6 on, the blur runs on a copy shrunk by
// the largest power of two that leaves a radius of at least 2 there (BlurShrinkPlan). Both small
// intermediates are kept during a render, so tiles share them.
#include "platform/ci/filters/BuiltInFilters.h"

#include "platform/ci/BlurShrinkPlan.h"
#include "platform/ci/detail/BoxDownsampleNode.h"
#include "platform/ci/detail/GaussianBlurNode.h"
#include "platform/ci/detail/TransformNode.h"

namespace ci::filters {

namespace {

// The least deviation left on the small copy.
constexpr double kLeastSmallRadius = 2.0;

Image gaussianBlur(const Image& input, double radius)
{
    const BlurShrinkPlan plan = BlurShrinkPlan::forRadius(radius, kLeastSmallRadius);
    const int f = plan.factor;
    if (f == 1)
        return Image(std::make_shared<detail::GaussianBlurNode>(input.node(), radius));

    auto shrunk = std::make_shared<detail::BoxDownsampleNode>(input.node(), f, f);
    shrunk->keepDuringRender();
    auto blurred = std::make_shared<detail::GaussianBlurNode>(shrunk, plan.smallRadius);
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
