#pragma once
// Sorting the segmentation's edges, the largest single step of a segmentation (four edges a pixel).
#include "engine/segment/edge.h"

#include <cstddef>

namespace segmentation {

// Sorts edges in place into the order of operator< (ascending weight, equal weights by their pixel
// indices). Weights must not be NaN.
void sort_edges(edge* edges, std::size_t count);

} // namespace segmentation
