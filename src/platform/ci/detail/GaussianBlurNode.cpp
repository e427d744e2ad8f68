// Two passes, horizontal into a scratch block and vertical into the output. Both walk the taps
// in the outer loop and the pixels of a row in the inner loop, so the inner loop is a plain
// multiply-add over contiguous floats; each pixel still sums its taps in one fixed order, which
// keeps tilings identical.
#include "platform/ci/detail/GaussianBlurNode.h"

#include <cmath>

namespace ci::detail {

namespace {
constexpr int channels = PixelBuffer::channels;

Rect grownExtent(const Rect& extent, int reach)
{
    if (extent.isEmpty() || extent.isInfinite())
        return extent;
    return extent.insetBy(-reach, -reach);
}

// dst = w[0] * centre + sum over k of w[k] * (centre[-k * step] + centre[+k * step]).
void convolve(const float* centre, std::ptrdiff_t step, const std::vector<float>& weights,
              std::size_t floats, float* dst)
{
    const float w0 = weights[0];
    for (std::size_t j = 0; j < floats; ++j)
        dst[j] = w0 * centre[j];
    for (std::size_t k = 1; k < weights.size(); ++k) {
        const float wk = weights[k];
        const float* before = centre - std::ptrdiff_t(k) * step;
        const float* after = centre + std::ptrdiff_t(k) * step;
        for (std::size_t j = 0; j < floats; ++j)
            dst[j] += wk * (before[j] + after[j]);
    }
}
} // namespace

int GaussianBlurNode::reachFor(double sigma)
{
    return std::max(1, int(std::ceil(3.0 * sigma)));
}

GaussianBlurNode::GaussianBlurNode(NodePtr input, double sigma)
    : Node(Kind::Area, grownExtent(input->extent(), reachFor(sigma)), {input}),
      m_reach(reachFor(sigma))
{
    std::vector<double> weights(std::size_t(m_reach) + 1);
    double total = 0;
    for (int k = 0; k <= m_reach; ++k) {
        weights[std::size_t(k)] = std::exp(-0.5 * k * k / (sigma * sigma));
        total += k == 0 ? weights[0] : 2 * weights[std::size_t(k)];
    }
    for (double w : weights)
        m_weights.push_back(float(w / total));
}

PixelRect GaussianBlurNode::regionOfInterest(int, const PixelRect& region) const
{
    return region.expandedBy(m_reach, m_reach);
}

void GaussianBlurNode::render(const PixelRect& region, PixelBuffer& out,
                              const std::vector<PixelBuffer>& inputs) const
{
    const PixelBuffer& in = inputs[0];
    const std::size_t floats = std::size_t(region.width()) * channels;
    PixelBuffer across(PixelRect(region.x0, region.y0 - m_reach, region.x1, region.y1 + m_reach));
    for (int y = across.rect().y0; y < across.rect().y1; ++y)
        convolve(in.pixel(region.x0, y), channels, m_weights, floats,
                 across.mutablePixel(region.x0, y));
    for (int y = region.y0; y < region.y1; ++y)
        convolve(across.pixel(region.x0, y), across.stride(), m_weights, floats,
                 out.mutablePixel(region.x0, y));
}

} // namespace ci::detail
