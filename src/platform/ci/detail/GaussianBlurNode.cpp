// Two passes, horizontal into a scratch block and vertical into the output. Each pass takes a
// row four pixels at a time and runs every tap over them with the sums held in registers. Each
// float sums its taps in one fixed order on every path, so tilings render identically.
#include "platform/ci/detail/GaussianBlurNode.h"

#include <cmath>

#ifdef __SSE2__
#include <xmmintrin.h>
#endif

namespace ci::detail {

namespace {
constexpr int kChannels = PixelBuffer::kChannels;

Rect grownExtent(const Rect& extent, int reach)
{
    if (extent.isEmpty() || extent.isInfinite())
        return extent;
    return extent.insetBy(-reach, -reach);
}

// The sum for one float j: w[0] * centre[j] + sum over k of w[k] * (centre[j - k step] +
// centre[j + k step]), taps in increasing k. Every path below adds in exactly this order.
inline float tapSum(const float* centre, std::size_t j, std::ptrdiff_t step,
                    const std::vector<float>& weights)
{
    float sum = weights[0] * centre[j];
    for (std::size_t k = 1; k < weights.size(); ++k)
        sum += weights[k] *
               (centre[j - std::ptrdiff_t(k) * step] + centre[j + std::ptrdiff_t(k) * step]);
    return sum;
}

// dst[j] = tapSum(j) over a row of floats. With SSE2, four pixels (16 floats) at a time with
// their sums held in registers across all taps.
void convolve(const float* centre, std::ptrdiff_t step, const std::vector<float>& weights,
              std::size_t floats, float* dst)
{
    std::size_t j = 0;
#ifdef __SSE2__
    const std::size_t taps = weights.size();
    for (; j + 16 <= floats; j += 16) {
        const __m128 w0 = _mm_set1_ps(weights[0]);
        __m128 s0 = _mm_mul_ps(w0, _mm_loadu_ps(centre + j));
        __m128 s1 = _mm_mul_ps(w0, _mm_loadu_ps(centre + j + 4));
        __m128 s2 = _mm_mul_ps(w0, _mm_loadu_ps(centre + j + 8));
        __m128 s3 = _mm_mul_ps(w0, _mm_loadu_ps(centre + j + 12));
        for (std::size_t k = 1; k < taps; ++k) {
            const __m128 wk = _mm_set1_ps(weights[k]);
            const float* before = centre + j - std::ptrdiff_t(k) * step;
            const float* after = centre + j + std::ptrdiff_t(k) * step;
            s0 = _mm_add_ps(s0,
                            _mm_mul_ps(wk, _mm_add_ps(_mm_loadu_ps(before), _mm_loadu_ps(after))));
            s1 = _mm_add_ps(
                s1, _mm_mul_ps(wk, _mm_add_ps(_mm_loadu_ps(before + 4), _mm_loadu_ps(after + 4))));
            s2 = _mm_add_ps(
                s2, _mm_mul_ps(wk, _mm_add_ps(_mm_loadu_ps(before + 8), _mm_loadu_ps(after + 8))));
            s3 = _mm_add_ps(s3, _mm_mul_ps(wk, _mm_add_ps(_mm_loadu_ps(before + 12),
                                                          _mm_loadu_ps(after + 12))));
        }
        _mm_storeu_ps(dst + j, s0);
        _mm_storeu_ps(dst + j + 4, s1);
        _mm_storeu_ps(dst + j + 8, s2);
        _mm_storeu_ps(dst + j + 12, s3);
    }
#endif
    for (; j < floats; ++j)
        dst[j] = tapSum(centre, j, step, weights);
}
} // namespace

int GaussianBlurNode::reachFor(double sigma)
{
    return std::max(1, int(std::ceil(3.0 * sigma)));
}

GaussianBlurNode::GaussianBlurNode(NodePtr input, double sigma)
    : Node(Kind::Area, grownExtent(input->extent(), reachFor(sigma)), {input}),
      reach_(reachFor(sigma))
{
    std::vector<double> weights(std::size_t(reach_) + 1);
    double total = 0;
    for (int k = 0; k <= reach_; ++k) {
        weights[std::size_t(k)] = std::exp(-0.5 * k * k / (sigma * sigma));
        total += k == 0 ? weights[0] : 2 * weights[std::size_t(k)];
    }
    for (double w : weights)
        weights_.push_back(float(w / total));
}

PixelRect GaussianBlurNode::regionOfInterest(int, const PixelRect& region) const
{
    return region.expandedBy(reach_, reach_);
}

void GaussianBlurNode::render(const PixelRect& region, PixelBuffer& out,
                              const std::vector<PixelBuffer>& inputs) const
{
    const PixelBuffer& in = inputs[0];
    const std::size_t floats = std::size_t(region.width()) * kChannels;
    PixelBuffer across(PixelRect(region.x0, region.y0 - reach_, region.x1, region.y1 + reach_));
    for (int y = across.rect().y0; y < across.rect().y1; ++y)
        convolve(in.pixel(region.x0, y), kChannels, weights_, floats,
                 across.mutablePixel(region.x0, y));
    for (int y = region.y0; y < region.y1; ++y)
        convolve(across.pixel(region.x0, y), across.stride(), weights_, floats,
                 out.mutablePixel(region.x0, y));
}

} // namespace ci::detail
