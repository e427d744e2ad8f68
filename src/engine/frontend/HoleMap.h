// The hole pixels of an erase, kept over their bounding box: which pixels of the photo take the
// engine's colours, and the alpha each of them takes from the kept pixels around it.
//
// The alpha of a hole is filled from its edge inward, one ring of pixels at a time: each pixel
// takes the mean alpha of its neighbours already known, so a hole in an evenly transparent area
// takes that area's alpha and a hole across an edge of transparency takes each side's.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class HoleMap {
public:
    // No holes.
    HoleMap() = default;

    // The pixels of one frame of the engine buffer (width x height x 4 floats, the mask value
    // last) whose mask value is the hole value.
    static HoleMap ofFrame(const float* frame, int width, int height);

    bool isEmpty() const { return holes_.empty(); }
    // The bounding box of the holes, in frame pixels.
    int left() const { return left_; }
    int top() const { return top_; }
    int right() const { return left_ + width_; }  // end excluded
    int bottom() const { return top_ + height_; } // end excluded
    bool contains(int x, int y) const;

    // The alpha (0 to 1) of every pixel of the bounding box, row by row: kept pixels their own,
    // read through alphaAt(x, y); hole pixels filled from the kept pixels around them (opaque when
    // the whole frame is a hole).
    std::vector<float> filledAlpha(const std::function<float(int x, int y)>& alphaAt) const;

private:
    std::size_t boxIndex(int x, int y) const;

    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> holes_; // per pixel of the box, 1 for a hole
};
