// The shadows graph: mean, mask, wide blur, blend.
#include "canvas/filters/CIFilterShadows.h"

#include "canvas/filters/CICustomFilter.h"
#include "canvas/filters/CICustomFilterTwoImages.h"
#include "canvas/filters/FilterClassRegistration.h"
#include "canvas/filters/StretchedPixelNode.h"
#include "canvas/filters/WideBlur.h"

// The three helper kernels are registered before the filter's own name.
bool CIFilterShadows::registerFilter()
{
    CICustomFilter::registerFilter("ShadowsHelper");
    CICustomFilterTwoImages::registerFilter("ShadowsHelperMask");
    CICustomFilterTwoImages::registerFilter("ShadowsHelperBlend");
    return registerFilterClass<CIFilterShadows>(kRegisteredName);
}

std::unique_ptr<CIFilterShadows> CIFilterShadows::filterWithName(const std::string&)
{
    return std::make_unique<CIFilterShadows>();
}

CIFilterShadows::CIFilterShadows() : ToneAdjustmentFilter(kRegisteredName)
{
}

double CIFilterShadows::blurRadiusForExtent(const ci::Rect& extent)
{
    // The width is narrowed to float before scaling, so a 4000-wide extent gives exactly 200.
    return float(extent.width) * 0.05f;
}

double CIFilterShadows::maskReachForAmount(double amount)
{
    // The reach grows with the square of the amount: 0.5 gives 1.25 and 1 gives 5. A negative
    // amount reaches as far as its positive.
    return amount * amount * 5.0;
}

ci::Image CIFilterShadows::flatMeanOf(const ci::Image& input)
{
    const ci::Rect e = input.extent();
    // The area average gives the picture's mean colour. If the platform has no CIAreaAverage, the
    // result is null.
    const auto average = ci::Filter::filterWithName(
        "CIAreaAverage", {{"inputImage", input}, {"inputExtent", ci::Vector::fromRect(e)}});
    if (!average)
        return {};
    // The mean is cropped and then stretched over the whole extent, so every pixel of the mask is
    // judged against the same flat mean.
    return StretchedPixelNode::stretchedOver(average->outputImage().croppedTo(e), e);
}

ci::Image CIFilterShadows::adjusted(const ci::Image& input, double amount, double) const
{
    const ci::Rect e = input.extent();
    const double reach = maskReachForAmount(amount);
    const ci::Image mask =
        CICustomFilterTwoImages::outputOf("ShadowsHelper", input, flatMeanOf(input), {reach});
    // The reuse key holds the input and the reach, not the amount itself.
    const ci::Image blurredMask =
        WideBlur::blurred(mask, blurRadiusForExtent(e), e, reuseKey("mask", input, {reach}));
    // The blend takes the raw amount, while the mask above took the squared reach.
    return CICustomFilterTwoImages::outputOf("ShadowsHelperBlend", input, blurredMask, {amount});
}
