// The shape the shadows, highlights and clarity filters share: inputs "inputImage",
// "inputScaleForRadius" (1 at full size; 1 / the working scale factor on the reduced picture) and
// "inputAmount". An amount of 0 leaves the picture as it is and returns the input itself, as does
// an input of infinite or empty extent (there is no picture size to take the radii from). The
// output is kept (FilterResultCache, PixelMemoNode) and handed out again while the input image,
// the amount and the scale stay the same, so redrawing after a change further down the chain
// reads the adjusted pixels instead of computing them.
#pragma once

#include "canvas/filters/FilterResultCache.h"

#include "platform/ci/Filter.h"

#include <string>
#include <vector>

class ToneAdjustmentFilter : public ci::Filter {
public:
    ci::Image outputImage() const final;

protected:
    explicit ToneAdjustmentFilter(std::string className) : className_(std::move(className)) {}

    // The adjustment's graph on input (not null) for a non-zero amount.
    virtual ci::Image adjusted(const ci::Image& input, double amount,
                               double scaleForRadius) const = 0;

    // The key under which an intermediate of this filter made from input and numbers is kept.
    FilterResultCache::Key reuseKey(const std::string& what, const ci::Image& input,
                                    std::vector<double> numbers) const;

private:
    std::string className_;
};
