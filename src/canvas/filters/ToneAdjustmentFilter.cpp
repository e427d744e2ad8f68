// Inputs, the neutral amount and keeping the output of the tonal filters.
#include "canvas/filters/ToneAdjustmentFilter.h"

#include "canvas/filters/PixelMemoNode.h"

ci::Image ToneAdjustmentFilter::outputImage() const
{
    const ci::Image input = imageValue("inputImage");
    const double amount = numberValue("inputAmount", 0.0);
    // The radii follow the picture's size: an image without one (infinite or empty) is left as is.
    if (input.isNull() || amount == 0.0 || input.extent().isInfinite() || input.extent().isEmpty())
        return input;
    const double scaleForRadius = numberValue("inputScaleForRadius", 1.0);
    return FilterResultCache::remembered(reuseKey("output", input, {amount, scaleForRadius}), [&] {
        return PixelMemoNode::remembered(adjusted(input, amount, scaleForRadius));
    });
}

FilterResultCache::Key ToneAdjustmentFilter::reuseKey(const std::string& what,
                                                      const ci::Image& input,
                                                      std::vector<double> numbers) const
{
    return {className_ + " " + what, input, std::move(numbers), input.extent()};
}
