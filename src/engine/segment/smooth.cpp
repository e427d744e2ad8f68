// Separable Gaussian smoothing. The kernel has ceil(4 sigma) + 1 taps, tap 0 on the centre, and is
// normalised so that the centre plus both wings sum to one. Each pass writes its result
// transposed, so the same row pass run twice covers rows and then columns and restores the
// orientation. Rows are spread over the engine's worker threads.
#include "engine/segment/smooth.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace segmentation {

namespace {

// Smallest sigma the kernel is built for.
constexpr float minimumSigma = 0.01f;
// Kernel taps per unit of sigma on each side.
constexpr float widthPerSigma = 4.0f;

std::vector<float> gaussianKernel(float sigma)
{
    const int length = static_cast<int>(std::ceil(sigma * widthPerSigma)) + 1;
    std::vector<float> kernel(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        kernel[static_cast<std::size_t>(i)] = std::exp(-0.5f * (i / sigma) * (i / sigma));

    float sum = 0;
    for (const float tap : kernel)
        sum += std::fabs(tap);
    sum = 2 * sum - std::fabs(kernel[0]);
    for (float& tap : kernel)
        tap /= sum;
    return kernel;
}

// Convolves every row of src with the symmetric kernel and writes row y as column y of dst.
void convolveEvenTransposed(const image<float>& src, image<float>& dst,
                            const std::vector<float>& kernel)
{
    const int width = src.width();
    const int length = static_cast<int>(kernel.size());
    tbb::parallel_for(tbb::blocked_range<int>(0, src.height()),
                      [&](const tbb::blocked_range<int>& rows) {
                          for (int y = rows.begin(); y < rows.end(); ++y) {
                              const float* in = src.row(y);
                              for (int x = 0; x < width; ++x) {
                                  float sum = kernel[0] * in[x];
                                  for (int i = 1; i < length; ++i) {
                                      const float left = in[std::max(x - i, 0)];
                                      const float right = in[std::min(x + i, width - 1)];
                                      sum += kernel[static_cast<std::size_t>(i)] * (left + right);
                                  }
                                  dst.at(y, x) = sum;
                              }
                          }
                      });
}

} // namespace

image<float> smooth(const image<float>& src, float sigma)
{
    const std::vector<float> kernel = gaussianKernel(std::max(sigma, minimumSigma));
    image<float> transposed(src.height(), src.width(), false);
    image<float> dst(src.width(), src.height(), false);
    convolveEvenTransposed(src, transposed, kernel);
    convolveEvenTransposed(transposed, dst, kernel);
    return dst;
}

} // namespace segmentation
