#pragma once
// Sorting the segmentation's edges, the largest single step of a segmentation (four edges a pixel).
#include "engine/segment/edge.h"

#include <cstddef>

namespace segmentation {

// Sorts edges in place into the order of operator< (ascending weight, equal weights by their pixel
// indices). Weights must not be NaN.
void sort_edges(edge* edges, std::size_t count);

// sort_edges first groups the edges into this many buckets by weight, in place and on one
// thread: edges handed over already grouped (all of bucket 0, then bucket 1, ...) stay where they
// are, and that step becomes a quick check. The buckets are then sorted in parallel, each through
// a scratch array of its own size.
constexpr std::size_t kFirstSortBuckets = 4096;
std::size_t first_sort_bucket(float w);

} // namespace segmentation
