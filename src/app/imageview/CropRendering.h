#pragma once
// The pictures the crop view makes: a picture turned about its centre, and the crop of a picture
// with the view's pending free rotation and flips. Both are built as image graphs and rendered at
// the source picture's depth (8, 16 or 32 bits) with its colour-space tag. Neither touches a
// widget, so both may run on a worker thread.
#include "platform/image/Picture.h"
#include "platform/ui/Geometry.h"

#include <optional>

namespace CropRendering {

// The picture turned by degrees (positive counter-clockwise, y-up) about its centre. Quarter turns
// swap width and height and move pixels without resampling. Angle 0 or a null picture gives the
// picture itself.
Picture rotatedImage(const Picture& picture, double degrees);

// What the view shows when the crop is applied.
struct CropRequest {
    Picture source;
    geo::Rect imageFrame;       // the picture's frame in the view, without rotation (points)
    double scale = 1;           // view points per picture pixel
    double rotationRadians = 0; // the pending free rotation (as stored, y-up)
    bool flippedHorizontal = false;
    bool flippedVertical = false;
    geo::Rect cropFrame; // the crop frame in the view (points)
};

struct CropResult {
    Picture picture;
    geo::Rect extent; // where the crop lay, in picture pixels placed as the view shows them
};

// The crop, opaque everywhere; none when the crop frame holds no pixel of the picture.
std::optional<CropResult> croppedImage(const CropRequest& request);

} // namespace CropRendering
