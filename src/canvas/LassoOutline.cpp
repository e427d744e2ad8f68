// The lasso's outline (see the header).
#include "canvas/LassoOutline.h"

void LassoOutline::moveTo(QPointF point)
{
    elements_.push_back({Kind::Move, point});
}

void LassoOutline::lineTo(QPointF point)
{
    if (elements_.empty())
        moveTo(point);
    else
        elements_.push_back({Kind::Line, point});
}

void LassoOutline::closePath()
{
    // Back to the start of the last figure.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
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
    elements_.back().point = elements_[elements_.size() - 2].point;
}

QPainterPath LassoOutline::quartzPath() const
{
    QPainterPath path;
    for (const Element& e : elements_) {
        switch (e.kind) {
        case Kind::Move:
            path.moveTo(e.point);
            break;
        case Kind::Line:
            path.lineTo(e.point);
            break;
        case Kind::Close:
            path.closeSubpath();
            break;
        }
    }
    return path;
}
