// The radial brush filter: the dab's square and the kernel applied over a white image.
#include "canvas/filters/CIFilterRadialBrush.h"

#include "canvas/filters/FilterClassRegistration.h"
#include "canvas/filters/KernelResources.h"

// Registered under two names; only the second registration's result is answered.
bool CIFilterRadialBrush::registerFilter()
{
    registerFilterClass<CIFilterRadialBrush>(kRegisteredName);
    return registerFilterClass<CIFilterRadialBrush>(kClassName);
}

std::unique_ptr<CIFilterRadialBrush> CIFilterRadialBrush::filterWithName(const std::string&)
{
    return std::make_unique<CIFilterRadialBrush>();
}

// Called for its side effect: the shared kernel is loaded when the first brush is made, not at the
// first dab.
CIFilterRadialBrush::CIFilterRadialBrush()
{
    brushKernel();
}

const std::shared_ptr<const ci::Kernel>& CIFilterRadialBrush::brushKernel()
{
    // Loaded once and shared by every brush.
    static const std::shared_ptr<const ci::Kernel> kernel =
        KernelResources::kernelNamed(kRegisteredName);
    return kernel;
}

ci::Rect CIFilterRadialBrush::dabRect(float centerX, float centerY, float outerRadius)
{
    // Zero, negative and NaN radii give an empty rectangle. A centre of (100, 50) with radius 20
    // gives x 80, y 30, 40 by 40.
    if (!(outerRadius > 0.0f))
        return {};
    return {centerX - outerRadius, centerY - outerRadius, 2.0f * outerRadius, 2.0f * outerRadius};
}

ci::Image CIFilterRadialBrush::outputImage() const
{
    const ci::Vector center = vectorValue("inputCenter", ci::Vector::point(0, 0));
    const float outerRadius = float(numberValue("inputRadius1", 0.0));
    const ci::Rect rect = dabRect(float(center.x()), float(center.y()), outerRadius);
    if (rect.isEmpty())
        return ci::Image::empty();
    const ci::Color white{1, 1, 1, 1};
    // The kernel's single input image is a constant white; the dab's rectangle bounds where the
    // kernel is applied.
    const ci::Image paper = ci::Image::constantColor(white);
    // The parameters are positional, in this order: centre, two colours, inner radius, outer
    // radius, opacity, softness. Unset inputs fall back to white, 0, 1 and 1.
    return brushKernel()->apply(rect, {paper},
                                {center, colorValue("inputColor0", white),
                                 colorValue("inputColor1", white), numberValue("inputRadius0", 0.0),
                                 outerRadius, numberValue("inputOpacity", 1.0),
                                 numberValue("inputSoftness", 1.0)});
}
