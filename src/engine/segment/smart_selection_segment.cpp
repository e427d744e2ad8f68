// Smart selection's segmentation parameters.
#include "engine/segment/smart_selection_segment.h"

#include "engine/segment/segment_image.h"

namespace segmentation {

namespace {

constexpr float kSmartSelectionSigma = 1.5f;    // smoothing before colour distances, in pixels
constexpr float kSmartSelectionK = 100.0f;      // scale: larger values prefer larger segments
constexpr int kSmartSelectionMinimumSize = 200; // pixels; smaller segments join a neighbour

} // namespace

int smart_selection_segment(unsigned char* pixels, int* ids, int width, int height,
                            SegmentHierarchy& segs)
{
    return segment_image(pixels, pixels, ids, width, height, kSmartSelectionSigma, kSmartSelectionK,
                         kSmartSelectionMinimumSize, segs);
}

} // namespace segmentation
