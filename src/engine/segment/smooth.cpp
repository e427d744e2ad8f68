// Separable Gaussian smoothing. The kernel has ceil(4 sigma) + 1 taps, tap 0 on the centre, and is
// normalised so that the centre plus both wings sum to one. Each pass writes its result
// transposed, so the same row pass run twice covers rows and then columns and restores the
// orientation. Rows are spread over the engine's worker threads.
#include "engine/segment/smooth.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace segmentation {

namespace {

// Smallest sigma the kernel is built for.
constexpr float kMinimumSigma = 0.01f;
// Kernel taps per unit of sigma on each side.
constexpr float kWidthPerSigma = 4.0f;
// Rows convolved together, so that their transposed results fill runs of an output row.
constexpr int kRowBlock = 16;

std::vector<float> gaussianKernel(float sigma)
{
    const int length = static_cast<int>(std::ceil(sigma * kWidthPerSigma)) + 1;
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

// The symmetric kernel applied at column x of one row, positions past an end reading the end.
float convolveAt(const float* row, int x, int width, const std::vector<float>& kernel)
{
    float sum = kernel[0] * row[x];
    for (std::size_t i = 1; i < kernel.size(); ++i) {
        const int offset = static_cast<int>(i);
        sum += kernel[i] * (row[std::max(x - offset, 0)] + row[std::min(x + offset, width - 1)]);
    }
    return sum;
}

// Convolves every row of src with the symmetric kernel and writes row y as column y of dst. Rows
// are taken in blocks so that each output row is written in runs rather than one float at a time.
void convolveEvenTransposed(const image<float>& src, image<float>& dst,
                            const std::vector<float>& kernel)
{
    const int width = src.width();
    const int height = src.height();
    const int blocks = (height + kRowBlock - 1) / kRowBlock;
    tbb::parallel_for(0, blocks, [&](int block) {
        const int firstRow = block * kRowBlock;
        const int endRow = std::min(firstRow + kRowBlock, height);
        for (int x = 0; x < width; ++x) {
            float* out = dst.row(x);
            for (int y = firstRow; y < endRow; ++y)
                out[y] = convolveAt(src.row(y), x, width, kernel);
        }
    });
}

} // namespace

image<float> smooth(const image<float>& src, float sigma)
{
    const std::vector<float> kernel = gaussianKernel(std::max(sigma, kMinimumSigma));
    image<float> transposed(src.height(), src.width(), false);
    image<float> dst(src.width(), src.height(), false);
    convolveEvenTransposed(src, transposed, kernel);
    convolveEvenTransposed(transposed, dst, kernel);
    return dst;
}

} // namespace segmentation
