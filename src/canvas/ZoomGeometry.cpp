// The zoom and pan rules of the canvas as plain functions (see the header).
#include "canvas/ZoomGeometry.h"

#include <algorithm>
#include <cmath>

namespace ZoomGeometry {

namespace {

using geo::roundedSingle;
using ScrollerPanning::kOuterMargin;
using ScrollerPanning::kPaletteWidth;
using ScrollerPanning::kScrollerOverlap;

// The room a shown scroller takes from the picture: its thickness less its overlap.
double thicknessOf(const Scroller& scroller, bool counted)
{
    // The horizontal scroller's height less its overlap, or 0 when it is not counted.
    return counted ? scroller.size.height() - kScrollerOverlap : 0;
}

// The vertical scroller's width less its overlap, or 0 when it is not counted.
double verticalThicknessOf(const Scroller& scroller, bool counted)
{
    return counted ? scroller.size.width() - kScrollerOverlap : 0;
}

// The slack makes a picture that only just fits count as overflowing.
bool overflowsHorizontally(const Layout& l, double width)
{
    return width + kFitSlack > l.horizontal.size.width() - l.margin;
}

bool overflowsVertically(const Layout& l, double height)
{
    return height + kFitSlack > l.vertical.size.height() - l.margin;
}

} // namespace

QRectF imageArea(QSizeF superview)
{
    return {kAreaInset, kAreaInset, superview.width() - kAreaRightReserve,
            superview.height() - 2 * kAreaInset};
}

// Per axis, a rounded frame longer than its scroller's length (less the margin) shows that
// scroller. Otherwise it is centred in imageArea. frame is realFrame clipped to what the scrollers
// and palette leave visible.
Validation validateFrame(const Layout& l, const QRectF& rect)
{
    Validation v;
    double x = roundedSingle(rect.x());
    double y = roundedSingle(rect.y());
    const double w = roundedSingle(rect.width());
    const double h = roundedSingle(rect.height());
    const QRectF area = imageArea(l.superview);

    double horizontalBar = 0;
    bool centredHorizontally = false;
    if (overflowsHorizontally(l, w)) {
        // The vertical scroller's room adds to the scrollable width only when the height overflows
        // too.
        const double verticalExtra = verticalThicknessOf(l.vertical, overflowsVertically(l, h));
        const double length = l.horizontal.size.width() - l.margin;
        v.showHorizontal = true;
        horizontalBar = thicknessOf(l.horizontal, true);
        // Visible length over scrollable length: 600 over 1200 gives a knob of 0.5.
        v.horizontalKnob = length / (w + verticalExtra);
        // The value is 0 when the left edge sits at kOuterMargin and 1 when it has moved left by
        // the whole excess.
        v.horizontalValue = (kOuterMargin - x) / ((w + verticalExtra) - length);
    } else {
        x = roundedSingle(area.width() * 0.5 + area.x() - 0.5 * w);
        centredHorizontally = true;
    }

    double rightReserve = kPaletteWidth;
    if (overflowsVertically(l, h)) {
        const double length = l.vertical.size.height() - l.margin;
        v.showVertical = true;
        rightReserve = l.vertical.size.width() - kScrollerOverlap + kPaletteWidth;
        v.verticalKnob = length / (h + horizontalBar);
        // The value is 1 when the top sits just below the margin and horizontal bar, and it falls
        // as y decreases.
        v.verticalValue = (y - kOuterMargin - horizontalBar) / ((h + horizontalBar) - length) + 1;
        v.showSquare = true;
    } else {
        y = roundedSingle(area.height() * 0.5 + area.y() - 0.5 * h);
        // With no vertical scroller, the square shows only if the horizontal one does.
        v.showSquare = !centredHorizontally;
    }

    v.realFrame = QRectF(x, y, w, h);
    QRectF f = v.realFrame;
    // The left edge is clipped at 0, and the top edge just below any horizontal bar.
    if (x < 0) {
        f.setWidth(w + x);
        f.moveLeft(0);
    }
    if (y < horizontalBar) {
        f.setHeight(h + (y - horizontalBar));
        f.moveTop(horizontalBar);
    }
    // The right edge stops before the palette and any vertical scroller.
    const double rightLimit = l.superview.width() - rightReserve;
    if (f.x() + f.width() > rightLimit)
        f.setWidth(rightLimit - f.x());
    if (f.y() + f.height() > l.superview.height())
        f.setHeight(l.superview.height() - f.y());
    v.frame = f;
    return v;
}

// Strictly less, where overflowing uses greater, so a length exactly at the limit neither fits nor
// overflows.
bool verticalScrollerFits(const Layout& l, const QRectF& realFrame)
{
    return realFrame.height() + kFitSlack < l.vertical.size.height() - l.margin;
}

bool horizontalScrollerFits(const Layout& l, const QRectF& realFrame)
{
    return realFrame.width() + kFitSlack < l.horizontal.size.width() - l.margin;
}

Fit fit(const QRectF& area, QSizeF imageSize)
{
    const float rh = float(area.height() / imageSize.height());
    const float rw = float(area.width() / imageSize.width());
    Fit result;
    // The picture is never enlarged. For a 1600×900 picture in an 800×600 area, rh is 0.667 and rw
    // is 0.5, so the scale is 0.5.
    result.scale = (rh > 1 && rw > 1) ? 1.0 : double(std::min(rh, rw));
    const QSizeF zoomed = imageSize * result.scale;
    result.rect = QRectF(roundedSingle(area.width() * 0.5 + area.x() - zoomed.width() * 0.5),
                         roundedSingle(area.height() * 0.5 + area.y() - zoomed.height() * 0.5),
                         zoomed.width(), zoomed.height());
    return result;
}

QSizeF zoomedSize(QSizeF imageSize, double scale)
{
    return {roundedSingle(imageSize.width() * scale), roundedSingle(imageSize.height() * scale)};
}

QRectF zoomedRect(const QRectF& frame, const QRectF& realFrame, QSizeF imageSize, double newScale)
{
    const QSizeF n = zoomedSize(imageSize, newScale);
    // Per axis: c the frame's centre, a its distance into the picture, L the picture's length.
    const auto origin = [](double frameOrigin, double frameLength, double realOrigin,
                           double realLength, double newLength) {
        const double c = frameOrigin + frameLength * 0.5;
        const double a = c - realOrigin;
        const double fraction = realLength > 0 ? a / realLength : 0.5;
        // The result is about c − newLength × fraction, which keeps the picture point under the
        // frame's centre in place. With c 500, origin 100, length 800 and new length 1600, the
        // origin is −300 and the centre stays at 500.
        return (0.5 * newLength - newLength * fraction) + roundedSingle(c - 0.5 * newLength);
    };
    return {origin(frame.x(), frame.width(), realFrame.x(), realFrame.width(), n.width()),
            origin(frame.y(), frame.height(), realFrame.y(), realFrame.height(), n.height()),
            n.width(), n.height()};
}

QRectF clampedToMargins(const Layout& l, QRectF r)
{
    // On each axis with a scroller, the near edge may not pass the margin. The far-edge rule runs
    // last, so it wins for a picture shorter than the span.
    if (l.horizontal.shown) {
        r.moveLeft(std::min(r.x(), kOuterMargin));
        const double limit = (l.superview.width() - kPaletteWidth) - kOuterMargin -
                             verticalThicknessOf(l.vertical, l.vertical.shown);
        if (limit > r.x() + r.width())
            r.moveLeft(limit - r.width());
    }
    if (l.vertical.shown) {
        r.moveTop(std::min(r.y(), kOuterMargin + thicknessOf(l.horizontal, l.horizontal.shown)));
        if (l.superview.height() - kOuterMargin > r.y() + r.height())
            r.moveTop(l.superview.height() - kOuterMargin - r.height());
    }
    return r;
}

QRectF panned(const Layout& l, const QRectF& realFrame, QPointF origin)
{
    // Only axes with a shown scroller take the new origin; the others keep realFrame's.
    QRectF r = realFrame;
    if (l.horizontal.shown)
        r.moveLeft(origin.x());
    if (l.vertical.shown)
        r.moveTop(origin.y());
    return clampedToMargins(l, r);
}

} // namespace ZoomGeometry
