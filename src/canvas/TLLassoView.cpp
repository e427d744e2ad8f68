// The lasso overlay: marching ants over the canvas.
#include "canvas/TLLassoView.h"

#include <QPainter>
#include <QPen>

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

TLLassoView::TLLassoView(QWidget* parent)
    : QWidget(parent)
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

void TLLassoView::redraw()
{
    update();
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
