// Area node mapping its input by an invertible affine transform (input points to output points).
//
// Each output pixel takes the input at the inverse image of its centre: transparent when that
// point lies outside the input's extent, otherwise bilinear between the four nearest pixel
// centres, clamped to the input's edge pixels (so a scaled picture keeps crisp, opaque edges and a
// scaled 1 x 1 image stays flat). Whole-pixel translations copy rows; axis-aligned transforms
// precompute the sample columns and rows. Shrinking is prefiltered by Image::transformed.
#pragma once

#include "platform/ci/detail/Node.h"

#include <QTransform>

namespace ci::detail {

class TransformNode final : public Node {
public:
    TransformNode(NodePtr input, const QTransform& transform);

    PixelRect regionOfInterest(int index, const PixelRect& region) const override;
    void render(const PixelRect& region, PixelBuffer& out,
                const std::vector<PixelBuffer>& inputs) const override;

private:
    void renderShift(const PixelRect& region, PixelBuffer& out, const PixelBuffer& in) const;
    void renderAxisAligned(const PixelRect& region, PixelBuffer& out, const PixelBuffer& in) const;
    void renderGeneral(const PixelRect& region, PixelBuffer& out, const PixelBuffer& in) const;

    QTransform inverse_;
    bool isWholePixelShift_ = false;
    int shiftX_ = 0;
    int shiftY_ = 0;
    bool isAxisAligned_ = false;
};

// The extent of a rectangle mapped by transform (infinite stays infinite).
Rect mappedExtent(const Rect& extent, const QTransform& transform);

} // namespace ci::detail
