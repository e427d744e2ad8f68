// The table of our kernels: names, image counts, neutral parameters, and the adapters that run the
// per-pixel functions over a span.
#include "canvas/filters/KernelResources.h"

#include "canvas/filters/ColourKernels.h"
#include "canvas/filters/MaskKernels.h"
#include "canvas/filters/RadialBrushKernel.h"
#include "canvas/filters/ToneKernels.h"

#include <map>

namespace KernelResources {

using ci::Rgba;
namespace {

// The number parameter at index, or fallback when the caller gave fewer.
float numberAt(const ci::KernelSpan& span, std::size_t index, float fallback)
{
    return index < span.parameters.size() ? span.parameters[index].number() : fallback;
}

// The colour parameter at index as a plain Rgba, or fallback.
Rgba colourAt(const ci::KernelSpan& span, std::size_t index, const Rgba& fallback)
{
    if (index >= span.parameters.size() || span.parameters[index].size < 3)
        return fallback;
    const ci::KernelParameter& p = span.parameters[index];
    return {p[0], p[1], p[2], p.size > 3 ? p[3] : 1.0f};
}

// A kernel of one image from `make`, which reads the span's parameters once and returns the
// per-pixel function Rgba(const Rgba&).
template <class Make> ci::KernelFunction oneImage(Make make)
{
    return [make](const ci::KernelSpan& span) {
        const auto pixelFunction = make(span);
        const ci::KernelInput& in = span.images[0];
        for (int i = 0; i < span.count; ++i)
            pixelFunction(Rgba::fromPointer(in.at(i))).store(span.out + 4 * i);
    };
}

// The same for two images: the per-pixel function is Rgba(const Rgba& first, const Rgba& second).
template <class Make> ci::KernelFunction twoImages(Make make)
{
    return [make](const ci::KernelSpan& span) {
        const auto pixelFunction = make(span);
        const ci::KernelInput& first = span.images[0];
        const ci::KernelInput& second = span.images[1];
        for (int i = 0; i < span.count; ++i)
            pixelFunction(Rgba::fromPointer(first.at(i)), Rgba::fromPointer(second.at(i)))
                .store(span.out + 4 * i);
    };
}

// A two-image kernel whose per-pixel function takes no parameter. The function is a template
// argument so that it is inlined into the loop over the span.
template <Rgba (*function)(const Rgba&, const Rgba&)> ci::KernelFunction twoImagesPlain()
{
    return twoImages([](const ci::KernelSpan&) { return function; });
}

// A two-image kernel whose per-pixel function takes one number (neutral value `fallback`).
template <Rgba (*function)(const Rgba&, const Rgba&, float)>
ci::KernelFunction twoImagesWithNumber(float fallback)
{
    return twoImages([fallback](const ci::KernelSpan& span) {
        const float number = numberAt(span, 0, fallback);
        return [number](const Rgba& a, const Rgba& b) { return function(a, b, number); };
    });
}

// A one-image kernel whose per-pixel function takes no parameter.
template <Rgba (*function)(const Rgba&)> ci::KernelFunction oneImagePlain()
{
    return oneImage([](const ci::KernelSpan&) { return function; });
}

// A one-image kernel whose per-pixel function takes one number (neutral value `fallback`).
template <Rgba (*function)(const Rgba&, float)>
ci::KernelFunction oneImageWithNumber(float fallback)
{
    return oneImage([fallback](const ci::KernelSpan& span) {
        const float number = numberAt(span, 0, fallback);
        return [number](const Rgba& p) { return function(p, number); };
    });
}

// The radial brush: arguments centre, inner colour, outer colour, inner radius, outer radius,
// opacity, softness (the softness is already in the two radii and is not read again). The dab
// is multiplied by the image it is applied to, a white one for the canvas.
void radialBrush(const ci::KernelSpan& span)
{
    RadialBrushKernel::Dab dab;
    if (!span.parameters.empty()) {
        dab.centerX = span.parameters[0][0];
        dab.centerY = span.parameters[0][1];
    }
    dab.innerColor = colourAt(span, 1, dab.innerColor);
    dab.outerColor = colourAt(span, 2, dab.outerColor);
    dab.innerRadius = numberAt(span, 3, 0);
    dab.outerRadius = numberAt(span, 4, 0);
    dab.opacity = numberAt(span, 5, 1);
    const float y = float(span.y) + 0.5f;
    for (int i = 0; i < span.count; ++i) {
        const Rgba dabPixel = RadialBrushKernel::pixelAt(dab, float(span.x + i) + 0.5f, y);
        const Rgba under = Rgba::fromPointer(span.images[0].at(i));
        Rgba{dabPixel.r * under.r, dabPixel.g * under.g, dabPixel.b * under.b, dabPixel.a * under.a}
            .store(span.out + 4 * i);
    }
}

ci::KernelDefinition definition(const char* name, int imageCount, ci::KernelFunction function)
{
    return {name, imageCount, 0, std::move(function)};
}

// Every kernel we have, compiled once.
std::map<std::string, std::shared_ptr<const ci::Kernel>> buildKernels()
{
    using namespace ColourKernels;
    using namespace MaskKernels;
    using namespace ToneKernels;
    const ci::KernelDefinition definitions[] = {
        // Opaque (1) when no alpha is given.
        definition("SetAlpha", 1, oneImageWithNumber<setAlpha>(1.0f)),
        definition("HighPassFilter", 2, twoImagesPlain<highPassFilter>()),
        definition("CropColorValues", 1, oneImagePlain<cropColorValues>()),
        definition("MergeTwoMasks", 2, twoImagesPlain<mergeTwoMasks>()),
        definition("ComposeTwoMasks", 2, twoImagesPlain<composeTwoMasks>()),
        definition("EraseFilter", 2, twoImagesPlain<eraseFilter>()),
        // No lightening when no amount is given.
        definition("DodgeLighten", 1, oneImageWithNumber<dodgeLighten>(0.0f)),
        // Segment 0 with no tolerance when the fraction and tolerance are left out.
        definition("SmartSelection", 1, oneImage([](const ci::KernelSpan& span) {
                       const float fraction = numberAt(span, 0, 0.0f);
                       const float tolerance = numberAt(span, 1, 0.0f);
                       return [fraction, tolerance](const Rgba& p) {
                           return smartSelection(p, fraction, tolerance);
                       };
                   })),
        definition("RadialBrush", 1, radialBrush),
        // The mask of the darkest tones only when no reach is given; no change without amounts.
        definition("ShadowsHelper", 2, twoImagesWithNumber<shadowsHelper>(0.0f)),
        definition("ShadowsHelperMask", 2, twoImagesPlain<shadowsHelperMask>()),
        definition("ShadowsHelperBlend", 2, twoImagesWithNumber<shadowsHelperBlend>(0.0f)),
        // The highlight threshold the highlights filter uses when none is given.
        definition("HighlightsHelper", 1, oneImageWithNumber<highlightsHelper>(0.7f)),
        definition("HighlightsHelperBlend", 2, twoImagesWithNumber<highlightsHelperBlend>(0.0f)),
        definition("ClarityHelper", 2, twoImagesPlain<clarityHelper>()),
        definition("ClarityHelperBlend", 2, twoImagesWithNumber<clarityHelperBlend>(0.0f)),
        definition("ClarityHelperMask", 1, oneImagePlain<clarityHelperMask>()),
    };
    std::map<std::string, std::shared_ptr<const ci::Kernel>> kernels;
    for (const ci::KernelDefinition& d : definitions)
        kernels.emplace(d.name, std::make_shared<const ci::Kernel>(d));
    return kernels;
}

const std::map<std::string, std::shared_ptr<const ci::Kernel>>& allKernels()
{
    static const auto kErnels = buildKernels();
    return kErnels;
}

} // namespace

std::shared_ptr<const ci::Kernel> kernelNamed(const std::string& name)
{
    const auto found = allKernels().find(name);
    return found == allKernels().end() ? nullptr : found->second;
}

bool hasKernel(const std::string& name)
{
    return allKernels().count(name) != 0;
}

std::vector<std::string> kernelNames()
{
    std::vector<std::string> names;
    for (const auto& entry : allKernels())
        names.push_back(entry.first);
    return names;
}

} // namespace KernelResources
