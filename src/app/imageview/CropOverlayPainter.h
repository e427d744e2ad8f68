#pragma once
// Paints the crop overlay: everything outside the crop frame dimmed, the frame with its
// rule-of-thirds grid, the corner brackets and (free preset only) the edge bars, the grabbed
// handle in yellow, and the frame's size in pixels above it. Painting only: it changes nothing.
#include "platform/ui/Geometry.h"
#include "platform/ui/YFlip.h"

#include <QPolygonF>
#include <QString>

#include <vector>

class QPainter;

struct CropOverlay {
    geo::Rect layerFrame; // the area dimmed (the crop layer)
    geo::Rect cropFrame;
    int highlightedHandle = -1; // the handle being dragged
    bool showsEdgeHandles = true;
    QString sizeText; // "%dx%d" of the crop in pixels
    bool showsSizeText = false;
};

namespace CropOverlayPainter {

// Handle outlines, y-up: a corner's L-shaped bracket and an edge's bar, 5 points thick across
// the frame line (4 outside, 1 inside); corners in the order lt, rt, rb, lb and edges left,
// right, top, bottom, numbered as the frame's handles.
QPolygonF cornerBracket(const geo::Rect& frame, int corner);
geo::Rect edgeBar(const geo::Rect& frame, int edge);

void paint(QPainter& painter, const CropOverlay& overlay, const geo::YFlip& flip);

} // namespace CropOverlayPainter
