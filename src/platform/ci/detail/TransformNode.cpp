// Affine resampling. Every output pixel is computed from its own coordinates only (no running
// sums across a row), so a picture renders identically whatever the tiling.
#include "platform/ci/detail/TransformNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ci::detail {

namespace {

// Floats per pixel in every buffer, used to step and size rows.
constexpr int kChannels = PixelBuffer::kChannels;

// True only for an integer below PixelRect::limit in magnitude, so the int casts in the
// constructor stay in range; 3.0 passes, while 2.5 and NaN fail.
bool isWhole(double v)
{
    return v == std::floor(v) && std::abs(v) < PixelRect::limit;
}

// One axis of a bilinear sample: the two pixel indices and the weight of the second.
struct Tap {
    int first = 0;
    int second = 0;
    float weight = 0;
    // When inside is false the sample is transparent and the other fields stay zero.
    bool inside = false;
};

// The tap for input coordinate p (a position, not an index) along one axis whose extent is
// [lo, hi) and whose pixels available are [first, last].
Tap tapAt(double p, double lo, double hi, int first, int last)
{
    Tap tap;
    // The extent is half-open, so a point exactly on hi falls outside.
    tap.inside = p >= lo && p < hi;
    if (!tap.inside)
        return tap;
    // Pixel i has its centre at i + 0.5, so p - 0.5 is a fractional index; clamping repeats the
    // edge pixels. With p = 3.75 the index is 3.25, giving taps 3 and 4 with weight 0.25; past the
    // last pixel 9 the index clamps to 9, giving taps 9 and 9 with weight 0.
    const double index = std::clamp(p - 0.5, double(first), double(last));
    const double base = std::floor(index);
    tap.first = int(base);
    tap.second = std::min(tap.first + 1, last);
    tap.weight = float(index - base);
    return tap;
}

inline void blend(const float* p00, const float* p10, const float* p01, const float* p11, float fx,
                  float fy, float* out)
{
    for (int c = 0; c < kChannels; ++c) {
        // fx weights the second column and fy the second row.
        const float bottom = p00[c] + (p10[c] - p00[c]) * fx;
        const float top = p01[c] + (p11[c] - p01[c]) * fx;
        out[c] = bottom + (top - bottom) * fy;
    }
}

// The pixels of the input that a sample may read: its domain, within what was evaluated.
PixelRect readable(const Node& input, const PixelBuffer& in)
{
    return input.domain().intersected(in.rect());
}

} // namespace

Rect mappedExtent(const Rect& extent, const QTransform& transform)
{
    // An empty extent maps to empty and an infinite one is returned as is, so mapRect only sees
    // finite rectangles.
    if (extent.isEmpty())
        return {};
    if (extent.isInfinite())
        return Rect::infinite();
    return Rect::fromQRectF(transform.mapRect(extent.toQRectF()));
}

TransformNode::TransformNode(NodePtr input, const QTransform& transform)
    : Node(Kind::Area, mappedExtent(input->extent(), transform), {input}),
      inverse_(transform.inverted())
{
    // With no shear and a type of at most scale, output x depends only on input x and y only on y.
    const bool noRotation =
        transform.m12() == 0 && transform.m21() == 0 && transform.type() <= QTransform::TxScale;
    isAxisAligned_ = noRotation;
    // Only a unit scale with integer offsets counts as a shift: translate(3, -2) gives shiftX_ 3
    // and shiftY_ -2, while translate(0.5, 0) takes the axis-aligned path.
    if (noRotation && transform.m11() == 1 && transform.m22() == 1 && isWhole(transform.dx()) &&
        isWhole(transform.dy())) {
        isWholePixelShift_ = true;
        shiftX_ = int(transform.dx());
        shiftY_ = int(transform.dy());
    }
}

PixelRect TransformNode::regionOfInterest(int, const PixelRect& region) const
{
    // A shift reads exactly the region moved back: x0 = 10 with shiftX_ = 3 reads from 7.
    // Otherwise the region is mapped back, rounded out to whole pixels and widened by one for the
    // bilinear neighbours.
    if (isWholePixelShift_)
        return {region.x0 - shiftX_, region.y0 - shiftY_, region.x1 - shiftX_, region.y1 - shiftY_};
    const Rect back = mappedExtent(region.toRect(), inverse_);
    return PixelRect::covering(back).expandedBy(1, 1);
}

void TransformNode::render(const PixelRect& region, PixelBuffer& out,
                           const std::vector<PixelBuffer>& inputs) const
{
    // The path is fixed by the flags set in the constructor.
    if (isWholePixelShift_)
        renderShift(region, out, inputs[0]);
    else if (isAxisAligned_)
        renderAxisAligned(region, out, inputs[0]);
    else
        renderGeneral(region, out, inputs[0]);
}

void TransformNode::renderShift(const PixelRect& region, PixelBuffer& out,
                                const PixelBuffer& in) const
{
    // Each output row is one copy, so in must hold the region moved back by the shift, which is
    // what regionOfInterest asks for.
    for (int y = region.y0; y < region.y1; ++y)
        std::memcpy(out.mutablePixel(region.x0, y), in.pixel(region.x0 - shiftX_, y - shiftY_),
                    std::size_t(region.width()) * kChannels * sizeof(float));
}

void TransformNode::renderAxisAligned(const PixelRect& region, PixelBuffer& out,
                                      const PixelBuffer& in) const
{
    // The float extent decides whether a sample is inside; avail gives the integer pixels the taps
    // clamp to.
    const Rect& from = inputs().front()->extent();
    const PixelRect avail = readable(*inputs().front(), in);
    // With nothing readable the whole region is transparent, which also keeps the clamp bounds in
    // order below.
    if (avail.isEmpty()) {
        out.clearRect(region);
        return;
    }
    // Per column: float offsets of the two taps within a row, and the weight of the second.
    struct Column {
        int first, second;
        float weight;
        bool inside;
    };
    std::vector<Column> columns(std::size_t(region.width()));
    // Column taps depend only on x, so they are found once and reused for every row.
    for (int x = region.x0; x < region.x1; ++x) {
        const Tap tap = tapAt(inverse_.m11() * (x + 0.5) + inverse_.dx(), from.minX(), from.maxX(),
                              avail.x0, avail.x1 - 1);
        // Pixel indices become float offsets from the buffer's first column: tap 5 with
        // in.rect().x0 = 2 gives offset 12.
        columns[std::size_t(x - region.x0)] = {(tap.first - in.rect().x0) * kChannels,
                                               (tap.second - in.rect().x0) * kChannels, tap.weight,
                                               tap.inside};
    }
    for (int y = region.y0; y < region.y1; ++y) {
        float* o = out.mutablePixel(region.x0, y);
        const Tap row = tapAt(inverse_.m22() * (y + 0.5) + inverse_.dy(), from.minY(), from.maxY(),
                              avail.y0, avail.y1 - 1);
        // A row outside the extent is cleared whole.
        if (!row.inside) {
            std::memset(o, 0, std::size_t(region.width()) * kChannels * sizeof(float));
            continue;
        }
        const float* lower = in.row(row.first);
        const float* upper = in.row(row.second);
        for (const Column& col : columns) {
            if (col.inside)
                blend(lower + col.first, lower + col.second, upper + col.first, upper + col.second,
                      col.weight, row.weight, o);
            else
                std::memset(o, 0, kChannels * sizeof(float));
            o += kChannels;
        }
    }
}

void TransformNode::renderGeneral(const PixelRect& region, PixelBuffer& out,
                                  const PixelBuffer& in) const
{
    const Rect& from = inputs().front()->extent();
    const PixelRect avail = readable(*inputs().front(), in);
    for (int y = region.y0; y < region.y1; ++y) {
        float* o = out.mutablePixel(region.x0, y);
        for (int x = region.x0; x < region.x1; ++x, o += kChannels) {
            // With rotation or shear both taps depend on x and y, so each pixel centre is mapped
            // through the full inverse.
            const QPointF p = inverse_.map(QPointF(x + 0.5, y + 0.5));
            const Tap col = tapAt(p.x(), from.minX(), from.maxX(), avail.x0, avail.x1 - 1);
            const Tap row = tapAt(p.y(), from.minY(), from.maxY(), avail.y0, avail.y1 - 1);
            // The pixel is transparent when nothing is readable or its centre maps outside the
            // input's extent.
            if (avail.isEmpty() || !col.inside || !row.inside) {
                std::memset(o, 0, kChannels * sizeof(float));
                continue;
            }
            blend(in.pixel(col.first, row.first), in.pixel(col.second, row.first),
                  in.pixel(col.first, row.second), in.pixel(col.second, row.second), col.weight,
                  row.weight, o);
        }
    }
}

} // namespace ci::detail
