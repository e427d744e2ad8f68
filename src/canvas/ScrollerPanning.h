#pragma once
// Where the canvas's scrollers move the picture: the new frame of the picture (y-up, in the
// superview) for a hit on a scroller part. The picture pages by the scroller's length, the knob
// maps proportionally over the travel, and the picture stays within the margins.
#include <QRectF>
#include <QSizeF>

namespace ScrollerPanning {

// Scroller parts that move the picture.
enum HitPart { DecrementPage = 1, Knob = 2, IncrementPage = 3 };

// Width reserved for the tool palette beside the canvas, the outer margin, and the overlap of a
// scroller with the picture (points).
inline constexpr double kPaletteWidth = 263;
inline constexpr double kOuterMargin = 10;
inline constexpr double kScrollerOverlap = 3;

struct Layout {
    QRectF frame;          // the picture's frame (realFrame)
    QRectF vertical;       // the vertical scroller's frame
    QRectF horizontal;     // the horizontal scroller's frame
    QSizeF superviewSize;  // the size of the view the picture sits in
    bool verticalShown = false;
    bool horizontalShown = false;
    double margin = 0;     // _widthMargin
};

// The frame after a hit on the horizontal scroller; knobValue (0 to 1) is used for the knob.
QRectF horizontalScroll(const Layout& layout, int hitPart, double knobValue);
// The frame after a hit on the vertical scroller.
QRectF verticalScroll(const Layout& layout, int hitPart, double knobValue);

} // namespace ScrollerPanning
