// What a render needs of the nodes it keeps: the region of each kept node that the tiles of the
// render will read, found by pushing the render's bounds down the graph through every node's
// regionOfInterest, parents before children.
#pragma once

#include "platform/ci/detail/Node.h"

#include <unordered_map>
#include <vector>

namespace ci::detail {

struct KeptRegion {
    const Node* node;
    PixelRect region; // within the node's domain
};

// Kept nodes under (and including) root with the regions a render of bounds reads, children
// before parents (the order to compute them in). Empty when the graph keeps nothing.
std::vector<KeptRegion> planKeptRegions(const Node& root, const PixelRect& bounds);

} // namespace ci::detail
