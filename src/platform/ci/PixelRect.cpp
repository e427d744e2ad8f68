// Whole-pixel rectangles: covers of real rectangles and the set operations the renderer needs.
#include "platform/ci/PixelRect.h"

#include <algorithm>
#include <cmath>

namespace ci {

namespace {
// Floors first, then clamps to ±limit before converting to int, so a huge double (such as an edge
// of Rect::infinite()) becomes ±limit and never an out-of-range cast; for example -3.2 gives -4.
int clampedFloor(double v)
{
    return int(std::clamp(std::floor(v), double(-PixelRect::limit), double(PixelRect::limit)));
}
int clampedCeil(double v)
{
    return int(std::clamp(std::ceil(v), double(-PixelRect::limit), double(PixelRect::limit)));
}
} // namespace

// Floors the minimum edges and ceils the maximum edges, so every pixel the rectangle partly
// touches is included: a Rect at x 1.5 with width 2 (maxX 3.5) gives x0 1 and x1 4.
PixelRect PixelRect::covering(const Rect& r)
{
    if (r.isEmpty())
        return {};
    return {clampedFloor(r.minX()), clampedFloor(r.minY()), clampedCeil(r.maxX()),
            clampedCeil(r.maxY())};
}

bool PixelRect::contains(const PixelRect& other) const
{
    if (other.isEmpty())
        return true;
    return other.x0 >= x0 && other.x1 <= x1 && other.y0 >= y0 && other.y1 <= y1;
}

PixelRect PixelRect::intersected(const PixelRect& other) const
{
    const PixelRect r{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                      std::min(y1, other.y1)};
    // Every non-overlap becomes the default {0, 0, 0, 0}, so empty results compare equal with ==.
    return r.isEmpty() ? PixelRect{} : r;
}

PixelRect PixelRect::united(const PixelRect& other) const
{
    // Empty operands are skipped, so their corners cannot stretch the union.
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
            std::max(y1, other.y1)};
}

PixelRect PixelRect::expandedBy(int dx, int dy) const
{
    if (isEmpty())
        return *this;
    // Each edge is clamped to ±limit, so expanding again and again stays in the range whose sums
    // fit an int.
    return {std::max(x0 - dx, -limit), std::max(y0 - dy, -limit), std::min(x1 + dx, limit),
            std::min(y1 + dy, limit)};
}

} // namespace ci
