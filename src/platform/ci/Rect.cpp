// Rectangle arithmetic with an infinite rectangle that survives intersections and unions.
#include "platform/ci/Rect.h"

#include <algorithm>
#include <cmath>

namespace ci {

namespace {
// Half of the largest finite double: far enough for any picture, small enough that origin plus
// size never overflows.
constexpr double kInfiniteOrigin = -0.25 * 1.7976931348623157e308;
// The origin at minus a quarter of the maximum plus this size ends at plus a quarter, so both
// edges stay finite and symmetric about zero.
constexpr double kInfiniteSize = 0.5 * 1.7976931348623157e308;
// Anything this large counts as reaching infinity.
constexpr double kInfiniteThreshold = 1e300;
} // namespace

Rect Rect::infinite()
{
    return {kInfiniteOrigin, kInfiniteOrigin, kInfiniteSize, kInfiniteSize};
}

bool Rect::isInfinite() const
{
    // Only the sizes are checked, so any origin counts once both sides reach the threshold.
    return width >= kInfiniteThreshold && height >= kInfiniteThreshold;
}

bool Rect::contains(double px, double py) const
{
    // Half-open: the maximum edges are excluded, as for a pixel covering [i, i + 1).
    return px >= minX() && px < maxX() && py >= minY() && py < maxY();
}

bool Rect::contains(const Rect& other) const
{
    if (other.isEmpty())
        return true;
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
           other.maxY() <= maxY();
}

Rect Rect::intersected(const Rect& other) const
{
    const double x0 = std::max(minX(), other.minX());
    const double y0 = std::max(minY(), other.minY());
    const double x1 = std::min(maxX(), other.maxX());
    const double y1 = std::min(maxY(), other.maxY());
    // Written with ! so that a NaN edge also gives empty; edges that only touch (x1 == x0) give
    // empty too.
    if (!(x1 > x0) || !(y1 > y0))
        return {};
    // Two infinite rectangles give back exactly infinite(), not the computed overlap, so
    // isInfinite and == still recognise it; infinite with a finite rectangle falls through to the
    // finite overlap.
    if (isInfinite() && other.isInfinite())
        return infinite();
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::united(const Rect& other) const
{
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    // Anything united with an infinite rectangle is the canonical infinite value.
    if (isInfinite() || other.isInfinite())
        return infinite();
    const double x0 = std::min(minX(), other.minX());
    const double y0 = std::min(minY(), other.minY());
    return {x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0};
}

Rect Rect::insetBy(double dx, double dy) const
{
    // An infinite rectangle is returned unchanged. Otherwise each side moves in by dx: width 10
    // inset by 2 gives width 6, and a negative dx grows it.
    if (isInfinite())
        return *this;
    return {x + dx, y + dy, width - 2 * dx, height - 2 * dy};
}

Rect Rect::integral() const
{
    // Empty and infinite rectangles are kept as they are. Otherwise x 1.2 with width 3 (maxX 4.2)
    // becomes x 1 with width 4.
    if (isEmpty() || isInfinite())
        return *this;
    const double x0 = std::floor(minX());
    const double y0 = std::floor(minY());
    return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
}

} // namespace ci
