// Working-space pixel blocks.
#include "platform/ci/detail/PixelBuffer.h"

#include <algorithm>
#include <cstring>

namespace ci::detail {

// Stride is width times 4 floats, with a negative width treated as 0. Example: a 3x2 rect gives
// stride 12 and 24 floats. At least one float is allocated, so storage_ is non-null even for an
// empty rect, and isOwning stays true.
PixelBuffer::PixelBuffer(const PixelRect& rect)
    : rect_(rect), stride_(std::ptrdiff_t(std::max(rect.width(), 0)) * kChannels)
{
    const std::size_t count = std::size_t(rect.area()) * kChannels;
    storage_.reset(new float[std::max<std::size_t>(count, 1)]);
    origin_ = storage_.get();
}

// The view gets no storage, so isOwning is false. It borrows other's stride, so its rows point
// into other's memory, and other must outlive it. For an empty rect the view keeps other's origin
// instead of computing a pixel address.
PixelBuffer PixelBuffer::viewOf(const PixelBuffer& other, const PixelRect& rect)
{
    PixelBuffer view;
    view.rect_ = rect;
    view.stride_ = other.stride_;
    view.origin_ = rect.isEmpty() ? other.origin_ : other.pixel(rect.x0, rect.y0);
    return view;
}

// Works row by row through mutableRow, so the row stride is respected.
void PixelBuffer::fill(float value)
{
    for (int y = rect_.y0; y < rect_.y1; ++y)
        std::fill_n(mutableRow(y), std::size_t(rect_.width()) * kChannels, value);
}

// Only the part of rect that overlaps the buffer is zeroed.
void PixelBuffer::clearRect(const PixelRect& rect)
{
    const PixelRect inside = rect_.intersected(rect);
    for (int y = inside.y0; y < inside.y1; ++y)
        std::memset(mutablePixel(inside.x0, y), 0,
                    std::size_t(inside.width()) * kChannels * sizeof(float));
}

void PixelBuffer::clearOutside(const PixelRect& keep)
{
    const PixelRect inside = rect_.intersected(keep);
    // Rows outside keep's rows are cleared whole. The rest lose only the columns left and right of
    // keep.
    for (int y = rect_.y0; y < rect_.y1; ++y) {
        float* r = mutableRow(y);
        if (y < inside.y0 || y >= inside.y1) {
            std::memset(r, 0, std::size_t(rect_.width()) * kChannels * sizeof(float));
            continue;
        }
        std::memset(r, 0, std::size_t(inside.x0 - rect_.x0) * kChannels * sizeof(float));
        std::memset(r + std::ptrdiff_t(inside.x1 - rect_.x0) * kChannels, 0,
                    std::size_t(rect_.x1 - inside.x1) * kChannels * sizeof(float));
    }
}

// Only the overlapping pixels are copied. Pixels of this buffer outside source stay as they were.
void PixelBuffer::copyFrom(const PixelBuffer& source)
{
    const PixelRect overlap = rect_.intersected(source.rect());
    for (int y = overlap.y0; y < overlap.y1; ++y)
        std::memcpy(mutablePixel(overlap.x0, y), source.pixel(overlap.x0, y),
                    std::size_t(overlap.width()) * kChannels * sizeof(float));
}

} // namespace ci::detail
