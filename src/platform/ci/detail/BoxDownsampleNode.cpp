// Block averaging: each output row sums its block's input rows column block by column block.
#include "platform/ci/detail/BoxDownsampleNode.h"

#include <algorithm>

namespace ci::detail {

namespace {
constexpr int channels = PixelBuffer::channels;

Rect shrunkExtent(const Rect& extent, int fx, int fy)
{
    if (extent.isEmpty() || extent.isInfinite())
        return extent;
    return {extent.x / fx, extent.y / fy, extent.width / fx, extent.height / fy};
}
} // namespace

BoxDownsampleNode::BoxDownsampleNode(NodePtr input, int factorX, int factorY)
    : Node(Kind::Area, shrunkExtent(input->extent(), factorX, factorY), {input}),
      m_factorX(factorX), m_factorY(factorY)
{
}

PixelRect BoxDownsampleNode::regionOfInterest(int, const PixelRect& region) const
{
    return {region.x0 * m_factorX, region.y0 * m_factorY, region.x1 * m_factorX,
            region.y1 * m_factorY};
}

void BoxDownsampleNode::render(const PixelRect& region, PixelBuffer& out,
                               const std::vector<PixelBuffer>& inputs) const
{
    const PixelBuffer& in = inputs[0];
    const float scale = 1.0f / float(m_factorX * m_factorY);
    const std::size_t width = std::size_t(region.width());
    std::vector<float> sums(width * channels);
    for (int y = region.y0; y < region.y1; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int r = y * m_factorY; r < (y + 1) * m_factorY; ++r) {
            const float* source = in.pixel(region.x0 * m_factorX, r);
            for (std::size_t i = 0; i < width; ++i)
                for (int k = 0; k < m_factorX; ++k)
                    for (int c = 0; c < channels; ++c)
                        sums[i * channels + c] += source[(i * m_factorX + k) * channels + c];
        }
        float* o = out.mutablePixel(region.x0, y);
        for (std::size_t j = 0; j < width * channels; ++j)
            o[j] = sums[j] * scale;
    }
}

} // namespace ci::detail
