#pragma once
// Where a printed picture goes on the page. The page gets one margin on all four sides, the
// widest of the printer's unprintable edges, so that the picture can be centred both ways; the
// picture is then scaled down to fit the printable area (never up: one point per pixel at most)
// and centred in it. All sizes are in points.
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

namespace PrintLayout {

// The widest unprintable edge of paper whose printable part is imageable (both in the same
// coordinates). Edges that stick out of the paper count as 0; no printable part gives 0.
double uniformMargin(QSizeF paper, const QRectF& imageable);
// The same from the unprintable edges themselves.
double uniformMargin(const QMarginsF& unprintableEdges);

// The picture of the given size scaled to fit printable (down only) and centred in it; empty for
// an empty picture or printable area.
QRectF fittedImageRect(const QRectF& printable, QSizeF image);

} // namespace PrintLayout
