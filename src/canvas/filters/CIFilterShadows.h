// Shadows: lifts the dark tones of the picture, judged against its mean, through a wide soft mask.
// The mask ("ShadowsHelper") marks what is darker than the mean, reaching lighter tones as the
// amount grows (reach = amount^2 x 5); it is blurred over 5 % of the picture's width and the
// picture is blended through it by the amount ("ShadowsHelperBlend"). "inputScaleForRadius" is
// not used: the blur follows the picture's width.
#pragma once

#include "canvas/filters/ToneAdjustmentFilter.h"

#include <memory>

class CIFilterShadows final : public ToneAdjustmentFilter {
public:
    static constexpr const char* kRegisteredName = "CIFilterShadows";

    // Registers the helper kernels, then the filter under its class name.
    static bool registerFilter();
    static std::unique_ptr<CIFilterShadows> filterWithName(const std::string& name);

    CIFilterShadows();

    // The mask's blur radius: 5 % of the extent's width, in single precision.
    static double blurRadiusForExtent(const ci::Rect& extent);
    // How far above the mean the mask reaches for an amount.
    static double maskReachForAmount(double amount);

protected:
    ci::Image adjusted(const ci::Image& input, double amount, double) const override;

private:
    static ci::Image flatMeanOf(const ci::Image& input);
};
