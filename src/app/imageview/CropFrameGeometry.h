#pragma once
// The crop frame's geometry: its corners and hit areas, how a drag edits it, and the limits that
// keep it sensible (at least 40 picture pixels on a side, at most the picture's diagonal, 5 points
// inside the view). All y-up in view points; scale is view points per picture pixel.
//
// Corner names follow the frame's own layout: lt is the origin corner (x, y), rt = (x + w, y),
// rb = (x + w, y + h), lb = (x, y + h). The rotation zones are named by where they sit on screen
// (TL above and left of the top-left corner, and so on).
#include "platform/ui/Geometry.h"

#include <optional>

namespace CropFrameGeometry {

// What a press grabbed; the number is the order in which presses are tested.
enum Handle : int {
    kNoHandle = -1, // the press moves the frame (or pans, outside it)
    kLtCorner = 0,
    kRtCorner = 1,
    kRbCorner = 2,
    kLbCorner = 3,
    kLeftEdge = 4,
    kRightEdge = 5,
    kTopEdge = 6,
    kBottomEdge = 7,
    kTLRotation = 8,
    kBLRotation = 9,
    kBRRotation = 10,
    kTRRotation = 11,
};
inline bool isCorner(int handle)
{
    return handle >= kLtCorner && handle <= kLbCorner;
}
inline bool isEdge(int handle)
{
    return handle >= kLeftEdge && handle <= kBottomEdge;
}
inline bool isRotationZone(int handle)
{
    return handle >= kTLRotation && handle <= kTRRotation;
}

// Smallest crop side in picture pixels; margin kept inside the view (points).
inline constexpr double kMinimumCropPixels = 40;
inline constexpr double kViewInset = 5;
// Points of the picture that stay visible on every side while panning.
inline constexpr double kPanVisible = 100;

struct Corners {
    geo::Point lt, rt, rb, lb;
};
Corners cornersOf(const geo::Rect& frame);

// Hit areas (view points).
geo::Rect cornerRect(geo::Point corner);
geo::Rect lEdgeRect(const Corners& c);
geo::Rect rEdgeRect(const Corners& c);
geo::Rect bEdgeRect(const Corners& c);
geo::Rect tEdgeRect(const Corners& c);
geo::Rect topLeftRotateRect(const geo::Rect& f);
geo::Rect leftTopRotateRect(const geo::Rect& f);
geo::Rect bottomLeftRotateRect(const geo::Rect& f);
geo::Rect leftBottomRotateRect(const geo::Rect& f);
geo::Rect bottomRightRotateRect(const geo::Rect& f);
geo::Rect rightBottomRotateRect(const geo::Rect& f);
geo::Rect topRightRotateRect(const geo::Rect& f);
geo::Rect rightTopRotateRect(const geo::Rect& f);

// The area of a handle (a rotation zone's two bars are given as first and second).
struct HandleArea {
    geo::Rect first;
    geo::Rect second; // empty except for rotation zones
    bool contains(geo::Point p) const { return first.contains(p) || second.contains(p); }
};
HandleArea handleArea(int handle, const geo::Rect& frame);

// The first handle under p, in press order; edges only without a proportion preset.
int hitTest(geo::Point p, const geo::Rect& frame, bool hasPreset);
// Where a drag of handle starts from (corners and edges): the corner the drag moves.
geo::Point dragReference(int handle, const geo::Rect& frame);

// What limits the frame's size: the scale, the picture's diagonal in pixels and the preset's
// aspect (width, height), none for the free preset.
struct CropLimits {
    double scale = 1;
    double maxCropWidthHeight = 0;
    std::optional<geo::Point> aspect;
};

// The size a candidate frame gets: the preset's aspect, or each side capped at the diagonal.
geo::Size calcConstrainedSize(const geo::Rect& candidate, const CropLimits& limits);
// The frame after handle (a corner or an edge) is dragged to p; none when the drag may not
// change it (an edge while a preset is set).
std::optional<geo::Rect> editedFrame(int handle, geo::Point p, const geo::Rect& frame,
                                     const CropLimits& limits);

// A dragged handle point kept 5 points inside the view and above the bottom strip.
geo::Point clampedHandlePoint(geo::Point q, geo::Size viewSize, double bottomStrip);
// The frame moved to origin q, kept 5 points inside the view and above the bottom strip.
geo::Rect movedFrame(const geo::Rect& frame, geo::Point q, geo::Size viewSize, double bottomStrip);
// The smallest and largest sizes applied after a drag of handle; the far edges of the dragged
// corner stay where they are.
geo::Rect dragLimitedFrame(const geo::Rect& frame, int handle, const CropLimits& limits);
// The same limits applied around the frame's centre (before the frame is drawn).
geo::Rect validatedFrame(const geo::Rect& frame, const CropLimits& limits);

// A pan's new picture origin, leaving kPanVisible points of the picture in view on every side.
geo::Point pannedOrigin(geo::Point proposed, geo::Size picture, geo::Size viewSize,
                        double bottomStrip);

// The rotation a drag in a rotation zone makes, in points of travel (d = press - current).
double dragRotationStep(int handle, double dx, double dy);

// A side of the frame in picture pixels.
unsigned pixelLength(double side, double scale);

// Whether the size text fits above the frame inside the view.
bool isNeedShowCropFrameSize(const geo::Rect& frame, const geo::Rect& viewFrame);

// Whether cropping would change the picture. F is the crop frame, I the picture's frame.
struct CropButtonState {
    bool enabled = false;
    bool clearsPendingChanges = false;
};
CropButtonState cropButtonState(const geo::Rect& cropFrame, const geo::Rect& imageFrame,
                                bool hasRotationOrFlip, bool haveChanges);

} // namespace CropFrameGeometry
