#pragma once
// Where a brush stroke puts its dabs, in working-image pixels (y-up): the radii of a dab for the
// brush and the pen pressure, the spacing between dabs (a third of the outer radius), the dabs
// that join the previous point of a stroke to the new one, and the box they cover. The stroke
// code renders the dabs; this only places them.
#include "platform/ui/Geometry.h"

#include <vector>

namespace DabWalk {

struct Radii {
    float inner = 0; // solid within
    float outer = 0; // fades to nothing at
    // The side of the dab's square.
    float extent() const { return 2 * outer; }
};

// A brush of `brushSize` view points and `softness` (0 hard to 100 fully soft) at `scale` view
// points per pixel: r = pressure x size / 2 / scale; the inner radius is (1 - softness / 100) r
// and the outer one 2r minus the inner, so a soft dab fades out to twice the radius.
Radii radii(float pressure, double brushSize, double softness, double scale);

// The step between dabs: the whole part of the outer radius divided by 3, at least 1 pixel.
int step(float outerRadius);

// True when the move from `from` to `to` is shorter along its major axis than one step.
bool shorterThanStep(geo::Point from, geo::Point to, int step);

// The dabs between two points, the end points excluded: along the major axis (x when the move is
// wider than high, else y) over whole pixels from trunc(min + 1) while below trunc(max), a step
// apart, on the straight line through both points.
std::vector<geo::Point> centresBetween(geo::Point from, geo::Point to, int step);

// The box the dabs of one event cover: from the previous point to the new one grown by the outer
// radius, or the new dab's square when the stroke has no previous point.
geo::Rect coveredBox(const geo::Point* from, geo::Point to, float outerRadius);

} // namespace DabWalk
