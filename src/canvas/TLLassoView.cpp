// The lasso overlay: marching ants over the canvas.
#include "canvas/TLLassoView.h"

#include "platform/ui/YFlip.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// Room round the outline for the wide white line and the antialiasing.
constexpr double kDrawnMargin = 4;

// The dash phase of all lasso views (points).
double phase = 0;

// The box spanning both rectangles, points (rectangles of no size) included.
geo::Rect spanning(const geo::Rect& a, const geo::Rect& b)
{
    const double x0 = std::min(a.minX(), b.minX());
    const double y0 = std::min(a.minY(), b.minY());
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

QPen dashedPen(const QColor& colour, double width, double on, double off, double offset)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Qt measures dashes in pen widths.
    pen.setDashPattern({on / width, off / width});
    pen.setDashOffset(offset / width);
    return pen;
}

} // namespace

TLLassoView::TLLassoView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

double TLLassoView::dashPhase()
{
    return phase;
}

void TLLassoView::advanceDashPhase(bool animated)
{
    if (phase < kPhaseLimit && animated)
        phase += kPhaseStep;
    else
        phase = 0;
}

void TLLassoView::setShowStartPoint(bool show)
{
    showStartPoint_ = show;
}

geo::Rect TLLassoView::startPointLassoRect() const
{
    if (startPoint_ == geo::Point{})
        return {};
    const double half = kStartPointSide / 2;
    return {startPoint_.x - half, startPoint_.y - half, kStartPointSide, kStartPointSide};
}

QRect TLLassoView::drawnBounds(bool tailOnly) const
{
    const int count = lassoBezierPath_.elementCount();
    const bool hasStart = !(startPoint_ == geo::Point{});
    if (count == 0 && !hasStart)
        return {};
    geo::Rect bounds =
        count > 0 ? lassoBezierPath_.bounds(tailOnly ? count - 3 : 0) : startPointLassoRect();
    if (hasStart)
        bounds = spanning(bounds, startPointLassoRect());
    const geo::Rect drawn = bounds.insetBy(-kDrawnMargin, -kDrawnMargin);
    return geo::YFlip::inside(*this).toQt(drawn).toAlignedRect();
}

void TLLassoView::redraw()
{
    // Only what the outline covered and covers now, since the canvas repaints what lies beneath.
    // Dashes that stand still change only at the polygon's moving end.
    const QRect tail = drawnBounds(true);
    if (animatedMovable_ || lastTailBounds_.isNull()) {
        const QRect bounds = drawnBounds(false);
        update(lastDrawnBounds_.united(bounds));
        lastDrawnBounds_ = bounds;
    } else {
        update(lastTailBounds_.united(tail));
        lastDrawnBounds_ = lastDrawnBounds_.united(tail);
    }
    lastTailBounds_ = tail;
}

void TLLassoView::paintEvent(QPaintEvent*)
{
    advanceDashPhase(animatedMovable_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(geo::YFlip::inside(*this).qtTransform());
    painter.setBrush(Qt::NoBrush);
    if (!lassoBezierPath_.isEmpty()) {
        const QPainterPath path = lassoBezierPath_.quartzPath();
        painter.setPen(dashedPen(Qt::white, 3.0, 8, 4, phase));
        painter.drawPath(path);
        painter.setPen(dashedPen(Qt::black, 1.5, 6, 6, phase - 1));
        painter.drawPath(path);
    }
    const geo::Rect start = startPointLassoRect();
    if (showStartPoint_ && !start.isEmpty()) {
        painter.setPen(QPen(Qt::white, 1.0));
        painter.drawEllipse(
            QRectF(start.origin.x, start.origin.y, start.size.width, start.size.height));
    }
}
