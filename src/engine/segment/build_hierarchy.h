#pragma once
// Arranges the segments of a labelled image into a hierarchy of nested segments.
#include "engine/segment/SegmentHierarchy.h"

namespace segmentation {

// Empties segs and fills it from ids (width x height segment ids, row-major, from 0, numbered in
// the order a row-major scan first meets them). Every id gets a node. Throws
// std::invalid_argument for a negative id, a null ids or a non-positive size.
void build_hierarchy(const int* ids, int width, int height, SegmentHierarchy& segs);

} // namespace segmentation
