// Clarity: strengthens local contrast. The detail layer is the picture minus its blur over
// 50 pixels per 1024 of width ("HighPassFilter"); a mask of its strong edges ("ClarityHelperMask"),
// blurred over 20 pixels per 1024 of width, softens the detail near hard edges ("ClarityHelper")
// so that they do not ring, and the detail is added back by the amount ("ClarityHelperBlend").
// "inputScaleForRadius" is not used: the radii follow the picture's width.
#pragma once

#include "canvas/filters/ToneAdjustmentFilter.h"

#include <memory>

class CIFilterClarity final : public ToneAdjustmentFilter {
public:
    static constexpr const char* kRegisteredName = "CIFilterClarity";

    // Registers the helper kernels, then the filter under its class name.
    static bool registerFilter();
    static std::unique_ptr<CIFilterClarity> filterWithName(const std::string& name);

    CIFilterClarity();

    static double detailBlurRadiusForWidth(double width) { return width / 1024.0 * 50.0; }
    static double edgeBlurRadiusForWidth(double width) { return width / 1024.0 * 20.0; }

protected:
    ci::Image adjusted(const ci::Image& input, double amount, double) const override;
};
