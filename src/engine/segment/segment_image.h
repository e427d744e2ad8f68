#pragma once
// Graph-based segmentation of a colour image (Felzenszwalb and Huttenlocher): smoothing, a graph
// of 8-neighbour colour distances, merging by segment_graph, then small segments folded into
// their neighbours.
#include "engine/segment/SegmentHierarchy.h"
#include "engine/segment/image.h"
#include "engine/segment/rgb.h"

namespace segmentation {

// The segmentation proper: labels (one per pixel, row-major) receive the index of a pixel
// standing for the pixel's segment; returns the number of segments. sigma smooths the input, k
// sets the preferred segment size, min_size is the fewest pixels a segment keeps.
int segment_image(const image<rgb>& im, int* labels, float sigma, float k, int min_size);

// The entry for 8-bit RGBA pixels (4 bytes a pixel, the fourth ignored), rows top first and
// tightly packed. ids receives each pixel's segment id (0, 1, ... in the order a row-major scan
// first meets the segments) and segs the hierarchy of nested segments. When destination is not
// null, its red, green and blue become the average of their old value and a colour picked by
// the segment id (destination may be source). Returns the number of segments; throws
// std::invalid_argument for null pixels or ids, a non-positive size, a size beyond int indices
// or a negative min_size. Logs its steps on standard output.
int segment_image(const unsigned char* source, unsigned char* destination, int* ids, int width,
                  int height, float sigma, float k, int min_size, SegmentHierarchy& segs);

} // namespace segmentation
