#pragma once
// The lasso's outline: moves, lines and a close, in canvas points. Unlike QPainterPath it keeps
// every line it is given, even one to the point it already stands on, so a polygon's corner
// clicked where the rubber band ends is a corner of its own. It converts to a QPainterPath for
// drawing and filling, and takes back the last vertex of a polygon.
#include <QPainterPath>
#include <QPointF>

#include <vector>

class LassoOutline {
public:
    enum class Kind { Move, Line, Close };
    struct Element {
        Kind kind;
        QPointF point; // a close holds the point it returns to
    };

    void moveTo(QPointF point);
    void lineTo(QPointF point);
    void closePath();

    int elementCount() const { return int(elements_.size()); }
    bool isEmpty() const { return elements_.empty(); }
    const Element& elementAt(int index) const { return elements_.at(std::size_t(index)); }

    // Takes back the last vertex: with at most one element the outline is emptied; otherwise the
    // last element moves onto the point of the one before it (the element count stays).
    void removeLastPoint();

    // The same elements as a path; an empty path for an empty outline.
    QPainterPath quartzPath() const;

private:
    std::vector<Element> elements_;
};
