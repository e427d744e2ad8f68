// A rectangle of the image plane in y-up pixel units (origin at the bottom left), as extents and
// regions are given throughout the image graph. A rectangle may be infinite (the extent of a
// constant colour) or empty; a pixel (i, j) covers [i, i + 1) x [j, j + 1).
#pragma once

#include "platform/ui/Geometry.h"

#include <QRectF>

namespace ci {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr Rect() = default;
    constexpr Rect(double x_, double y_, double width_, double height_)
        : x(x_), y(y_), width(width_), height(height_)
    {
    }

    // The rectangle that stands for "everywhere".
    static Rect infinite();

    bool isInfinite() const;
    // No area (also true for negative sizes).
    bool isEmpty() const { return !(width > 0) || !(height > 0); }

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }

    bool contains(double px, double py) const;
    // True when other lies wholly inside (every rectangle contains an empty one).
    bool contains(const Rect& other) const;

    // Empty when the two do not overlap; infinite stays infinite only with infinite.
    Rect intersected(const Rect& other) const;
    Rect united(const Rect& other) const;
    Rect insetBy(double dx, double dy) const;
    // The smallest rectangle of whole pixels holding this one.
    Rect integral() const;

    // The same four numbers as a y-up rectangle of the models, and back.
    geo::Rect toGeo() const { return {x, y, width, height}; }
    static Rect fromGeo(const geo::Rect& r)
    {
        return {r.origin.x, r.origin.y, r.size.width, r.size.height};
    }
    // The same four numbers in a QRectF (no flip: the y stays y-up).
    QRectF toQRectF() const { return {x, y, width, height}; }
    static Rect fromQRectF(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace ci
