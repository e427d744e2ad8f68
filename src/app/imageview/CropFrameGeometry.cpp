// Crop frame geometry: hit areas, frame editing and the size limits of the crop tool.
//
// The hit areas are those the frame's handles are drawn around: 20-point squares on the corners,
// 20-point strips along the edges and L-shaped pairs of bars outside each corner for rotating.
// Corners are tested before edges and edges before the rotation bars, so overlaps resolve the
// same way every time.
#include "app/imageview/CropFrameGeometry.h"

#include <algorithm>
#include <cmath>

namespace CropFrameGeometry {

namespace {

// Half the side of a corner's square hit area, and the reach of the bars (points).
constexpr double kHandleReach = 10;
// Rotation bars are 20 points across and start 30 points outside the frame's lines.
constexpr double kBarThickness = 20;
constexpr double kBarOffset = 30;

// Narrows to float precision. The aspect ratio and the capped longest side both pass through it.
float single(double value)
{
    return static_cast<float>(value);
}

// Aspect width / height of a preset, none when free or degenerate.
std::optional<double> aspectRatio(const CropLimits& limits)
{
    // A free preset, or an aspect with a zero, negative or NaN component (the negated comparisons
    // catch NaN), gives no ratio. For example, an aspect of (16, 9) gives about 1.778.
    if (!limits.aspect || !(limits.aspect->x > 0) || !(limits.aspect->y > 0))
        return std::nullopt;
    return single(limits.aspect->x / limits.aspect->y);
}

// Sets a side's length, keeping its far end (origin + length) where it was when keepFarEnd.
void setLength(double& origin, double& length, double newLength, bool keepFarEnd)
{
    // Example: origin 10, length 50, new length 40, keeping the far end, gives origin 20, so the
    // far end stays at 60.
    if (keepFarEnd)
        origin = origin + length - newLength;
    length = newLength;
}

// Sets a side's length around the side's middle.
void setLengthCentred(double& origin, double& length, double newLength)
{
    // Example: origin 10, length 50, new length 80 gives origin -5, so the middle stays at 35.
    origin = origin + length / 2 - newLength / 2;
    length = newLength;
}

// The capped sizes of a frame whose longer side becomes longest.
geo::Size cappedSize(geo::Size size, double longest, const CropLimits& limits)
{
    // With a ratio, the longer side gets longest and the other follows the ratio. For example,
    // ratio 1.5 with longest 600 on a wide frame gives 600 x 400; ratio 0.5 on a tall frame gives
    // 300 x 600. Without a ratio, the shorter side is only cut when it exceeds longest. Square
    // frames become longest x longest either way.
    const std::optional<double> ratio = aspectRatio(limits);
    const bool widthIsLonger = size.width > size.height;
    const bool heightIsLonger = size.height > size.width;
    if (ratio) {
        if (widthIsLonger)
            return {longest, longest / *ratio};
        if (heightIsLonger)
            return {longest * *ratio, longest};
        return {longest, longest};
    }
    if (widthIsLonger)
        return {longest, std::min(longest, size.height)};
    if (heightIsLonger)
        return {std::min(longest, size.width), longest};
    return {longest, longest};
}

} // namespace

Corners cornersOf(const geo::Rect& f)
{
    const double x = f.origin.x, y = f.origin.y, w = f.size.width, h = f.size.height;
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

geo::Rect cornerRect(geo::Point c)
{
    // A 20 x 20 square centred on the corner.
    return {c.x - kHandleReach, c.y - kHandleReach, 2 * kHandleReach, 2 * kHandleReach};
}

geo::Rect lEdgeRect(const Corners& c)
{
    return {c.lt.x - 10, c.lt.y - 10, 20, c.lb.y - c.lt.y - 10};
}

geo::Rect rEdgeRect(const Corners& c)
{
    return {c.rt.x - 10, c.rt.y + 10, 20, c.rb.y - c.rt.y - 10};
}

geo::Rect bEdgeRect(const Corners& c)
{
    return {c.lb.x + 10, c.lt.y - 10, c.rt.x - c.lt.x - 10, 20};
}

geo::Rect tEdgeRect(const Corners& c)
{
    return {c.lb.x - 10, c.lb.y - 10, c.rb.x - c.lb.x - 10, 20};
}

// Each rotation zone is an L of two bars outside one screen corner, sized from a sixth of the
// frame's side. For example, frame (0, 0, 600, 300) gives this bar (-30, 310, 130, 20), above the
// y + h side.
geo::Rect topLeftRotateRect(const geo::Rect& f)
{
    return {f.origin.x - kBarOffset, f.origin.y + f.size.height + 10, f.size.width / 6 + kBarOffset,
            kBarThickness};
}

geo::Rect leftTopRotateRect(const geo::Rect& f)
{
    return {f.origin.x - kBarOffset, f.origin.y + f.size.height - f.size.height / 6, kBarThickness,
            f.size.height / 6 + 40};
}

geo::Rect bottomLeftRotateRect(const geo::Rect& f)
{
    return {f.origin.x - kBarOffset, f.origin.y - kBarOffset, f.size.width / 6 + kBarOffset,
            kBarThickness};
}

geo::Rect leftBottomRotateRect(const geo::Rect& f)
{
    return {f.origin.x - kBarOffset, f.origin.y - kBarOffset, kBarThickness,
            f.size.height / 6 + 40};
}

geo::Rect bottomRightRotateRect(const geo::Rect& f)
{
    return {f.origin.x + f.size.width - f.size.width / 6, f.origin.y - kBarOffset,
            f.size.width / 6 + kBarOffset, kBarThickness};
}

geo::Rect rightBottomRotateRect(const geo::Rect& f)
{
    return {f.origin.x + f.size.width + 10, f.origin.y - kBarOffset, kBarThickness,
            f.size.height / 6 + 40};
}

geo::Rect topRightRotateRect(const geo::Rect& f)
{
    return {f.origin.x + f.size.width - f.size.width / 6, f.origin.y + f.size.height + 10,
            f.size.width / 6 + 10, kBarThickness};
}

geo::Rect rightTopRotateRect(const geo::Rect& f)
{
    return {f.origin.x + f.size.width + 10, f.origin.y + f.size.height - f.size.height / 6,
            kBarThickness, f.size.height / 6 + kBarOffset};
}

// Corners and edges fill only first. Values outside the enum return two default rectangles.
HandleArea handleArea(int handle, const geo::Rect& frame)
{
    const Corners c = cornersOf(frame);
    switch (handle) {
    case kLtCorner:
        return {cornerRect(c.lt), {}};
    case kRtCorner:
        return {cornerRect(c.rt), {}};
    case kRbCorner:
        return {cornerRect(c.rb), {}};
    case kLbCorner:
        return {cornerRect(c.lb), {}};
    case kLeftEdge:
        return {lEdgeRect(c), {}};
    case kRightEdge:
        return {rEdgeRect(c), {}};
    case kTopEdge:
        return {tEdgeRect(c), {}};
    case kBottomEdge:
        return {bEdgeRect(c), {}};
    case kTLRotation:
        return {leftTopRotateRect(frame), topLeftRotateRect(frame)};
    case kBLRotation:
        return {leftBottomRotateRect(frame), bottomLeftRotateRect(frame)};
    case kBRRotation:
        return {bottomRightRotateRect(frame), rightBottomRotateRect(frame)};
    case kTRRotation:
        return {topRightRotateRect(frame), rightTopRotateRect(frame)};
    default:
        return {};
    }
}

int hitTest(geo::Point p, const geo::Rect& frame, bool hasPreset)
{
    // Handles are tried in enum order and the first area containing p is returned. With a preset
    // the edges are skipped, so a press there falls to a later zone or kNoHandle.
    for (int handle = kLtCorner; handle <= kTRRotation; ++handle) {
        if (hasPreset && isEdge(handle))
            continue;
        if (handleArea(handle, frame).contains(p))
            return handle;
    }
    return kNoHandle;
}

geo::Point dragReference(int handle, const geo::Rect& frame)
{
    const Corners c = cornersOf(frame);
    switch (handle) {
    case kLtCorner:
    case kBottomEdge:
        return c.lt;
    case kRtCorner:
        return c.rt;
    case kRbCorner:
    case kRightEdge:
    case kTopEdge:
        return c.rb;
    case kLbCorner:
    case kLeftEdge:
        return c.lb;
    default:
        return frame.origin;
    }
}

geo::Size calcConstrainedSize(const geo::Rect& candidate, const CropLimits& limits)
{
    geo::Size size = candidate.size;
    // With a preset, the ratio decides which side drives. A wide ratio keeps the width (width 300,
    // ratio 1.5 gives height 200); a tall one keeps the height (height 300, ratio 0.5 gives width
    // 150). The diagonal cap is not applied on this path.
    if (const std::optional<double> ratio = aspectRatio(limits)) {
        if (*ratio >= 1)
            size.height = size.width / *ratio;
        else
            size.width = *ratio * size.height;
        return size;
    }
    // Free preset: each side is compared in rounded picture pixels and capped on its own. For
    // example, scale 0.5, maximum 1000 and width 520 points gives 1040 pixels, so the width
    // becomes 500 points.
    const double longest = limits.maxCropWidthHeight * limits.scale;
    if (std::round(size.width / limits.scale) > limits.maxCropWidthHeight)
        size.width = longest;
    if (std::round(size.height / limits.scale) > limits.maxCropWidthHeight)
        size.height = longest;
    return size;
}

std::optional<geo::Rect> editedFrame(int handle, geo::Point p, const geo::Rect& frame,
                                     const CropLimits& limits)
{
    if (isEdge(handle) && limits.aspect)
        return std::nullopt;
    const Corners c = cornersOf(frame);
    const double w = frame.size.width, h = frame.size.height;
    geo::Rect candidate;
    switch (handle) {
    // The dragged corner goes to p while the opposite corner stays. For example, kRbCorner on (0,
    // 0, 100, 100) dragged to (150, 120) gives (0, 0, 150, 120).
    case kLtCorner:
        candidate = {p.x, p.y, c.rb.x - p.x, c.rb.y - p.y};
        break;
    case kRtCorner:
        candidate = {c.lb.x, p.y, p.x - c.lb.x, c.lb.y - p.y};
        break;
    case kRbCorner:
        candidate = {c.lt.x, c.lt.y, p.x - c.lt.x, p.y - c.lt.y};
        break;
    case kLbCorner:
        candidate = {p.x, c.rt.y, c.rt.x - p.x, p.y - c.rt.y};
        break;
    case kLeftEdge:
        candidate = {p.x, c.rt.y, c.rt.x - p.x, h};
        break;
    case kRightEdge:
        candidate = {c.lt.x, c.rt.y, p.x - c.lt.x, h};
        break;
    case kTopEdge:
        candidate = {c.lt.x, c.lt.y, w, p.y - c.lt.y};
        break;
    case kBottomEdge:
        candidate = {c.lt.x, p.y, w, c.lb.y - p.y};
        break;
    default:
        return std::nullopt;
    }
    // The constrained size is anchored again at the same fixed corner or side. This way a preset
    // that changes the other side grows or shrinks away from what the user is not dragging.
    const geo::Size s = calcConstrainedSize(candidate, limits);
    switch (handle) {
    case kLtCorner:
        return geo::Rect(c.rb.x - s.width, c.rb.y - s.height, s.width, s.height);
    case kRtCorner:
        return geo::Rect(c.lb.x, c.lb.y - s.height, s.width, s.height);
    case kRbCorner:
        return geo::Rect(c.lt.x, c.lt.y, s.width, s.height);
    case kLbCorner:
        return geo::Rect(c.rt.x - s.width, c.rt.y, s.width, s.height);
    case kLeftEdge:
        return geo::Rect(c.rt.x - s.width, c.rt.y, s.width, s.height);
    case kRightEdge:
        return geo::Rect(c.lt.x, c.rt.y, s.width, s.height);
    case kTopEdge:
        return geo::Rect(c.rb.x - s.width, c.lt.y, s.width, s.height);
    // kBottomEdge: the y + h side stays and the origin moves.
    default:
        return geo::Rect(c.lt.x, c.lb.y - s.height, s.width, s.height);
    }
}

geo::Point clampedHandlePoint(geo::Point q, geo::Size viewSize, double bottomStrip)
{
    // std::clamp needs the lower bound not above the upper. The max keeps that true in a view
    // smaller than the insets, pinning the point to the inset.
    return {std::clamp(q.x, kViewInset, std::max(kViewInset, viewSize.width - kViewInset)),
            std::clamp(q.y, bottomStrip + kViewInset,
                       std::max(bottomStrip + kViewInset, viewSize.height - kViewInset))};
}

geo::Rect movedFrame(const geo::Rect& frame, geo::Point q, geo::Size viewSize, double bottomStrip)
{
    // The view's far limits are applied before the near ones. A frame too large for the view
    // therefore ends up at the left or bottom inset. For example, view 800, frame width 300 and
    // q.x 600 gives x 495.
    double x = std::min(q.x, viewSize.width - kViewInset - frame.size.width);
    double y = std::min(q.y, viewSize.height - kViewInset - frame.size.height);
    x = std::max(x, kViewInset);
    y = std::max(y, bottomStrip + kViewInset);
    return {x, y, frame.size.width, frame.size.height};
}

geo::Rect dragLimitedFrame(const geo::Rect& frame, int handle, const CropLimits& limits)
{
    geo::Rect f = frame;
    // Both limits are converted from picture pixels to view points.
    const double smallest = kMinimumCropPixels * limits.scale;
    const double largest = limits.maxCropWidthHeight * limits.scale;
    // Dragging lt or lb keeps the x + w side; dragging lt or rt keeps the y + h side. Every other
    // handle keeps the origin.
    const bool keepsRight = handle == kLtCorner || handle == kLbCorner;
    const bool keepsTop = handle == kLtCorner || handle == kRtCorner;
    // Order: height minimum, then the cap, then width minimum. For example, scale 1, maximum 1000,
    // an rb drag to 1200 x 30 gives a height of 40, then a capped 1000 x 40.
    if (f.size.height < smallest)
        setLength(f.origin.y, f.size.height, smallest, keepsTop);
    if (f.size.width >= largest || f.size.height >= largest) {
        const geo::Size capped = cappedSize(f.size, single(largest), limits);
        setLength(f.origin.x, f.size.width, capped.width, keepsRight);
        setLength(f.origin.y, f.size.height, capped.height, keepsTop);
    }
    if (f.size.width < smallest)
        setLength(f.origin.x, f.size.width, smallest, keepsRight);
    return f;
}

geo::Rect validatedFrame(const geo::Rect& frame, const CropLimits& limits)
{
    geo::Rect f = frame;
    const double smallest = kMinimumCropPixels * limits.scale;
    // Tested in picture pixels, unlike dragLimitedFrame. For example, scale 2 and height 60 points
    // is 30 pixels, so the height becomes 80 points about the same middle.
    if (f.size.height / limits.scale < kMinimumCropPixels)
        setLengthCentred(f.origin.y, f.size.height, smallest);
    if (f.size.height / limits.scale >= limits.maxCropWidthHeight ||
        f.size.width / limits.scale >= limits.maxCropWidthHeight) {
        const double largest = single(limits.maxCropWidthHeight * limits.scale);
        const geo::Size capped = cappedSize(f.size, largest, limits);
        setLengthCentred(f.origin.x, f.size.width, capped.width);
        setLengthCentred(f.origin.y, f.size.height, capped.height);
    }
    if (f.size.width / limits.scale < kMinimumCropPixels)
        setLengthCentred(f.origin.x, f.size.width, smallest);
    return f;
}

geo::Point pannedOrigin(geo::Point proposed, geo::Size picture, geo::Size viewSize,
                        double bottomStrip)
{
    // The lower bounds come first and the view's far limits last, so the far limits win when they
    // conflict. For example, picture width 300 and proposed x -500 gives -200, leaving 100 points
    // of the picture visible.
    double x = std::max(proposed.x, kPanVisible - picture.width);
    double y = std::max(proposed.y, bottomStrip + kPanVisible - picture.height);
    x = std::min(x, viewSize.width - kPanVisible);
    y = std::min(y, viewSize.height - kPanVisible);
    return {x, y};
}

double dragRotationStep(int handle, double dx, double dy)
{
    // Only the larger component counts, and each zone sets its sign. For example, dx 10 and dy 3
    // gives 10 in kTLRotation and -10 in kBRRotation. Equal components use dy.
    const bool horizontal = std::abs(dx) > std::abs(dy);
    switch (handle) {
    case kTLRotation:
        return horizontal ? dx : dy;
    case kBLRotation:
        return horizontal ? -dx : dy;
    case kBRRotation:
        return horizontal ? -dx : -dy;
    case kTRRotation:
        return horizontal ? dx : -dy;
    default:
        return 0;
    }
}

unsigned pixelLength(double side, double scale)
{
    // A side or scale that is zero, negative or NaN gives 0 instead of dividing. For example, side
    // 300 at scale 0.75 gives 400 pixels.
    if (!(scale > 0) || !(side > 0))
        return 0;
    return static_cast<unsigned>(std::lround(side / scale));
}

bool isNeedShowCropFrameSize(const geo::Rect& frame, const geo::Rect& viewFrame)
{
    // The text sits 10 points above the y + h side and needs to stay 15 points below the view's y
    // + h side. The frame must also start strictly right of the view's left edge.
    return frame.origin.y + frame.size.height + 10 <
               viewFrame.origin.y + viewFrame.size.height - 15 &&
           viewFrame.origin.x < frame.origin.x;
}

CropButtonState cropButtonState(const geo::Rect& cropFrame, const geo::Rect& imageFrame,
                                bool hasRotationOrFlip, bool haveChanges)
{
    // A frame that neither contains nor meets the picture disables the button. With a rotation or
    // flip, the button is enabled when changes are pending or the frame cuts something, and it
    // never clears. Otherwise it is enabled only when something is cut, and it clears.
    const bool containsAll = cropFrame.contains(imageFrame);
    if (!containsAll && !cropFrame.intersects(imageFrame))
        return {false, false};
    if (hasRotationOrFlip)
        return {haveChanges || !containsAll, false};
    return {!containsAll, true};
}

} // namespace CropFrameGeometry
