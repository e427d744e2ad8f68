// The scrollers' panning table.
#include "canvas/ScrollerPanning.h"

#include <algorithm>

namespace ScrollerPanning {

// The result is the frame moved by a page or placed by the knob; its size never changes.
QRectF horizontalScroll(const Layout& l, int hitPart, double knobValue)
{
    QRectF f = l.frame;
    // A page is the scroller's length less the margin, so a 500-wide scroller with margin 20 pages
    // by 480.
    const double page = l.horizontal.width() - l.margin;
    switch (hitPart) {
    case DecrementPage:
        // Paging left moves the picture right, but its left edge never goes past the outer margin
        // of 10.
        f.moveLeft(std::min(kOuterMargin, f.x() + page));
        break;
    case Knob: {
        // When the picture is taller than the vertical scroller's usable length (with 5 to spare),
        // the travel grows by the vertical scroller's width less the overlap.
        const double d = f.height() + 5 > l.vertical.height() - l.margin ? l.vertical.width() - kScrollerOverlap : 0;
        const double travel = f.width() + d - page;
        // For width 1000, d 0 and page 480, the travel is 520, so knob 0.5 puts the left edge at
        // 10 - 260 = -250.
        f.moveLeft(kOuterMargin - knobValue * travel);
        break;
    }
    case IncrementPage: {
        const double limit = (l.superviewSize.width() - kPaletteWidth) - kOuterMargin
                             - (l.verticalShown ? l.vertical.width() - kScrollerOverlap : 0);
        f.moveLeft(f.x() - page);
        if (limit > f.x() + f.width())
            f.moveLeft(limit - f.width());
        break;
    }
    default:
        break;
    }
    return f;
}

QRectF verticalScroll(const Layout& l, int hitPart, double knobValue)
{
    QRectF f = l.frame;
    const double page = l.vertical.height() - l.margin;
    switch (hitPart) {
    case IncrementPage: {
        const double top = kOuterMargin + (l.horizontalShown ? l.horizontal.height() - kScrollerOverlap : 0);
        f.moveTop(std::min(top, f.y() + page));
        break;
    }
    case Knob: {
        const double d = f.width() + 5 > l.horizontal.width() - l.margin ? l.horizontal.height() - kScrollerOverlap : 0;
        const double travel = f.height() + d - page;
        // Knob 1 puts the bottom at d plus the margin, and knob 0 puts it one travel lower.
        f.moveTop(d + (knobValue * travel - travel + kOuterMargin));
        break;
    }
    case DecrementPage:
        f.moveTop(f.y() - page);
        // The picture moves down a page, and its top edge (y plus height in y-up) is then kept no
        // lower than 10 below the superview's top.
        if (l.superviewSize.height() - kOuterMargin > f.y() + f.height())
            f.moveTop(l.superviewSize.height() - kOuterMargin - f.height());
        break;
    default:
        break;
    }
    return f;
}

} // namespace ScrollerPanning
