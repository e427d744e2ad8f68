#pragma once
// The segmentation as smart selection uses it: fixed smoothing, scale and minimum size.
#include "engine/segment/SegmentHierarchy.h"

namespace segmentation {

// segment_image with sigma 1.5, k 100 and segments of at least 200 pixels; pixels (8-bit RGBA,
// tightly packed) are coloured by segment in place. Returns the number of segments.
int smart_selection_segment(unsigned char* pixels, int* ids, int width, int height,
                            SegmentHierarchy& segs);

} // namespace segmentation
