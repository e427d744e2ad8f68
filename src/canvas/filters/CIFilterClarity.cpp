// The clarity graph: detail layer, edge mask, softened detail, blend.
#include "canvas/filters/CIFilterClarity.h"

#include "canvas/filters/CICustomFilter.h"
#include "canvas/filters/CICustomFilterTwoImages.h"
#include "canvas/filters/FilterClassRegistration.h"
#include "canvas/filters/WideBlur.h"

// The helpers' registration results are not checked; only the filter's own result is returned. The
// calls in adjusted build their filters directly by name.
bool CIFilterClarity::registerFilter()
{
    CICustomFilterTwoImages::registerFilter("ClarityHelper");
    CICustomFilterTwoImages::registerFilter("ClarityHelperBlend");
    CICustomFilter::registerFilter("ClarityHelperMask");
    return registerFilterClass<CIFilterClarity>(kRegisteredName);
}

std::unique_ptr<CIFilterClarity> CIFilterClarity::filterWithName(const std::string&)
{
    return std::make_unique<CIFilterClarity>();
}

CIFilterClarity::CIFilterClarity() : ToneAdjustmentFilter(kRegisteredName)
{
}

// The third argument is ignored, and both radii come from the width. A picture 2048 wide is
// blurred over 100 pixels for the detail and over 40 for the edge mask.
ci::Image CIFilterClarity::adjusted(const ci::Image& input, double amount, double) const
{
    const ci::Rect e = input.extent();
    const double width = e.width;
    const ci::Image blurred = WideBlur::blurred(input, detailBlurRadiusForWidth(width), e,
                                                reuseKey("picture", input, {}));
    // Each step feeds the next: the detail layer comes from the input and its blur, and the mask
    // comes from the detail.
    const ci::Image detail = CICustomFilterTwoImages::outputOf("HighPassFilter", input, blurred);
    const ci::Image edges = CICustomFilter::outputOf("ClarityHelperMask", detail);
    const ci::Image blurredEdges =
        WideBlur::blurred(edges, edgeBlurRadiusForWidth(width), e, reuseKey("edges", input, {}));
    const ci::Image softDetail =
        CICustomFilterTwoImages::outputOf("ClarityHelper", detail, blurredEdges);
    // The amount is rounded to single precision before it is passed as the blend's only parameter.
    return CICustomFilterTwoImages::outputOf("ClarityHelperBlend", input, softDetail,
                                             {float(amount)});
}
