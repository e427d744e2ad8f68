// Cropping. With a whole-pixel rectangle the evaluator's domain clipping already does all the
// work; a fractional edge drops the pixels whose centres fall outside.
#include "platform/ci/detail/CropNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ci::detail {

namespace {
PixelRect pixelsWithCentresInside(const Rect& r)
{
    if (r.isEmpty())
        return {};
    if (r.isInfinite())
        return PixelRect::everything();
    // Pixel i has its centre at i + 0.5: inside [min, max) when min - 0.5 <= i < max - 0.5.
    const auto firstAtOrAfter = [](double v) {
        return int(
            std::clamp(std::ceil(v - 0.5), double(-PixelRect::limit), double(PixelRect::limit)));
    };
    return PixelRect(firstAtOrAfter(r.minX()), firstAtOrAfter(r.minY()), firstAtOrAfter(r.maxX()),
                     firstAtOrAfter(r.maxY()));
}
} // namespace

CropNode::CropNode(NodePtr input, const Rect& rect)
    : Node(Kind::PerPixel, input->extent().intersected(rect), {input}),
      kept_(pixelsWithCentresInside(rect))
{
}

void CropNode::processRow(float* pixels, const float* const*, int count, int x, int y) const
{
    if (y < kept_.y0 || y >= kept_.y1) {
        std::memset(pixels, 0, std::size_t(count) * 4 * sizeof(float));
        return;
    }
    for (int i = 0; i < count; ++i)
        if (x + i < kept_.x0 || x + i >= kept_.x1)
            std::memset(pixels + 4 * i, 0, 4 * sizeof(float));
}

} // namespace ci::detail
