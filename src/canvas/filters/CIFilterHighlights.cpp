// The highlights graph: mask, wide blur, blend.
#include "canvas/filters/CIFilterHighlights.h"

#include "canvas/filters/CICustomFilter.h"
#include "canvas/filters/CICustomFilterTwoImages.h"
#include "canvas/filters/FilterClassRegistration.h"
#include "canvas/filters/WideBlur.h"

// The helpers' registration results are ignored, and only the class registration is answered.
bool CIFilterHighlights::registerFilter()
{
    CICustomFilter::registerFilter("HighlightsHelper");
    CICustomFilterTwoImages::registerFilter("HighlightsHelperBlend");
    return registerFilterClass<CIFilterHighlights>(kRegisteredName);
}

std::unique_ptr<CIFilterHighlights> CIFilterHighlights::filterWithName(const std::string&)
{
    return std::make_unique<CIFilterHighlights>();
}

CIFilterHighlights::CIFilterHighlights() : ToneAdjustmentFilter(kRegisteredName)
{
}

ci::Image CIFilterHighlights::adjusted(const ci::Image& input, double amount,
                                       double scaleForRadius) const
{
    // The threshold goes to the mask kernel as inputParam1.
    const ci::Image mask = CICustomFilter::outputOf("HighlightsHelper", input, {kMaskThreshold});
    // Example: a scaleForRadius of 0.5 blurs the mask over 15 pixels.
    const ci::Image blurredMask = WideBlur::blurred(mask, blurRadiusForScale(scaleForRadius),
                                                    input.extent(), reuseKey("mask", input, {}));
    // The input is the first image, so the output covers its extent. The blurred mask is the
    // second image, and the amount is the only parameter.
    return CICustomFilterTwoImages::outputOf("HighlightsHelperBlend", input, blurredMask, {amount});
}
