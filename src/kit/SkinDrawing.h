#pragma once
// Drawing the skin's stretchable images: nine-part frames (corners at their own size, edges and
// centre stretched), three-part bars (end caps at their own size, the centre stretched) and
// pattern colours (an image tiled as a fill). Shared by every skinned control of the kit.
// Rectangles are in Qt widget coordinates (y down); a part that is missing is left out.
#include "kit/SkinImage.h"

#include <QBrush>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>

class QPainter;

namespace SkinDrawing {

// Nine images in the order top-left, top edge, top-right, left edge, centre, right edge,
// bottom-left, bottom edge, bottom-right.
using NineParts = std::array<SkinImage, 9>;
// Three images: the start cap (left, or top when vertical), the centre and the end cap.
using ThreeParts = std::array<SkinImage, 3>;

NineParts nineParts(const QStringList& names);
ThreeParts threeParts(const QString& start, const QString& centre, const QString& end);
// True when all three images exist.
bool allExist(const ThreeParts& parts);

// The column widths and row heights come from the corners; when the rectangle is too small for
// them they shrink in proportion.
void drawNinePart(QPainter& painter, const QRectF& rect, const NineParts& parts,
                  qreal opacity = 1.0);
void drawThreePart(QPainter& painter, const QRectF& rect, const ThreeParts& parts,
                   Qt::Orientation orientation = Qt::Horizontal, qreal opacity = 1.0);

// An image of the given size that draws the three parts into whatever rectangle it is drawn in.
SkinImage threePartImage(const ThreeParts& parts, QSizeF size,
                         Qt::Orientation orientation = Qt::Horizontal);

// The named image as a tiling fill; Qt::NoBrush when the image is missing. Tiles start at
// origin (the bottom-left corner of the filled area, where the skin's patterns begin).
QBrush patternBrush(const QString& imageName, QPointF origin = {});

} // namespace SkinDrawing
