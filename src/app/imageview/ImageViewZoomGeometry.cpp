// Zoom and fit arithmetic of the crop view.
//
// The box a turned picture needs is its true bounding box (|w cos| + |h sin| by |w sin| + |h cos|),
// so a fitted picture never overflows the view at any angle; a plain turned size vector would
// shrink to nothing at 45 degrees and let the picture spill out.
#include "app/imageview/ImageViewZoomGeometry.h"

#include <algorithm>
#include <cmath>

namespace ImageViewZoomGeometry {

namespace {

// Narrowing to float reproduces the view's single-precision arithmetic, so equal inputs round the
// same way every time.
float single(double value)
{
    return static_cast<float>(value);
}

// The smaller of two factors, or 1 when both reach it and the cap applies.
double smallerFactor(float sx, float sy, bool capAtActualSize)
{
    // When both factors reach 1, the whole picture fits at actual size, so the cap returns 1. If
    // only one reaches 1, the smaller still wins. Example: sx 2.5 and sy 1.2 give 1 when capped
    // and 1.2 when not.
    if (capAtActualSize && sx >= 1 && sy >= 1)
        return 1;
    return std::min(sx, sy);
}

} // namespace

geo::Rect extraVisibleRect(const geo::Rect& visible, double rightMargin, double bottomMargin,
                           double compareBottomStrip)
{
    // In y-up, the bottom margin is removed by raising the origin and cutting the height. The
    // right margin only cuts the width. The compare strip cuts the height without moving the
    // origin, so it comes off the top.
    return {visible.origin.x, visible.origin.y + bottomMargin, visible.size.width - rightMargin,
            visible.size.height - bottomMargin - compareBottomStrip};
}

geo::Size rotatedBoundingSize(geo::Size size, double radians)
{
    // Absolute values keep the box positive in every quadrant. Example: 100x50 at 90 degrees gives
    // 50x100; at 45 degrees both sides are about 106.07.
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    return {size.width * c + size.height * s, size.width * s + size.height * c};
}

double fitScale(const geo::Rect& area, geo::Size size, bool capAtActualSize)
{
    // The negated tests also catch NaN, and the result is 0.
    if (!(size.width > 0) || !(size.height > 0))
        return 0;
    // The whole margin is taken from each dimension. Example: area 830x630 and size 1600x1200 give
    // sy 600/1200 and sx 800/1600, so the scale is 0.5.
    const float sy = single((area.size.height - kFitMargin) / size.height);
    const float sx = single((area.size.width - kFitMargin) / size.width);
    return smallerFactor(sx, sy, capAtActualSize);
}

geo::Rect centredFrame(const geo::Rect& area, geo::Size size)
{
    // Only the origin is rounded; the size is kept exactly, so the frame may end on a fraction.
    return {geo::roundedSingle(area.origin.x + area.size.width / 2 - size.width / 2),
            geo::roundedSingle(area.origin.y + area.size.height / 2 - size.height / 2), size.width,
            size.height};
}

geo::Rect frameKeepingCentre(const geo::Rect& frame, geo::Size size)
{
    return {geo::roundedSingle(frame.midX() - size.width / 2),
            geo::roundedSingle(frame.midY() - size.height / 2), size.width, size.height};
}

geo::Size scaledSize(geo::Size pixels, double scale)
{
    return {pixels.width * scale, pixels.height * scale};
}

double zoomedInScale(double scale, double factor)
{
    // Zooming in stops at actual size. Example: 0.8 times 1.5 gives 1.2, which becomes 1.
    return std::min(1.0, scale * factor);
}

double zoomedOutScale(double scale, double factor)
{
    // There is no lower bound here; canZoomOut decides whether another step is allowed.
    return scale / factor;
}

bool canZoomIn(double scale)
{
    return scale < 1;
}

bool canZoomOut(geo::Size pixels, double scale)
{
    // Zooming out stays allowed while either scaled side is still at least the minimum.
    return !(pixels.width * scale < ZoomMetrics::kMinimumZoomedSide &&
             pixels.height * scale < ZoomMetrics::kMinimumZoomedSide);
}

bool canZoomToFit(const FitState& state)
{
    const double availableWidth = state.area.size.width - kFitMargin;
    const double availableHeight = state.area.size.height - kFitMargin;
    const bool doesNotFit =
        state.pixels.width > availableWidth || state.pixels.height > availableHeight;
    // With a preview, only whether its pixels fit at actual size matters; the current scale is
    // ignored.
    if (state.hasPreview)
        return doesNotFit;
    if (!doesNotFit)
        return false;
    // When centring is manual or the picture is turned, the current layout can differ from a fit,
    // so any picture larger than the area can be fitted.
    if (!state.autoCenterEnabled || state.rotationRadians != 0)
        return true;
    const double sw = state.pixels.width * state.scale;
    const double sh = state.pixels.height * state.scale;
    const float dw = std::abs(single(availableWidth - sw));
    const float dh = std::abs(single(availableHeight - sh));
    // The picture is already fitted when one axis has slack and the other is within a point of the
    // available size. Example: available 800x600, pixels 2000x1500 and scale 0.4 give dw 0 and dh
    // 0, so the result is false.
    const bool fittedToHeight = availableWidth > sw && dh < 1;
    const bool fittedToWidth = availableHeight > sh && dw < 1;
    return !(fittedToHeight || fittedToWidth || (dw < 1 && dh < 1));
}

bool isCentreOutOfView(geo::Point centre, const geo::Rect& viewFrame)
{
    // The upper bounds compare with the width and height themselves, not with origin plus size;
    // the two agree only when the origin is zero.
    return centre.x <= viewFrame.origin.x || centre.x >= viewFrame.size.width ||
           centre.y <= viewFrame.origin.y || centre.y >= viewFrame.size.height;
}

double compareImageScale(const geo::Rect& area, geo::Size pixels)
{
    // In y-up, origin plus height is the top edge. The x limit is the right edge of the left half,
    // and the factor is capped at actual size.
    const float fy = single((area.origin.y + area.size.height - kFitMargin) / pixels.height);
    const float fx = single((area.origin.x + area.size.width / 2 - kFitMargin) / pixels.width);
    return smallerFactor(fx, fy, true);
}

geo::Rect compareImageFrame(const geo::Rect& area, geo::Size scaled)
{
    // With origin 0 and width 1000, halfX is 250, the middle of the left half.
    const double halfX = area.origin.x + (area.origin.x + area.size.width / 2) / 2;
    const double middleY = area.origin.y + (area.origin.y + area.size.height) / 2;
    return {geo::roundedSingle(halfX - scaled.width / 2),
            geo::roundedSingle(middleY - scaled.height / 2), scaled.width, scaled.height};
}

double comparePreviewScale(const geo::Rect& area, geo::Size previewPixels, geo::Size imagePixels)
{
    float fx = single((area.origin.x + area.size.width / 2 - kFitMargin) / previewPixels.width);
    float fy = single((area.origin.y + area.size.height - kFitMargin) / previewPixels.height);
    // A preview that fits at scale 1 is scaled by the picture-to-preview ratio instead. Example: a
    // 4000x3000 picture and a 1000x750 preview give 4.
    if (fx >= 1 && fy >= 1) {
        fx = single(imagePixels.width / previewPixels.width);
        fy = single(imagePixels.height / previewPixels.height);
    }
    return std::min(fx, fy);
}

geo::Rect comparePreviewFrame(const geo::Rect& area, geo::Size scaled)
{
    const double rightHalf = area.origin.x + area.size.width / 2;
    const double middleY = area.origin.y + (area.origin.y + area.size.height) / 2;
    // With origin 0 and width 1000, this is 500 + 250 = 750, the middle of the right half.
    return {geo::roundedSingle(rightHalf + rightHalf / 2 - scaled.width / 2),
            geo::roundedSingle(middleY - scaled.height / 2), scaled.width, scaled.height};
}

} // namespace ImageViewZoomGeometry
