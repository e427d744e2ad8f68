#pragma once
// The arithmetic of zooming and panning the canvas, y-up in the points of the canvas's superview:
// where the whole zoomed picture sits (the "real frame"), which part of it the canvas view shows,
// what the scrollers show, and how far a zoom or a pan may move the picture. Kept free of widgets
// so that each rule can be checked on its own.
//
// The numbers belong to the main window's layout: the picture area is inset by 15 points on the
// left, bottom and top and leaves 293 points on the right for the tool palette; 263 points are
// reserved for the palette when clipping; an edge may stand 10 points inside the area while a
// scroller shows; a scroller's thickness counts 3 points less than its frame.
#include "canvas/ScrollerPanning.h"
#include "platform/ui/Geometry.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace ZoomGeometry {

// Inset of the picture area on the left, bottom and top, and the width it leaves on the right.
inline constexpr double kAreaInset = 15;
inline constexpr double kAreaRightReserve = 293;
// Slack of the test whether the picture fits beside a scroller.
inline constexpr double kFitSlack = 5;
// The step of the zoom buttons and of the wheel, and of the pinch (single precision, as used).
inline constexpr float kZoomStep = 1.15f;
inline constexpr float kPinchStep = 1.1f;
// A zoom in to this scale or beyond is refused.
inline constexpr double kMaximumScale = 20;
// A zoom out whose picture would be this small or smaller on both sides is refused.
inline constexpr double kMinimumZoomedSide = 300;

struct Scroller {
    QSizeF size; // the scroller's frame size
    bool shown = false;
};

// What the rules read of the window: the superview's size and the two scrollers.
struct Layout {
    QSizeF superview;
    Scroller horizontal;
    Scroller vertical;
    double margin = 0; // subtracted from the scrollers' lengths in the fit test
};

// What a frame validation decides.
struct Validation {
    QRectF realFrame;            // the whole zoomed picture
    QRectF frame;                // the canvas frame: the part of the picture inside the window
    bool showHorizontal = false; // the picture overflows: the scroller is shown (never hidden here)
    bool showVertical = false;
    bool showSquare = false;   // the corner square beside the scrollers
    double horizontalKnob = 0; // knob proportion and value (0 to 1) of a shown scroller
    double horizontalValue = 0;
    double verticalKnob = 0;
    double verticalValue = 0;
};

// The area a fitted picture is centred in.
QRectF imageArea(QSizeF superview);

// Lays picture, canvas and scrollers out for a zoomed picture at rect.
Validation validateFrame(const Layout& layout, const QRectF& rect);

// Whether the scrollers are to be hidden again once the picture fits.
bool verticalScrollerFits(const Layout& layout, const QRectF& realFrame);
bool horizontalScrollerFits(const Layout& layout, const QRectF& realFrame);

// Fitting a picture of imageSize pixels into area: the scale (never above 1) and the rectangle.
struct Fit {
    double scale = 1;
    QRectF rect;
};
Fit fit(const QRectF& area, QSizeF imageSize);

// The picture at the given scale with the picture point under the centre of frame kept in place.
QRectF zoomedRect(const QRectF& frame, const QRectF& realFrame, QSizeF imageSize, double newScale);

// The picture of `size` pixels at the scale, each side rounded.
QSizeF zoomedSize(QSizeF imageSize, double scale);

// The picture kept within the margins on each axis whose scroller is shown.
QRectF clampedToMargins(const Layout& layout, QRectF rect);

// The picture moved towards `origin` on each axis whose scroller is shown, within the margins.
QRectF panned(const Layout& layout, const QRectF& realFrame, QPointF origin);

} // namespace ZoomGeometry
