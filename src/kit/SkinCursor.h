// Cursors drawn from skin images (or from any bitmap drawn in code), sharp on HiDPI screens: the
// bitmap is drawn at the screen's device pixel ratio and carries that ratio, so the cursor shows
// at its size in points with its hot spot where the art puts it.
//
//   const QCursor lasso = SkinCursor::named("lasso_cursor", Qt::CrossCursor);
#pragma once

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QString>

#include <optional>

namespace SkinCursor {

// The ratio cursors are drawn at: the highest device pixel ratio of the application's screens.
qreal devicePixelRatio();

// A cursor of a bitmap that carries its device pixel ratio; the hot spot is in points.
QCursor fromImage(const QImage& image, QPointF hotSpot);

// The skin image of that name as a cursor drawn at ratio device pixels per point, its hot spot
// in points from the top left (the image's middle when none is given); fallback when the skin
// has no image of that name.
QCursor named(const QString& name, const QCursor& fallback, std::optional<QPointF> hotSpot = {},
              qreal ratio = devicePixelRatio());

} // namespace SkinCursor
