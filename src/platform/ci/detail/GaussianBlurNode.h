// Area node: a separable Gaussian blur of standard deviation sigma, taps out to ceil(3 sigma).
// Pixels outside the input's extent count as transparent, so the extent grows by that reach and
// edges fade, as in any premultiplied blur. Large blurs are not run here at full size: the blur
// filter builds downsample -> this node -> upsample for them.
#pragma once

#include "platform/ci/detail/Node.h"

#include <vector>

namespace ci::detail {

class GaussianBlurNode final : public Node {
public:
    GaussianBlurNode(NodePtr input, double sigma);

    int reach() const { return reach_; }

    PixelRect regionOfInterest(int index, const PixelRect& region) const override;
    void render(const PixelRect& region, PixelBuffer& out,
                const std::vector<PixelBuffer>& inputs) const override;

    // ceil(3 sigma): the taps on each side of a pixel.
    static int reachFor(double sigma);

private:
    int reach_;
    std::vector<float> weights_; // m_weights[k]: weight at distance k, 0..reach, summing to 1
};

} // namespace ci::detail
