// Frames of the painter's scrollers, corner square and palette column (see the header).
#include "app/painter/PainterLayout.h"

namespace {

// How far one bar stops short of the other, and the corner square's side.
double barGap(double thickness)
{
    return thickness - 4.0;
}

double squareSide(double thickness)
{
    return thickness - ZoomMetrics::kScrollerOverlap;
}

} // namespace

namespace PainterLayout {

geo::Rect horizontalScrollerFrame(geo::Size content, double thickness)
{
    return {0.0, 0.0, content.width - kPaletteColumnWidth - barGap(thickness), thickness};
}

geo::Rect verticalScrollerFrame(geo::Size content, double thickness)
{
    return {content.width - kPaletteColumnWidth - thickness, barGap(thickness), thickness,
            content.height - barGap(thickness)};
}

geo::Rect scrollerSquareFrame(geo::Size content, double thickness)
{
    const double side = squareSide(thickness);
    return {content.width - kPaletteColumnWidth - side, 0.0, side, side};
}

geo::Rect paletteColumnFrame(geo::Size content)
{
    return {content.width - kPaletteColumnWidth, 0.0, kPaletteColumnWidth, content.height};
}

geo::Rect paletteColumnOutsideFrame(geo::Size content)
{
    return {content.width, 0.0, kPaletteColumnWidth, content.height};
}

} // namespace PainterLayout
