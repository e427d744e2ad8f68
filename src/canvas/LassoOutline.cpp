// The lasso's outline (see the header).
#include "canvas/LassoOutline.h"

#include <algorithm>

// Whichever of moveTo or lineTo comes first, the first element is a Move, and closePath relies on
// that when it searches for the start of the figure.
void LassoOutline::moveTo(geo::Point point)
{
    elements_.push_back({Kind::Move, point});
}

void LassoOutline::lineTo(geo::Point point)
{
    // A line with nothing before it has no point to start from, so it becomes the outline's
    // opening move instead.
    if (elements_.empty())
        moveTo(point);
    else
        elements_.push_back({Kind::Line, point});
}

void LassoOutline::closePath()
{
    // Back to the start of the last figure.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        // With no Move the outline is empty, and nothing is added. For move (0,0), line (5,0),
        // line (5,5), the close holds (0,0).
        if (it->kind == Kind::Move) {
            elements_.push_back({Kind::Close, it->point});
            return;
        }
    }
}

void LassoOutline::removeLastPoint()
{
    if (elements_.size() <= 1) {
        elements_.clear();
        return;
    }
    // Both the count and the kind stay the same: Move A, Line B, Line C becomes Move A, Line B,
    // Line B.
    elements_.back().point = elements_[elements_.size() - 2].point;
}

geo::Rect LassoOutline::bounds(int firstElement) const
{
    // A negative start counts from element 0, and a start past the end gives the empty rect.
    const auto first = elements_.begin() + std::clamp(firstElement, 0, elementCount());
    if (first == elements_.end())
        return {};
    geo::Point low = first->point;
    geo::Point high = first->point;
    for (auto it = first; it != elements_.end(); ++it) {
        low = {std::min(low.x, it->point.x), std::min(low.y, it->point.y)};
        high = {std::max(high.x, it->point.x), std::max(high.y, it->point.y)};
    }
    // A single point gives a box of zero width and height at that point.
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

QPainterPath LassoOutline::quartzPath() const
{
    QPainterPath path;
    for (const Element& e : elements_) {
        switch (e.kind) {
        case Kind::Move:
            path.moveTo(e.point.x, e.point.y);
            break;
        case Kind::Line:
            path.lineTo(e.point.x, e.point.y);
            break;
        case Kind::Close:
            // closeSubpath returns to the subpath's start by itself, so the Close element's stored
            // point is not read.
            path.closeSubpath();
            break;
        }
    }
    return path;
}
