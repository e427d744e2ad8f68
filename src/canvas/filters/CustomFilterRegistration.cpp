// Registration of every kernel and filter of ours, once per process, in a fixed order.
#include "canvas/filters/CustomFilterRegistration.h"

#include "canvas/filters/CICustomFilter.h"
#include "canvas/filters/CICustomFilterTwoImages.h"
#include "canvas/filters/CIFilterClarity.h"
#include "canvas/filters/CIFilterColorTemperature.h"
#include "canvas/filters/CIFilterHighlights.h"
#include "canvas/filters/CIFilterRadialBrush.h"
#include "canvas/filters/CIFilterShadows.h"
#include "canvas/filters/KernelResources.h"

#include <mutex>

namespace {

void registerKernelsWithTheRegistry()
{
    // Each kernel in the table is copied into the platform kernel registry under its own name,
    // with its image count, reach and per-pixel function.
    for (const std::string& name : KernelResources::kernelNames()) {
        const auto kernel = KernelResources::kernelNamed(name);
        ci::Kernel::registerKernel(
            {name, kernel->imageCount(), kernel->reach(), kernel->function()});
    }
}

void registerEverything()
{
    // The kernels go in first, so each filter name registered after it refers to a kernel that is
    // already in the registry.
    registerKernelsWithTheRegistry();
    CICustomFilter::registerFilter("SetAlpha");
    CICustomFilterTwoImages::registerFilter("HighPassFilter");
    CICustomFilter::registerFilter("CropColorValues");
    CICustomFilterTwoImages::registerFilter("MergeTwoMasks");
    CICustomFilterTwoImages::registerFilter("ComposeTwoMasks");
    CICustomFilterTwoImages::registerFilter("EraseFilter");
    CICustomFilter::registerFilter("DodgeLighten");
    CICustomFilter::registerFilter("SmartSelection");
    // The composite filters register their own helper kernel filters inside these calls, as
    // CIFilterShadows does.
    CIFilterRadialBrush::registerFilter();
    CIFilterColorTemperature::registerFilter();
    CIFilterShadows::registerFilter();
    CIFilterHighlights::registerFilter();
    CIFilterClarity::registerFilter();
}

} // namespace

void registerCustomFilters()
{
    static std::once_flag registered;
    // Callers that arrive during the first call wait until it finishes. If registerEverything
    // throws, the flag stays unset and the next call tries again.
    std::call_once(registered, registerEverything);
}
