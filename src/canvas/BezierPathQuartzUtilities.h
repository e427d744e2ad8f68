#pragma once
// Helpers of the lasso's outline path.
#include <QPainterPath>

namespace BezierPathQuartzUtilities {

// Takes back the last vertex of a polygon: with at most one element the path is emptied;
// otherwise the last element moves onto the one before it (the element count stays).
void removeLastPoint(QPainterPath& path);

} // namespace BezierPathQuartzUtilities
