#pragma once
// Where the painter's fixed parts sit in the content view (y-up frames, in points, for a content
// view of the given size): the two scrollers and the square in their corner along the picture
// area's right and bottom edges, and the palette column of 263 points at the right.
#include "platform/ui/Geometry.h"

namespace PainterLayout {

// The palette column's width: the picture area is the content view less this.
inline constexpr double kPaletteColumnWidth = 263.0;

geo::Rect horizontalScrollerFrame(geo::Size content);
geo::Rect verticalScrollerFrame(geo::Size content);
geo::Rect scrollerSquareFrame(geo::Size content);
// The palette column in its place at the right edge.
geo::Rect paletteColumnFrame(geo::Size content);
// The column just outside the right edge, where a new palette starts before it moves in.
geo::Rect paletteColumnOutsideFrame(geo::Size content);

} // namespace PainterLayout
