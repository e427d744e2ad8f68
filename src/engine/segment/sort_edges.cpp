// Radix sort of the edges by weight, in operator<'s exact order.
//
// The weight's 32 bits, turned so that unsigned order is numeric order, are taken in two steps.
// First the top 12 bits (sign, exponent and three mantissa bits) group the edges in place into
// 4096 buckets ("American flag" sort: every edge swapped straight into the next free place of its
// bucket), needing no second array for the 50 million edges of a 12-megapixel photo; edges handed
// over already grouped are left where they are. Then each bucket, in parallel, is sorted by the
// low 20 bits in two stable counting passes through a scratch array the size of the bucket, and
// runs of equal weights are put in pixel-index order. Small buckets are sorted by comparison.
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

constexpr int kFirstShift = 20; // the first step's digit is the key's bits 20 to 31
constexpr int kBucketBits = 10; // each of the two passes inside a bucket takes 10 bits
constexpr std::size_t kBucketDigits = std::size_t(1) << kBucketBits;
// Buckets up to this size are sorted by comparison.
constexpr std::size_t kComparisonSortSize = 256;
// Edges counted by one task when the first step's buckets are counted in parallel.
constexpr std::size_t kCountingGrain = 1 << 16;

static_assert(kFirstSortBuckets == std::size_t(1) << (32 - kFirstShift));
static_assert(2 * kBucketBits == kFirstShift, "two passes cover the bits under the first digit");

// The weight's bits turned so that unsigned order is numeric order (both zeros alike).
std::uint32_t keyOf(float w)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(w == 0.0f ? 0.0f : w);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

std::size_t firstDigit(float w)
{
    return keyOf(w) >> kFirstShift;
}

std::size_t bucketDigit(float w, int shift)
{
    return (keyOf(w) >> shift) & (kBucketDigits - 1);
}

std::vector<std::size_t> firstBucketSizes(const edge* edges, std::size_t count)
{
    tbb::enumerable_thread_specific<std::vector<std::size_t>> partial(
        [] { return std::vector<std::size_t>(kFirstSortBuckets, 0); });
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, kCountingGrain),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          std::vector<std::size_t>& sizes = partial.local();
                          for (std::size_t i = range.begin(); i < range.end(); ++i)
                              ++sizes[firstDigit(edges[i].w)];
                      });
    std::vector<std::size_t> sizes(kFirstSortBuckets, 0);
    for (const std::vector<std::size_t>& part : partial)
        for (std::size_t b = 0; b < kFirstSortBuckets; ++b)
            sizes[b] += part[b];
    return sizes;
}

void groupByFirstDigit(edge* edges, const std::vector<std::size_t>& starts,
                       const std::vector<std::size_t>& sizes)
{
    std::vector<std::size_t> next = starts;
    for (std::size_t b = 0; b < kFirstSortBuckets; ++b) {
        const std::size_t end = starts[b] + sizes[b];
        while (next[b] < end) {
            edge moving = edges[next[b]];
            for (std::size_t d = firstDigit(moving.w); d != b; d = firstDigit(moving.w))
                std::swap(moving, edges[next[d]++]);
            edges[next[b]++] = moving;
        }
    }
}

// One stable counting pass by the digit at shift, from one array into the other.
void countingPass(const edge* from, edge* to, std::size_t count, int shift)
{
    std::array<std::size_t, kBucketDigits> places{};
    for (std::size_t i = 0; i < count; ++i)
        ++places[bucketDigit(from[i].w, shift)];
    std::size_t total = 0;
    for (std::size_t& place : places) {
        const std::size_t size = place;
        place = total;
        total += size;
    }
    for (std::size_t i = 0; i < count; ++i)
        to[places[bucketDigit(from[i].w, shift)]++] = from[i];
}

// Edges of equal weight put in pixel-index order.
void orderTies(edge* edges, std::size_t count)
{
    for (std::size_t i = 0; i < count;) {
        std::size_t end = i + 1;
        while (end < count && edges[end].w == edges[i].w)
            ++end;
        if (end - i > 1)
            std::sort(edges + i, edges + end);
        i = end;
    }
}

void sortBucket(edge* edges, std::size_t count, std::vector<edge>& scratch)
{
    if (count <= kComparisonSortSize) {
        std::sort(edges, edges + count);
        return;
    }
    if (scratch.size() < count)
        scratch.resize(count);
    countingPass(edges, scratch.data(), count, 0);
    countingPass(scratch.data(), edges, count, kBucketBits);
    orderTies(edges, count);
}

} // namespace

void sort_edges(edge* edges, std::size_t count)
{
    const std::vector<std::size_t> sizes = firstBucketSizes(edges, count);
    std::vector<std::size_t> starts(kFirstSortBuckets, 0);
    for (std::size_t b = 1; b < kFirstSortBuckets; ++b)
        starts[b] = starts[b - 1] + sizes[b - 1];
    groupByFirstDigit(edges, starts, sizes);

    tbb::enumerable_thread_specific<std::vector<edge>> scratch;
    tbb::parallel_for(std::size_t(0), kFirstSortBuckets, [&](std::size_t b) {
        if (sizes[b] > 1)
            sortBucket(edges + starts[b], sizes[b], scratch.local());
    });
}

std::size_t first_sort_bucket(float w)
{
    return firstDigit(w);
}

} // namespace segmentation
