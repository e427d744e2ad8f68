#pragma once
// Where the painter's fixed parts sit in the content view (y-up frames, in points, for a content
// view of the given size): the two scrollers and the square in their corner along the picture
// area's right and bottom edges, and the palette column of 263 points at the right.
//
// The scrollers' thickness is the kit's; each bar stops short of the other by that thickness
// less 4 points, and the corner square's side is the thickness less the bars' overlap with the
// picture, 3 (with 18-point bars: 14 and 15 points).
#include "kit/TLScroller.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ZoomMetrics.h"

namespace PainterLayout {

// The palette column's width: the picture area is the content view less this.
inline constexpr double kPaletteColumnWidth = ZoomMetrics::kPaletteColumnWidth;

geo::Rect horizontalScrollerFrame(geo::Size content, double thickness = TLScroller::kThickness);
geo::Rect verticalScrollerFrame(geo::Size content, double thickness = TLScroller::kThickness);
geo::Rect scrollerSquareFrame(geo::Size content, double thickness = TLScroller::kThickness);
// The palette column in its place at the right edge.
geo::Rect paletteColumnFrame(geo::Size content);
// The column just outside the right edge, where a new palette starts before it moves in.
geo::Rect paletteColumnOutsideFrame(geo::Size content);

} // namespace PainterLayout
