// The lasso overlay: marching ants over the canvas.
#include "canvas/TLLassoView.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// The dash phase of all lasso views (points).
double phase = 0;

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

QRectF TLLassoView::startPointLassoRect() const
{
    if (startPoint_.isNull())
        return {};
    const double half = kStartPointSide / 2;
    return {startPoint_.x() - half, startPoint_.y() - half, kStartPointSide, kStartPointSide};
}

QRect TLLassoView::drawnBounds(bool tailOnly) const
{
    // Room for the wide white line and the antialiasing round it.
    constexpr double margin = 4;
    QRectF bounds;
    const int count = lassoBezierPath_.elementCount();
    if (tailOnly) {
        for (int i = std::max(0, count - 3); i < count; ++i)
            bounds =
                bounds.united(QRectF(lassoBezierPath_.elementAt(i).point, QSizeF(0.001, 0.001)));
    } else {
        bounds = lassoBezierPath_.quartzPath().boundingRect();
    }
    if (!startPoint_.isNull())
        bounds = bounds.united(startPointLassoRect());
    if (bounds.isNull())
        return {};
    bounds.adjust(-margin, -margin, margin, margin);
    // The outline is y-up; the widget is not.
    return QRectF(bounds.x(), height() - bounds.bottom(), bounds.width(), bounds.height())
        .toAlignedRect();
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
    painter.translate(0, height());
    painter.scale(1, -1);
    painter.setBrush(Qt::NoBrush);
    if (!lassoBezierPath_.isEmpty()) {
        const QPainterPath path = lassoBezierPath_.quartzPath();
        painter.setPen(dashedPen(Qt::white, 3.0, 8, 4, phase));
        painter.drawPath(path);
        painter.setPen(dashedPen(Qt::black, 1.5, 6, 6, phase - 1));
        painter.drawPath(path);
    }
    const QRectF start = startPointLassoRect();
    if (showStartPoint_ && !start.isEmpty()) {
        painter.setPen(QPen(Qt::white, 1.0));
        painter.drawEllipse(start);
    }
}
