#pragma once
// Where the crop view places its picture: the visible area it fits into, the fitted scale and
// frame, the zoom limits, and the side-by-side layout of compare mode. Everything is y-up in view
// points; scales are view points per picture pixel. Single-precision rounding is kept where the
// view's arithmetic rounds, so a fitted frame lands on the same whole point every time.
#include "platform/ui/Geometry.h"
#include "platform/ui/ZoomMetrics.h"

namespace ImageViewZoomGeometry {

// Points kept free around a fitted picture, split between both sides.
inline constexpr double kFitMargin = 30;

// The visible rectangle less the right and bottom strips, and less the application's bottom
// strip (compare mode only; 0 otherwise).
geo::Rect extraVisibleRect(const geo::Rect& visible, double rightMargin, double bottomMargin,
                           double compareBottomStrip);

// The size of the box that holds a picture of size turned by radians.
geo::Size rotatedBoundingSize(geo::Size size, double radians);

// The scale that fits a box of size into area less the margin; capped at 1 (actual size) unless
// capAtActualSize is false. Zero when size has no area.
double fitScale(const geo::Rect& area, geo::Size size, bool capAtActualSize = true);

// A frame of size centred in area, its origin rounded to whole points.
geo::Rect centredFrame(const geo::Rect& area, geo::Size size);
// A frame of size with the same centre as frame, its origin rounded to whole points.
geo::Rect frameKeepingCentre(const geo::Rect& frame, geo::Size size);

geo::Size scaledSize(geo::Size pixels, double scale);

// Zoom steps: in never goes past actual size.
double zoomedInScale(double scale, double factor);
double zoomedOutScale(double scale, double factor);
bool canZoomIn(double scale);
// False only when both scaled sides are under ZoomMetrics::kMinimumZoomedSide.
bool canZoomOut(geo::Size pixels, double scale);

struct FitState {
    geo::Rect area;   // the extra visible rectangle
    geo::Size pixels; // the picture's pixel size (the preview's when a preview is set)
    double scale = 1;
    bool hasPreview = false;
    bool autoCenterEnabled = true;
    double rotationRadians = 0;
};
// Whether a fit would change anything the user sees.
bool canZoomToFit(const FitState& state);

// True when centre lies on or outside the view frame's edges (origin and width/height as the
// view keeps them), so the picture is brought back into view.
bool isCentreOutOfView(geo::Point centre, const geo::Rect& viewFrame);

// Compare mode: the picture in the left half, the preview in the right half.
double compareImageScale(const geo::Rect& area, geo::Size pixels);
geo::Rect compareImageFrame(const geo::Rect& area, geo::Size scaled);
// A preview that would fit whole is shown at the picture's actual size instead.
double comparePreviewScale(const geo::Rect& area, geo::Size previewPixels, geo::Size imagePixels);
geo::Rect comparePreviewFrame(const geo::Rect& area, geo::Size scaled);

} // namespace ImageViewZoomGeometry
