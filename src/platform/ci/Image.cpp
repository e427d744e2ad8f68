// Building image nodes: sources, crops and transforms (with the box prefilter for shrinking).
#include "platform/ci/Image.h"

#include "platform/ci/detail/BoxDownsampleNode.h"
#include "platform/ci/detail/ConstantColorNode.h"
#include "platform/ci/detail/CropNode.h"
#include "platform/ci/detail/PictureNode.h"
#include "platform/ci/detail/TransformNode.h"

#include <cmath>

namespace ci {

namespace {

// The whole-pixel box factor that brings a shrink by `scale` (output pixels per input pixel)
// back to at most one input pixel per output pixel's worth of bilinear taps.
int boxFactorFor(double scale)
{
    if (!(scale > 0) || scale >= 0.5)
        return 1;
    return int(std::floor(1.0 / scale));
}

} // namespace

Image Image::fromPicture(const Picture& picture)
{
    if (picture.isNull())
        return {};
    return Image(std::make_shared<detail::PictureNode>(picture));
}

Image Image::constantColor(const Color& color)
{
    return Image(
        std::make_shared<detail::ConstantColorNode>(color.premultiplied(), Rect::infinite()));
}

Image Image::empty()
{
    return Image(std::make_shared<detail::ConstantColorNode>(std::array<float, 4>{}, Rect()));
}

Rect Image::extent() const
{
    return node_ ? node_->extent() : Rect();
}

Image Image::croppedTo(const Rect& rect) const
{
    if (!node_)
        return {};
    if (rect.contains(extent()) || (rect.isInfinite() && extent().isInfinite()))
        return *this;
    return Image(std::make_shared<detail::CropNode>(node_, rect));
}

Image Image::transformed(const QTransform& transform) const
{
    if (!node_)
        return {};
    if (transform.isIdentity())
        return *this;
    if (!transform.isInvertible())
        return empty();
    // Column lengths: how far one input pixel step along x (or y) travels in the output.
    const int boxX = boxFactorFor(std::hypot(transform.m11(), transform.m12()));
    const int boxY = boxFactorFor(std::hypot(transform.m21(), transform.m22()));
    if (boxX == 1 && boxY == 1)
        return Image(std::make_shared<detail::TransformNode>(node_, transform));
    const Image averaged(std::make_shared<detail::BoxDownsampleNode>(node_, boxX, boxY));
    return averaged.transformed(QTransform::fromScale(boxX, boxY) * transform);
}

Image Image::translated(double dx, double dy) const
{
    return transformed(QTransform::fromTranslate(dx, dy));
}

} // namespace ci
