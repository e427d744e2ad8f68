#pragma once
// The background of the kit's windows: flat dark grey, with an optional darker content border
// along the bottom edge (the strip under a window's content).
#include <QRectF>

class QPainter;

namespace WindowChrome {

void paintBackground(QPainter& painter, const QRectF& bounds, double bottomBorder);

} // namespace WindowChrome
