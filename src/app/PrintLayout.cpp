// Page margins and picture placement of the print operation.
#include "app/PrintLayout.h"

#include <algorithm>

namespace PrintLayout {

double uniformMargin(QSizeF paper, const QRectF& imageable)
{
    if (imageable.isEmpty() || paper.isEmpty())
        return 0.0;
    const QMarginsF edges(imageable.x(), imageable.y(),
                          paper.width() - imageable.width() - imageable.x(),
                          paper.height() - imageable.height() - imageable.y());
    return uniformMargin(edges);
}

double uniformMargin(const QMarginsF& unprintableEdges)
{
    const double widest = std::max({unprintableEdges.left(), unprintableEdges.top(),
                                    unprintableEdges.right(), unprintableEdges.bottom()});
    return std::max(widest, 0.0);
}

QRectF fittedImageRect(const QRectF& printable, QSizeF image)
{
    if (printable.isEmpty() || image.isEmpty())
        return {};
    const double scale =
        std::min({1.0, printable.width() / image.width(), printable.height() / image.height()});
    const QSizeF fitted = image * scale;
    const QPointF origin(printable.center().x() - fitted.width() / 2,
                         printable.center().y() - fitted.height() / 2);
    return {origin, fitted};
}

} // namespace PrintLayout
