#pragma once
// A pixel of the segmentation's grid: column x, row y (row 0 at the top). Positions just outside
// the image (-1) are meaningful: boundary walks start from them.

namespace segmentation {

struct PixelPosition {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPosition&) const = default;
};

} // namespace segmentation
