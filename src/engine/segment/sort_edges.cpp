// In-place most-significant-digit radix sort of the edges by weight ("American flag" sort): the
// weight's bits a digit at a time, each bucket then sorted on its own, in parallel, and buckets
// too small to gain from another pass sorted by comparison. It needs no second array, which
// matters with about 50 million edges in a 12-megapixel photo. The result is exactly operator<'s
// order: buckets follow the weights, and the comparison sort orders equal weights by their pixel
// indices.
//
// The first digit is 12 bits wide (sign, exponent and three mantissa bits), so that weights a
// few octaves apart already fall into many buckets; the second is 12 bits, the last 8.
#include "engine/segment/sort_edges.h"

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace segmentation {

namespace {

struct Digit {
    int shift;
    int bits;
};
constexpr std::array<Digit, 3> digits{{{20, 12}, {8, 12}, {0, 8}}};
// Buckets up to this size are sorted by comparison rather than split again.
constexpr std::size_t comparisonSortSize = 2048;
// Edges counted by one task when a large bucket's digits are counted in parallel.
constexpr std::size_t countingGrain = 1 << 16;

// The weight's bits turned so that unsigned order is numeric order (both zeros alike).
std::uint32_t keyOf(const edge& e)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(e.w == 0.0f ? 0.0f : e.w);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

std::size_t digitOf(const edge& e, const Digit& digit)
{
    return (keyOf(e) >> digit.shift) & ((1u << digit.bits) - 1);
}

std::vector<std::size_t> bucketSizes(const edge* first, std::size_t count, const Digit& digit)
{
    const std::size_t buckets = std::size_t(1) << digit.bits;
    tbb::enumerable_thread_specific<std::vector<std::size_t>> partial(
        [buckets] { return std::vector<std::size_t>(buckets, 0); });
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, countingGrain),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          std::vector<std::size_t>& sizes = partial.local();
                          for (std::size_t i = range.begin(); i < range.end(); ++i)
                              ++sizes[digitOf(first[i], digit)];
                      });
    std::vector<std::size_t> sizes(buckets, 0);
    for (const std::vector<std::size_t>& part : partial)
        for (std::size_t b = 0; b < buckets; ++b)
            sizes[b] += part[b];
    return sizes;
}

void radixSort(edge* first, std::size_t count, std::size_t level)
{
    if (count <= comparisonSortSize || level == digits.size()) {
        std::sort(first, first + count);
        return;
    }
    const Digit& digit = digits[level];
    const std::vector<std::size_t> sizes = bucketSizes(first, count, digit);
    const std::size_t buckets = sizes.size();
    std::vector<std::size_t> starts(buckets, 0);
    for (std::size_t b = 1; b < buckets; ++b)
        starts[b] = starts[b - 1] + sizes[b - 1];

    // Every edge is swapped straight into the next free place of its bucket.
    std::vector<std::size_t> next = starts;
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::size_t end = starts[b] + sizes[b];
        while (next[b] < end) {
            edge moving = first[next[b]];
            for (std::size_t d = digitOf(moving, digit); d != b; d = digitOf(moving, digit))
                std::swap(moving, first[next[d]++]);
            first[next[b]++] = moving;
        }
    }

    tbb::parallel_for(std::size_t(0), buckets, [&](std::size_t b) {
        if (sizes[b] > 1)
            radixSort(first + starts[b], sizes[b], level + 1);
    });
}

} // namespace

void sort_edges(edge* edges, std::size_t count)
{
    radixSort(edges, count, 0);
}

} // namespace segmentation
