// Block averaging: each output row sums its block's input rows column block by column block.
#include "platform/ci/detail/BoxDownsampleNode.h"

#include <algorithm>

namespace ci::detail {

namespace {
constexpr int kChannels = PixelBuffer::kChannels;

Rect shrunkExtent(const Rect& extent, int fx, int fy)
{
    if (extent.isEmpty() || extent.isInfinite())
        return extent;
    // Each number is divided by its factor: x 100 with width 50 and factor 2 gives x 50 with width
    // 25, and fractions are kept. Empty and infinite extents pass unchanged.
    return {extent.x / fx, extent.y / fy, extent.width / fx, extent.height / fy};
}
} // namespace

BoxDownsampleNode::BoxDownsampleNode(NodePtr input, int factorX, int factorY)
    : Node(Kind::Area, shrunkExtent(input->extent(), factorX, factorY), {input}), factorX_(factorX),
      factorY_(factorY)
{
}

PixelRect BoxDownsampleNode::regionOfInterest(int, const PixelRect& region) const
{
    // The input blocks under the region: output columns 3 to 5 with factor 4 need input columns 12
    // to 20.
    return {region.x0 * factorX_, region.y0 * factorY_, region.x1 * factorX_, region.y1 * factorY_};
}

void BoxDownsampleNode::render(const PixelRect& region, PixelBuffer& out,
                               const std::vector<PixelBuffer>& inputs) const
{
    const PixelBuffer& in = inputs[0];
    // The mean factor: factors of 2 and 2 give 0.25.
    const float scale = 1.0f / float(factorX_ * factorY_);
    const std::size_t width = std::size_t(region.width());
    // One row of sums, kChannels floats per output pixel, reused for each output row.
    std::vector<float> sums(width * kChannels);
    for (int y = region.y0; y < region.y1; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        // Input rows y * factorY up to (y + 1) * factorY.
        for (int r = y * factorY_; r < (y + 1) * factorY_; ++r) {
            // Starts at the first column of the first block; each output pixel then takes the next
            // factorX input pixels.
            const float* source = in.pixel(region.x0 * factorX_, r);
            for (std::size_t i = 0; i < width; ++i)
                for (int k = 0; k < factorX_; ++k)
                    for (int c = 0; c < kChannels; ++c)
                        sums[i * kChannels + c] += source[(i * factorX_ + k) * kChannels + c];
        }
        float* o = out.mutablePixel(region.x0, y);
        for (std::size_t j = 0; j < width * kChannels; ++j)
            o[j] = sums[j] * scale;
    }
}

} // namespace ci::detail
