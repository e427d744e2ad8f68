// Placing the dabs of a brush stroke (see the header).
#include "canvas/DabWalk.h"

#include <algorithm>
#include <cmath>

namespace DabWalk {

namespace {

// A move exactly as wide as it is high counts as along y, because the test is strictly greater.
// The same choice is used by shorterThanStep and centresBetween, so the two always agree on the
// axis.
bool majorIsX(geo::Point from, geo::Point to)
{
    return std::abs(to.x - from.x) > std::abs(to.y - from.y);
}

} // namespace

Radii radii(float pressure, double brushSize, double softness, double scale)
{
    // Worked example: pressure 1, brushSize 20 and scale 2 give r = 5. With softness 50, inner =
    // 2.5 and outer = 7.5, so the fade runs from 2.5 to 7.5.
    const double r = pressure * brushSize * 0.5 / scale;
    Radii result;
    result.inner = float((1 - softness / 100) * r);
    result.outer = float(2 * r - result.inner);
    return result;
}

int step(float outerRadius)
{
    // The outer radius is truncated before the division: 7.9 gives 7 / 3 = 2. Anything below 3
    // gives 0, which is raised to 1 so that the loop in centresBetween always advances.
    return std::max(1, int(outerRadius) / 3);
}

bool shorterThanStep(geo::Point from, geo::Point to, int step)
{
    const double distance = majorIsX(from, to) ? std::abs(to.x - from.x) : std::abs(to.y - from.y);
    return step > distance;
}

std::vector<geo::Point> centresBetween(geo::Point from, geo::Point to, int step)
{
    const bool alongX = majorIsX(from, to);
    const double a0 = alongX ? from.x : from.y;
    const double a1 = alongX ? to.x : to.y;
    const double b0 = alongX ? from.y : from.x;
    const double b1 = alongX ? to.y : to.x;
    const double low = std::min(a0, a1);
    const double high = std::max(a0, a1);
    std::vector<geo::Point> centres;
    const auto end = std::trunc(high);
    // Centres always run from the low end to the high end, whichever point comes first. From x 2.4
    // to 7.6 with step 2, c starts at trunc(3.4) = 3 and stops below trunc(7.6) = 7, giving dabs
    // at 3 and 5.
    for (double c = std::trunc(low + 1); c < end; c += step) {
        // Two points with the same major coordinate never get here: the range is empty.
        const double minor = b0 + (c - a0) * (b1 - b0) / (a1 - a0);
        centres.push_back(alongX ? geo::Point{c, minor} : geo::Point{minor, c});
    }
    return centres;
}

geo::Rect coveredBox(const geo::Point* from, geo::Point to, float outerRadius)
{
    const double r = outerRadius;
    // With no previous point, the box is just the new dab's square of side 2r around `to`.
    if (!from)
        return {to.x - r, to.y - r, 2 * r, 2 * r};
    const double x0 = std::min(from->x, to.x) - r;
    const double y0 = std::min(from->y, to.y) - r;
    const double x1 = std::max(from->x, to.x) + r;
    const double y1 = std::max(from->y, to.y) + r;
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace DabWalk
