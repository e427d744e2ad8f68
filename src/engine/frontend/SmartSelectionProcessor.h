// Smart selection: a photo cut into segments once, then a click turns into the mask of the segment
// under the point together with every segment nested inside it.
//
//   SmartSelectionProcessor processor(picture);                // segments the picture
//   ci::Image mask = processor.makeCIImageForPoint({x, y});    // white on black, y-up point
//
// The masks are made by the canvas's "SmartSelection" and "ComposeTwoMasks" filters, obtained by
// name, so registerCustomFilters() must have run (the first canvas does it); without them the
// masks are null. Each processor owns its segment hierarchy: processors on different pictures
// never disturb one another. Queries are const and may be made from any one thread at a time.
#pragma once

#include "engine/segment/SegmentHierarchy.h"
#include "platform/ci/Image.h"
#include "platform/image/Picture.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <vector>

class SmartSelectionProcessor {
public:
    // Segments the picture (8 or 16 bits per component). Throws std::invalid_argument for a null
    // picture or another depth: there would be no pixels to segment.
    explicit SmartSelectionProcessor(const Picture& image);
    SmartSelectionProcessor(const SmartSelectionProcessor&) = delete;
    SmartSelectionProcessor& operator=(const SmartSelectionProcessor&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int numSegs() const { return numSegs_; }
    // The picture's segments in random colours mixed with the photo.
    const Picture& segImage() const { return segImage_; }
    // Every pixel's segment id as the grey (1 / numSegs) x id, opaque, 32-bit float.
    const ci::Image& ciImageMask() const { return ciImageMask_; }
    const segmentation::SegmentHierarchy& segs() const { return segs_; }

    // The id of the segment under point (y-up pixel coordinates); a point outside the picture
    // counts as the nearest edge pixel.
    int getSegmentIndexForPoint(geo::Point point) const;
    // That id followed by the ids of every segment nested in it, depth first, in id order.
    std::vector<int> getSegmentIndicesForPoint(geo::Point point) const;
    // White on the pixels of segment index, black elsewhere, over the picture's extent.
    ci::Image makeCIImageForSegmentIndex(int index) const;
    // The union of the masks of getSegmentIndicesForPoint.
    ci::Image makeCIImageForPoint(geo::Point point) const;

    // The picture's pixels as tightly packed 8-bit RGBA with opaque alpha, and its size; 16-bit
    // samples are divided by 255, 65280 and above giving 255. Empty for other depths.
    static std::vector<std::uint8_t> mallocPixelsFromImage(const Picture& image, int& pW, int& pH);
    // An 8-bit picture over a copy of tightly packed RGBA pixels.
    static Picture imageWithPixels(const std::uint8_t* pixels, int width, int height);

private:
    ci::Image makeSegmentIndexImage() const;

    int width_ = 0;
    int height_ = 0;
    std::vector<int> indicesDst_; // segment id of every pixel, rows top first
    int numSegs_ = 0;
    segmentation::SegmentHierarchy segs_;
    Picture segImage_;
    ci::Image ciImageMask_;
};
