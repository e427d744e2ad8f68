// Frames of the painter's scrollers, corner square and palette column (see the header).
#include "app/painter/PainterLayout.h"

namespace {

// A scroller's thickness, the square's side, and how far the bars leave room for each other.
constexpr double kScrollerThickness = 18.0;
constexpr double kSquareSide = 15.0;
constexpr double kHorizontalEndGap = 14.0;
constexpr double kVerticalBottomGap = 14.0;

} // namespace

namespace PainterLayout {

geo::Rect horizontalScrollerFrame(geo::Size content)
{
    return {0.0, 0.0, content.width - kPaletteColumnWidth - kHorizontalEndGap, kScrollerThickness};
}

geo::Rect verticalScrollerFrame(geo::Size content)
{
    return {content.width - kPaletteColumnWidth - kScrollerThickness, kVerticalBottomGap, kScrollerThickness,
            content.height - kVerticalBottomGap};
}

geo::Rect scrollerSquareFrame(geo::Size content)
{
    return {content.width - kPaletteColumnWidth - kSquareSide, 0.0, kSquareSide, kSquareSide};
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
