// The zoom, pan and scroller rules of the canvas as plain functions (see the header).
#include "canvas/CanvasZoomGeometry.h"

#include <algorithm>

namespace CanvasZoomGeometry {

namespace {

using geo::roundedSingle;
using ZoomMetrics::kPaletteColumnWidth;
using ZoomMetrics::kScrollerOverlap;

// The room a scroller takes from the picture beside it: its thickness less its overlap.
double horizontalBarOf(const Scroller& scroller, bool counted)
{
    return counted ? scroller.size.height - kScrollerOverlap : 0;
}

double verticalBarOf(const Scroller& scroller, bool counted)
{
    return counted ? scroller.size.width - kScrollerOverlap : 0;
}

double horizontalLength(const Layout& l)
{
    return l.horizontal.size.width - l.margin;
}

double verticalLength(const Layout& l)
{
    return l.vertical.size.height - l.margin;
}

bool overflowsHorizontally(const Layout& l, double width)
{
    return width + kFitSlack > horizontalLength(l);
}

bool overflowsVertically(const Layout& l, double height)
{
    return height + kFitSlack > verticalLength(l);
}

// Where the picture's edges may stand while the scroller along them shows: its right edge at
// this x or beyond, its top edge at this y or above, its bottom edge at this y or below.
double rightLimit(const Layout& l)
{
    return (l.superview.width - kPaletteColumnWidth) - kOuterMargin -
           verticalBarOf(l.vertical, l.vertical.shown);
}

double topLimit(const Layout& l)
{
    return l.superview.height - kOuterMargin;
}

double bottomLimit(const Layout& l)
{
    return kOuterMargin + horizontalBarOf(l.horizontal, l.horizontal.shown);
}

// One axis of the picture as a scroller moves it: where it starts and how long it is, the
// scroller's page, how far a page back or on may take it, and where the knob puts it.
struct ScrollAxis {
    double origin = 0;
    double length = 0;
    double page = 0;
    double backLimit = 0; // the most the origin may reach paging back
    double onLimit = 0;   // the least the far edge may reach paging on
    double knobOrigin = 0;
};

// The axis's origin after a hit: backPart pages back, the other page part on.
double scrolledOrigin(const ScrollAxis& a, int hitPart, int backPart)
{
    if (hitPart == Knob)
        return a.knobOrigin;
    if (hitPart == backPart)
        return std::min(a.backLimit, a.origin + a.page);
    if (hitPart != DecrementPage && hitPart != IncrementPage)
        return a.origin;
    const double origin = a.origin - a.page;
    return a.onLimit > origin + a.length ? a.onLimit - a.length : origin;
}

} // namespace

geo::Rect imageArea(geo::Size superview)
{
    return {kAreaInset, kAreaInset, superview.width - kAreaRightReserve,
            superview.height - 2 * kAreaInset};
}

Validation validateFrame(const Layout& l, const geo::Rect& rect)
{
    Validation v;
    double x = roundedSingle(rect.origin.x);
    double y = roundedSingle(rect.origin.y);
    const double w = roundedSingle(rect.size.width);
    const double h = roundedSingle(rect.size.height);
    const geo::Rect area = imageArea(l.superview);

    double horizontalBar = 0;
    bool centredHorizontally = false;
    if (overflowsHorizontally(l, w)) {
        const double verticalExtra = verticalBarOf(l.vertical, overflowsVertically(l, h));
        v.showHorizontal = true;
        horizontalBar = horizontalBarOf(l.horizontal, true);
        v.horizontalKnob = horizontalLength(l) / (w + verticalExtra);
        v.horizontalValue = (kOuterMargin - x) / ((w + verticalExtra) - horizontalLength(l));
    } else {
        x = roundedSingle(area.size.width * 0.5 + area.origin.x - 0.5 * w);
        centredHorizontally = true;
    }

    double rightReserve = kPaletteColumnWidth;
    if (overflowsVertically(l, h)) {
        v.showVertical = true;
        rightReserve = verticalBarOf(l.vertical, true) + kPaletteColumnWidth;
        v.verticalKnob = verticalLength(l) / (h + horizontalBar);
        v.verticalValue =
            (y - kOuterMargin - horizontalBar) / ((h + horizontalBar) - verticalLength(l)) + 1;
        v.showSquare = true;
    } else {
        y = roundedSingle(area.size.height * 0.5 + area.origin.y - 0.5 * h);
        v.showSquare = !centredHorizontally;
    }

    v.realFrame = {x, y, w, h};
    geo::Rect f = v.realFrame;
    if (x < 0) {
        f.size.width = w + x;
        f.origin.x = 0;
    }
    if (y < horizontalBar) {
        f.size.height = h + (y - horizontalBar);
        f.origin.y = horizontalBar;
    }
    const double right = l.superview.width - rightReserve;
    if (f.origin.x + f.size.width > right)
        f.size.width = right - f.origin.x;
    if (f.origin.y + f.size.height > l.superview.height)
        f.size.height = l.superview.height - f.origin.y;
    v.frame = f;
    return v;
}

bool verticalScrollerFits(const Layout& l, const geo::Rect& realFrame)
{
    return realFrame.size.height + kFitSlack < verticalLength(l);
}

bool horizontalScrollerFits(const Layout& l, const geo::Rect& realFrame)
{
    return realFrame.size.width + kFitSlack < horizontalLength(l);
}

Fit fit(const geo::Rect& area, geo::Size imageSize)
{
    const float rh = float(area.size.height / imageSize.height);
    const float rw = float(area.size.width / imageSize.width);
    Fit result;
    result.scale = (rh > 1 && rw > 1) ? 1.0 : double(std::min(rh, rw));
    const geo::Size zoomed{imageSize.width * result.scale, imageSize.height * result.scale};
    result.rect = {roundedSingle(area.size.width * 0.5 + area.origin.x - zoomed.width * 0.5),
                   roundedSingle(area.size.height * 0.5 + area.origin.y - zoomed.height * 0.5),
                   zoomed.width, zoomed.height};
    return result;
}

geo::Size zoomedSize(geo::Size imageSize, double scale)
{
    return {roundedSingle(imageSize.width * scale), roundedSingle(imageSize.height * scale)};
}

geo::Rect zoomedRect(const geo::Rect& frame, const geo::Rect& realFrame, geo::Size imageSize,
                     double newScale)
{
    const geo::Size n = zoomedSize(imageSize, newScale);
    // Per axis: c the frame's centre, a its distance into the picture, L the picture's length.
    const auto origin = [](double frameOrigin, double frameLength, double realOrigin,
                           double realLength, double newLength) {
        const double c = frameOrigin + frameLength * 0.5;
        const double a = c - realOrigin;
        const double fraction = realLength > 0 ? a / realLength : 0.5;
        return (0.5 * newLength - newLength * fraction) + roundedSingle(c - 0.5 * newLength);
    };
    return {
        origin(frame.origin.x, frame.size.width, realFrame.origin.x, realFrame.size.width, n.width),
        origin(frame.origin.y, frame.size.height, realFrame.origin.y, realFrame.size.height,
               n.height),
        n.width, n.height};
}

geo::Rect clampedToMargins(const Layout& l, geo::Rect r)
{
    if (l.horizontal.shown) {
        r.origin.x = std::min(r.origin.x, kOuterMargin);
        if (rightLimit(l) > r.origin.x + r.size.width)
            r.origin.x = rightLimit(l) - r.size.width;
    }
    if (l.vertical.shown) {
        r.origin.y = std::min(r.origin.y, bottomLimit(l));
        if (topLimit(l) > r.origin.y + r.size.height)
            r.origin.y = topLimit(l) - r.size.height;
    }
    return r;
}

geo::Rect panned(const Layout& l, const geo::Rect& realFrame, geo::Point origin)
{
    geo::Rect r = realFrame;
    if (l.horizontal.shown)
        r.origin.x = origin.x;
    if (l.vertical.shown)
        r.origin.y = origin.y;
    return clampedToMargins(l, r);
}

geo::Rect scrolledHorizontally(const Layout& l, const geo::Rect& realFrame, int hitPart,
                               double knobValue)
{
    const double page = horizontalLength(l);
    const double bar = verticalBarOf(l.vertical, overflowsVertically(l, realFrame.size.height));
    const double travel = realFrame.size.width + bar - page;
    const ScrollAxis x{.origin = realFrame.origin.x,
                       .length = realFrame.size.width,
                       .page = page,
                       .backLimit = kOuterMargin,
                       .onLimit = rightLimit(l),
                       .knobOrigin = kOuterMargin - knobValue * travel};
    geo::Rect f = realFrame;
    f.origin.x = scrolledOrigin(x, hitPart, DecrementPage);
    return f;
}

geo::Rect scrolledVertically(const Layout& l, const geo::Rect& realFrame, int hitPart,
                             double knobValue)
{
    // The vertical scroller starts at the top: its increment pages back towards the bottom edge.
    const double page = verticalLength(l);
    const double bar =
        horizontalBarOf(l.horizontal, overflowsHorizontally(l, realFrame.size.width));
    const double travel = realFrame.size.height + bar - page;
    const ScrollAxis y{.origin = realFrame.origin.y,
                       .length = realFrame.size.height,
                       .page = page,
                       .backLimit = bottomLimit(l),
                       .onLimit = topLimit(l),
                       .knobOrigin = bar + (knobValue * travel - travel + kOuterMargin)};
    geo::Rect f = realFrame;
    f.origin.y = scrolledOrigin(y, hitPart, IncrementPage);
    return f;
}

} // namespace CanvasZoomGeometry
