// Window background colours.
#include "kit/WindowChrome.h"

#include <QPainter>

namespace WindowChrome {

namespace {
const QColor kBackground = QColor::fromRgbF(0.17f, 0.17f, 0.17f, 1.0f);
const QColor kBorder = QColor::fromRgbF(0.13f, 0.13f, 0.13f, 1.0f);
const QColor kBorderTopLine = QColor::fromRgbF(0.24f, 0.24f, 0.24f, 1.0f);
} // namespace

void paintBackground(QPainter& painter, const QRectF& bounds, double bottomBorder)
{
    painter.fillRect(bounds, kBackground);
    // A zero or negative bottomBorder leaves the flat background alone.
    if (bottomBorder <= 0.0)
        return;
    const QRectF border(bounds.left(), bounds.bottom() - bottomBorder, bounds.width(),
                        bottomBorder);
    painter.fillRect(border, kBorder);
    // The lighter line is the border strip's top pixel row: for bounds 300 tall and bottomBorder
    // 30, the strip spans y 270 to 300 and the line y 270 to 271.
    painter.fillRect(QRectF(border.left(), border.top(), border.width(), 1.0), kBorderTopLine);
}

} // namespace WindowChrome
