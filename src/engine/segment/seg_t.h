#pragma once
// One node of the hierarchy of nested segments: the segment's id, the pixel pair its boundary walk
// starts from (an outside pixel and a seed pixel of the segment) and its children by id. Nodes
// live in a SegmentHierarchy, which owns them; children point at nodes of the same hierarchy.
#include "engine/segment/PixelPosition.h"

#include <map>

namespace segmentation {

struct seg_t {
    int id = 0;
    PixelPosition outside;
    PixelPosition seed;
    std::map<int, seg_t*> children;
};

} // namespace segmentation
