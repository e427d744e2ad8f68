// A rectangle of whole pixels, y-up, half-open: columns x0 .. x1 - 1, rows y0 .. y1 - 1. Render
// regions, tiles and regions of interest are PixelRects; an infinite Rect becomes the largest
// PixelRect, which nothing renders whole.
#pragma once

#include "platform/ci/Rect.h"

#include <cstdint>

namespace ci {

struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    // Far beyond any picture, yet small enough that sums of two never overflow an int.
    static constexpr int limit = 1 << 29;

    constexpr PixelRect() = default;
    constexpr PixelRect(int x0_, int y0_, int x1_, int y1_) : x0(x0_), y0(y0_), x1(x1_), y1(y1_) {}
    static constexpr PixelRect fromSize(int x, int y, int width, int height)
    {
        return {x, y, x + width, y + height};
    }
    static constexpr PixelRect everything() { return {-limit, -limit, limit, limit}; }

    // Every pixel the rectangle touches (its integral cover), clamped to everything().
    static PixelRect covering(const Rect& r);

    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t area() const { return isEmpty() ? 0 : std::int64_t(width()) * height(); }

    bool contains(const PixelRect& other) const;
    PixelRect intersected(const PixelRect& other) const;
    PixelRect united(const PixelRect& other) const;
    PixelRect expandedBy(int dx, int dy) const;
    Rect toRect() const { return {double(x0), double(y0), double(width()), double(height())}; }

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

} // namespace ci
