// Smart selection's segmentation parameters.
#include "engine/segment/smart_selection_segment.h"

#include "engine/segment/segment_image.h"

namespace segmentation {

namespace {

constexpr float smartSelectionSigma = 1.5f;    // smoothing before colour distances, in pixels
constexpr float smartSelectionK = 100.0f;      // scale: larger values prefer larger segments
constexpr int smartSelectionMinimumSize = 200; // pixels; smaller segments join a neighbour

} // namespace

int smart_selection_segment(unsigned char* pixels, int* ids, int width, int height,
                            SegmentHierarchy& segs)
{
    return segment_image(pixels, pixels, ids, width, height, smartSelectionSigma, smartSelectionK,
                         smartSelectionMinimumSize, segs);
}

} // namespace segmentation
