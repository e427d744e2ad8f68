// The frames of the before-and-after view.
#include "app/compare/CompareLayout.h"

#include <cmath>

namespace {

// Room between the close button and the content view's top and right edges.
constexpr double kCloseMargin = 10.0;
// The pictures' margin at the first layout and after a resize.
constexpr double kFirstMargin = 10.0;
constexpr double kResizedMargin = 15.0;

} // namespace

CompareLayout::Frames CompareLayout::frames(geo::Size content, geo::Size closeImage, bool resized)
{
    const double width = content.width;
    const double closeX = std::round(width - closeImage.width - kCloseMargin);
    const double closeY = std::round(content.height - closeImage.height) - kCloseMargin;
    const double margin = resized ? kResizedMargin : kFirstMargin;
    const double imageWidth = std::round(width * 0.5 - 20.0);
    const double imageHeight = std::round(closeY - 20.0);
    Frames frames;
    frames.closeButton = {closeX, closeY, closeImage.width, closeImage.height};
    frames.firstImage = {margin, margin, imageWidth, imageHeight};
    frames.secondImage = {std::round(width * 0.5 + 10.0), margin, imageWidth, imageHeight};
    frames.beforeLabel = labelOver(frames.firstImage, closeY);
    frames.afterLabel = labelOver(frames.secondImage, closeY);
    return frames;
}

geo::Rect CompareLayout::labelOver(const geo::Rect& image, double closeY)
{
    const double x = std::round(image.origin.x + image.size.width * 0.5) - kLabelSize.width / 2;
    return {x, closeY - 5.0, kLabelSize.width, kLabelSize.height};
}
