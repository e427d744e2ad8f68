#pragma once
// An edge of the segmentation's pixel graph: two pixel indices (y * width + x) and the colour
// distance between them.

namespace segmentation {

struct edge {
    float w;
    int a;
    int b;
};

// Ascending weight; equal weights by their pixel indices, so that every sort gives one order.
inline bool operator<(const edge& first, const edge& second)
{
    if (first.w != second.w)
        return first.w < second.w;
    if (first.a != second.a)
        return first.a < second.a;
    return first.b < second.b;
}

} // namespace segmentation
