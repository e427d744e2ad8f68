// The progress bar. The bar spans its full height, so its y-up rectangles are its Qt rectangles.
#include "kit/QKProgressBar.h"

#include "kit/SkinDrawing.h"
#include "platform/ui/Geometry.h"

#include <QPainter>

#include <cmath>

QKProgressBar::QKProgressBar(QWidget* parent) : QWidget(parent)
{
}

void QKProgressBar::setDoubleValue(double value)
{
    doubleValue_ = value;
    update();
}

// Example: minimum 0, maximum 100, width 200: value 50 gives 100 points; value 5 gives 10, raised
// to 23; value 150 gives the full 200. The negated test also sends a NaN value to 0, and a zero
// range with any progress fills the whole width.
double QKProgressBar::fillWidth(double value, double minimum, double maximum, double width)
{
    const double done = value - minimum;
    if (!(done > 0.0))
        return 0.0;
    const double range = maximum - minimum;
    if (done > range)
        return width;
    const double share = geo::roundedSingle(done * width / range);
    return std::max(share, kMinimumFillWidth);
}

// The track is painted first over the whole widget and the fill is laid over its left end, so the
// track stays visible past the fill.
void QKProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF full = rect();
    SkinDrawing::drawThreePart(painter, full,
                               SkinDrawing::threeParts(QStringLiteral("progress_left"),
                                                       QStringLiteral("progress_center"),
                                                       QStringLiteral("progress_right")));
    const double fill = fillWidth(doubleValue_, minValue_, maxValue_, full.width());
    if (fill <= 0.0)
        return;
    SkinDrawing::drawThreePart(painter, QRectF(0.0, 0.0, fill, full.height()),
                               SkinDrawing::threeParts(QStringLiteral("progress_left_fill"),
                                                       QStringLiteral("progress_center_fill"),
                                                       QStringLiteral("progress_right_fill")));
}
