// The brush dab with which the canvas paints its mask: a round dab centred on "inputCenter",
// "inputColor0" inside "inputRadius0", falling off smoothly to nothing at "inputRadius1", scaled
// by "inputOpacity" (kernel "RadialBrush"). The canvas sets the inner radius to
// (1 - softness / 100) r and the outer to 2r minus it for a brush of radius r, so "inputSoftness"
// is already in the radii. The dab covers the square of the outer radius around the centre; a
// radius of 0 gives an empty image.
//
// Registered as "RadialBrush" and as its class name "CIFilterRadialBrush"; both give this filter.
#pragma once

#include "platform/ci/Filter.h"
#include "platform/ci/Kernel.h"

#include <memory>

class CIFilterRadialBrush final : public ci::Filter {
public:
    static constexpr const char* kRegisteredName = "RadialBrush";
    static constexpr const char* kClassName = "CIFilterRadialBrush";

    static bool registerFilter();
    static std::unique_ptr<CIFilterRadialBrush> filterWithName(const std::string& name);

    CIFilterRadialBrush();

    // The square the dab covers: (cx - R1, cy - R1, 2 R1, 2 R1), in single precision.
    static ci::Rect dabRect(float centerX, float centerY, float outerRadius);

    ci::Image outputImage() const override;

private:
    // Loaded once and shared by every brush.
    static const std::shared_ptr<const ci::Kernel>& brushKernel();
};
