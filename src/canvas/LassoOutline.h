#pragma once
// The lasso's outline: moves, lines and a close, in canvas points (y-up). Unlike QPainterPath it
// keeps every line it is given, even one to the point it already stands on, so a polygon's corner
// clicked where the rubber band ends is a corner of its own. It converts to a QPainterPath (in the
// same y-up coordinates) for drawing through a flip and filling, and takes back the last vertex of
// a polygon.
#include "platform/ui/Geometry.h"

#include <QPainterPath>

#include <vector>

class LassoOutline {
public:
    enum class Kind { Move, Line, Close };
    struct Element {
        Kind kind;
        geo::Point point; // a close holds the point it returns to
    };

    void moveTo(geo::Point point);
    void lineTo(geo::Point point);
    void closePath();

    int elementCount() const { return int(elements_.size()); }
    bool isEmpty() const { return elements_.empty(); }
    const Element& elementAt(int index) const { return elements_.at(std::size_t(index)); }

    // Takes back the last vertex: with at most one element the outline is emptied; otherwise the
    // last element moves onto the point of the one before it (the element count stays).
    void removeLastPoint();

    // The box of the points of the elements from firstElement on; empty without any.
    geo::Rect bounds(int firstElement = 0) const;

    // The same elements as a path; an empty path for an empty outline.
    QPainterPath quartzPath() const;

private:
    std::vector<Element> elements_;
};
