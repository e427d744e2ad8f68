// Masked box blur in running sums: per column, the sum and count of the unmasked pixels of the
// vertical window; per row, a horizontal window slid over those column sums. Each output pixel
// costs a constant number of additions, whatever the radii.
#include "engine/filters/fast_blur.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace {

constexpr int bytesPerPixel = 4;
constexpr int kColourChannels = 3;

// Reads one channel of an interleaved image and its mask row by row.
struct ChannelRows {
    const unsigned char* source;
    const unsigned char* mask;
    int stride;

    const unsigned char* row(int y) const
    {
        return source + static_cast<std::ptrdiff_t>(y) * stride;
    }
    bool isMasked(int x, int y) const
    {
        return mask && mask[static_cast<std::ptrdiff_t>(y) * stride + x * bytesPerPixel] != 0;
    }
};

// Adds (sign 1) or removes (sign -1) the unmasked pixels of row y to the column sums.
void accumulateRow(const ChannelRows& rows, int y, int width, int sign, int* sums, int* counts)
{
    const unsigned char* in = rows.row(y);
    for (int x = 0; x < width; ++x) {
        if (rows.isMasked(x, y))
            continue;
        sums[x] += sign * in[x * bytesPerPixel];
        counts[x] += sign;
    }
}

// Writes one output row from the column sums with a sliding horizontal window.
void blurRow(const int* sums, const int* counts, int width, int horizontalRadius,
             unsigned char* out)
{
    int sum = 0;
    int count = 0;
    for (int i = -horizontalRadius; i <= horizontalRadius; ++i) {
        const int column = std::clamp(i, 0, width - 1);
        sum += sums[column];
        count += counts[column];
    }
    for (int x = 0; x < width; ++x) {
        if (count > 0)
            out[x * bytesPerPixel] = static_cast<unsigned char>(sum / count);
        const int entering = std::min(x + horizontalRadius + 1, width - 1);
        const int leaving = std::max(x - horizontalRadius, 0);
        sum += sums[entering] - sums[leaving];
        count += counts[entering] - counts[leaving];
    }
}

void checkArguments(const unsigned char* source, const unsigned char* destination,
                    int verticalRadius, int horizontalRadius)
{
    if (!source || !destination)
        throw std::invalid_argument("fast_blur_masked needs a source and a destination");
    if (verticalRadius < 0 || horizontalRadius < 0)
        throw std::invalid_argument("fast_blur_masked: a blur radius is negative");
}

} // namespace

void fast_blur_masked(const unsigned char* source, unsigned char* destination,
                      const unsigned char* mask, int width, int height, int sourceStride,
                      int destinationStride, int verticalRadius, int horizontalRadius, int* sums,
                      int* counts)
{
    checkArguments(source, destination, verticalRadius, horizontalRadius);
    if (width <= 0 || height <= 0)
        return;
    const ChannelRows rows{source, mask, sourceStride};
    std::fill(sums, sums + width, 0);
    std::fill(counts, counts + width, 0);
    for (int i = -verticalRadius; i <= verticalRadius; ++i)
        accumulateRow(rows, std::clamp(i, 0, height - 1), width, 1, sums, counts);

    for (int y = 0; y < height; ++y) {
        blurRow(sums, counts, width, horizontalRadius,
                destination + static_cast<std::ptrdiff_t>(y) * destinationStride);
        accumulateRow(rows, std::min(y + verticalRadius + 1, height - 1), width, 1, sums, counts);
        accumulateRow(rows, std::max(y - verticalRadius, 0), width, -1, sums, counts);
    }
}

void fast_blur_masked_rgba(const unsigned char* source, unsigned char* destination,
                           const unsigned char* mask, int width, int height, int sourceStride,
                           int destinationStride, int verticalRadius, int horizontalRadius)
{
    checkArguments(source, destination, verticalRadius, horizontalRadius);
    if (width <= 0 || height <= 0)
        return;
    std::vector<int> sums(static_cast<std::size_t>(width));
    std::vector<int> counts(static_cast<std::size_t>(width));
    for (int channel = 0; channel < kColourChannels; ++channel)
        fast_blur_masked(source + channel, destination + channel, mask, width, height, sourceStride,
                         destinationStride, verticalRadius, horizontalRadius, sums.data(),
                         counts.data());
}
