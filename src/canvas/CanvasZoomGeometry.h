#pragma once
// The arithmetic of zooming and panning the canvas, y-up in the points of the canvas's superview:
// where the whole zoomed picture sits (the "real frame"), which part of it the canvas view shows,
// what the scrollers show, how far a zoom, a pan or a scroller may move the picture. Kept free of
// widgets so that each rule can be checked on its own.
//
// The numbers belong to the main window's layout: the picture area is inset by 15 points on the
// left, bottom and top and leaves the palette's column and another 30 points on the right; the
// palette's column is reserved when clipping; an edge may stand 10 points inside the area while a
// scroller shows; a scroller's thickness counts its overlap with the picture less than its frame.
#include "platform/ui/Geometry.h"
#include "platform/ui/ZoomMetrics.h"

namespace CanvasZoomGeometry {

// Inset of the picture area on the left, bottom and top, and the width it leaves on the right.
inline constexpr double kAreaInset = 15;
inline constexpr double kAreaRightReserve = ZoomMetrics::kPaletteColumnWidth + 2 * kAreaInset;
// How far an edge may stand inside the window while its scroller shows.
inline constexpr double kOuterMargin = 10;
// Slack of the test whether the picture fits beside a scroller.
inline constexpr double kFitSlack = 5;
// A zoom in to this scale or beyond is refused.
inline constexpr double kMaximumScale = 20;

struct Scroller {
    geo::Size size; // the scroller's frame size
    bool shown = false;
};

// What the rules read of the window: the superview's size and the two scrollers.
struct Layout {
    geo::Size superview;
    Scroller horizontal;
    Scroller vertical;
    double margin = 0; // subtracted from the scrollers' lengths
};

// What a frame validation decides.
struct Validation {
    geo::Rect realFrame;         // the whole zoomed picture
    geo::Rect frame;             // the canvas frame: the part of the picture inside the window
    bool showHorizontal = false; // the picture overflows: the scroller is shown (never hidden here)
    bool showVertical = false;
    bool showSquare = false;   // the corner square beside the scrollers
    double horizontalKnob = 0; // knob proportion and value (0 to 1) of a shown scroller
    double horizontalValue = 0;
    double verticalKnob = 0;
    double verticalValue = 0;
};

// The area a fitted picture is centred in.
geo::Rect imageArea(geo::Size superview);

// Lays picture, canvas and scrollers out for a zoomed picture at rect.
Validation validateFrame(const Layout& layout, const geo::Rect& rect);

// Whether the scrollers are to be hidden again once the picture fits.
bool verticalScrollerFits(const Layout& layout, const geo::Rect& realFrame);
bool horizontalScrollerFits(const Layout& layout, const geo::Rect& realFrame);

// Fitting a picture of imageSize pixels into area: the scale (never above 1) and the rectangle.
struct Fit {
    double scale = 1;
    geo::Rect rect;
};
Fit fit(const geo::Rect& area, geo::Size imageSize);

// The picture at the given scale with the picture point under the centre of frame kept in place.
geo::Rect zoomedRect(const geo::Rect& frame, const geo::Rect& realFrame, geo::Size imageSize,
                     double newScale);

// The picture of `imageSize` pixels at the scale, each side rounded.
geo::Size zoomedSize(geo::Size imageSize, double scale);

// The picture kept within the margins on each axis whose scroller is shown.
geo::Rect clampedToMargins(const Layout& layout, geo::Rect rect);

// The picture moved towards `origin` on each axis whose scroller is shown, within the margins.
geo::Rect panned(const Layout& layout, const geo::Rect& realFrame, geo::Point origin);

// Scroller parts that move the picture.
enum HitPart { DecrementPage = 1, Knob = 2, IncrementPage = 3 };

// The picture after a hit on a part of the horizontal or the vertical scroller: it pages by the
// scroller's length, the knob (knobValue, 0 to 1) maps over the travel, and the picture stays
// within the margins. Other parts leave it where it is.
geo::Rect scrolledHorizontally(const Layout& layout, const geo::Rect& realFrame, int hitPart,
                               double knobValue);
geo::Rect scrolledVertically(const Layout& layout, const geo::Rect& realFrame, int hitPart,
                             double knobValue);

} // namespace CanvasZoomGeometry
