// A short vector of numbers as filters take it: a point (x, y), a rectangle (x, y, width, height)
// or a row of a colour matrix (four weights).
#pragma once

#include "platform/ci/Rect.h"

#include <array>
#include <initializer_list>

namespace ci {

class Vector {
public:
    static constexpr int kMaximumCount = 4;

    Vector() = default;
    Vector(std::initializer_list<double> values);
    static Vector point(double x, double y) { return {x, y}; }
    static Vector fromRect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

    int count() const { return count_; }
    // Components past the count read as 0.
    double at(int index) const;
    double x() const { return at(0); }
    double y() const { return at(1); }
    double z() const { return at(2); }
    double w() const { return at(3); }
    Rect toRect() const { return {at(0), at(1), at(2), at(3)}; }

    friend bool operator==(const Vector&, const Vector&) = default;

private:
    std::array<double, kMaximumCount> values_{};
    int count_ = 0;
};

} // namespace ci
