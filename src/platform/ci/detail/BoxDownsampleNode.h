// Area node averaging blocks of factorX x factorY input pixels into one: pixel (i, j) is the mean
// of input columns [i * factorX, (i + 1) * factorX) and rows [j * factorY, (j + 1) * factorY).
// The blocks sit on a fixed grid from the origin, so every render agrees on them. It is the box
// prefilter of shrinking transforms and the first step of large blurs.
#pragma once

#include "platform/ci/detail/Node.h"

namespace ci::detail {

class BoxDownsampleNode final : public Node {
public:
    BoxDownsampleNode(NodePtr input, int factorX, int factorY);

    int factorX() const { return factorX_; }
    int factorY() const { return factorY_; }

    PixelRect regionOfInterest(int index, const PixelRect& region) const override;
    void render(const PixelRect& region, PixelBuffer& out,
                const std::vector<PixelBuffer>& inputs) const override;

private:
    int factorX_;
    int factorY_;
};

} // namespace ci::detail
