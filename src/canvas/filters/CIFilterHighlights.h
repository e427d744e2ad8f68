// Highlights: lowers the light tones of the picture through a wide soft mask of what lies above
// a luminance of 0.7 ("HighlightsHelper"), blurred by 30 pixels at full size
// (30 x "inputScaleForRadius"), blended by the amount ("HighlightsHelperBlend").
#pragma once

#include "canvas/filters/ToneAdjustmentFilter.h"

#include <memory>

class CIFilterHighlights final : public ToneAdjustmentFilter {
public:
    static constexpr const char* kRegisteredName = "CIFilterHighlights";
    // Luminance above which the mask starts.
    static constexpr double kMaskThreshold = 0.7;

    // Registers the helper kernels, then the filter under its class name.
    static bool registerFilter();
    static std::unique_ptr<CIFilterHighlights> filterWithName(const std::string& name);

    CIFilterHighlights();

    static double blurRadiusForScale(double scaleForRadius) { return scaleForRadius * 30.0; }

protected:
    ci::Image adjusted(const ci::Image& input, double amount, double scaleForRadius) const override;
};
