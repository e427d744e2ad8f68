// A block of working-space pixels (premultiplied float RGBA) over a PixelRect, rows addressed by
// their y-up coordinate. A buffer either owns its pixels or views rows owned elsewhere (a kept
// intermediate of the current render); only an owning buffer may be written.
#pragma once

#include "platform/ci/PixelRect.h"

#include <cstddef>
#include <memory>

namespace ci::detail {

class PixelBuffer {
public:
    static constexpr int kChannels = 4;

    PixelBuffer() = default;
    // Owning, uninitialised.
    explicit PixelBuffer(const PixelRect& rect);
    // A read-only view of rect inside other (rect must lie within other's rect).
    static PixelBuffer viewOf(const PixelBuffer& other, const PixelRect& rect);

    PixelBuffer(PixelBuffer&&) noexcept = default;
    PixelBuffer& operator=(PixelBuffer&&) noexcept = default;

    const PixelRect& rect() const { return rect_; }
    bool isOwning() const { return storage_ != nullptr; }
    // Floats from one row to the next (y + 1).
    std::ptrdiff_t stride() const { return stride_; }

    const float* row(int y) const { return origin_ + (y - rect_.y0) * stride_; }
    const float* pixel(int x, int y) const { return row(y) + (x - rect_.x0) * kChannels; }
    float* mutableRow(int y) { return const_cast<float*>(row(y)); }
    float* mutablePixel(int x, int y) { return const_cast<float*>(pixel(x, y)); }

    void fill(float value);
    // Zeroes the pixels of rect (which lies inside the buffer).
    void clearRect(const PixelRect& rect);
    // Zeroes every pixel outside keep.
    void clearOutside(const PixelRect& keep);
    // Copies the overlap of source into this buffer.
    void copyFrom(const PixelBuffer& source);

private:
    PixelRect rect_;
    std::unique_ptr<float[]> storage_;
    const float* origin_ = nullptr;
    std::ptrdiff_t stride_ = 0;
};

} // namespace ci::detail
