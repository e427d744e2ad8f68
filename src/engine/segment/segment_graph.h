#pragma once
// The graph-based merging of the segmentation (Felzenszwalb and Huttenlocher, "Efficient
// Graph-Based Image Segmentation").
#include "engine/segment/edge.h"
#include "engine/segment/universe.h"

#include <cstddef>

namespace segmentation {

// Sorts edges by ascending weight (in place) and joins the sets of an edge's ends when its weight
// is within both sets' thresholds; a joined set's threshold becomes the weight plus k over its
// size. Larger k favours larger segments.
universe segment_graph(int num_vertices, std::size_t num_edges, edge* edges, float k);

} // namespace segmentation
