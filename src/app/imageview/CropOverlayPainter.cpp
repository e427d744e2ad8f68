// The crop overlay's drawing. The dimming is one path (the layer less the frame) rather than a
// fill that is then cleared, so the picture under the frame shows through unchanged without
// erasing anything already painted.
#include "app/imageview/CropOverlayPainter.h"

#include "app/imageview/CropFrameGeometry.h"
#include "app/imageview/ImageViewColors.h"
#include "kit/SkinFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace CropOverlayPainter {

namespace {

// Handle measures (points): how far a handle reaches outside the frame line, its thickness and
// its length along the frame.
constexpr double kOutside = 4;
// A handle is 5 points thick, reaches 4 points outside the line (so 1 inside), and runs 15 points
// along it.
constexpr double kThickness = 5;
constexpr double kArm = 15;
// The size text: its size, and its distance above the frame.
constexpr double kSizeTextPoints = 17;
constexpr double kSizeTextGap = 10;

// The direction away from the frame at a corner, in y-up coordinates.
struct Outward {
    double x;
    double y;
};

Outward outwardOf(int corner)
{
    switch (corner) {
    case CropFrameGeometry::kLtCorner:
        return {-1, -1};
    case CropFrameGeometry::kRtCorner:
        return {1, -1};
    case CropFrameGeometry::kRbCorner:
        return {1, 1};
    // kLbCorner, and any other value.
    default:
        return {-1, 1};
    }
}

geo::Point cornerPoint(const geo::Rect& frame, int corner)
{
    const CropFrameGeometry::Corners c = CropFrameGeometry::cornersOf(frame);
    switch (corner) {
    case CropFrameGeometry::kLtCorner:
        return c.lt;
    case CropFrameGeometry::kRtCorner:
        return c.rt;
    case CropFrameGeometry::kRbCorner:
        return c.rb;
    default:
        return c.lb;
    }
}

// Each y-up point is flipped to Qt's y-down coordinates.
QPolygonF toQt(const QPolygonF& upward, const geo::YFlip& flip)
{
    QPolygonF qt;
    for (const QPointF& p : upward)
        qt << flip.toQt(geo::Point{p.x(), p.y()});
    return qt;
}

void strokeFrameAndGrid(QPainter& painter, const geo::Rect& frame, const geo::YFlip& flip,
                        const QColor& colour, QPointF shift)
{
    // The rectangle is drawn at full opacity and the thirds at half. Opacity is reset to 1 so the
    // handles drawn next are not faded.
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.setOpacity(1);
    // The shift is added after flipping, so it is in Qt's y-down points.
    painter.drawRect(flip.toQt(frame).translated(shift));
    const double x = frame.origin.x, y = frame.origin.y, w = frame.size.width,
                 h = frame.size.height;
    painter.setOpacity(0.5);
    for (double third : {1.0 / 3, 2.0 / 3}) {
        painter.drawLine(QLineF(flip.toQt(geo::Point{x + w * third, y}) + shift,
                                flip.toQt(geo::Point{x + w * third, y + h}) + shift));
        painter.drawLine(QLineF(flip.toQt(geo::Point{x, y + h * third}) + shift,
                                flip.toQt(geo::Point{x + w, y + h * third}) + shift));
    }
    painter.setOpacity(1);
}

void paintHandles(QPainter& painter, const CropOverlay& overlay, const geo::YFlip& flip)
{
    using namespace ImageViewColors;
    painter.setPen(QPen(blackColor(), 1));
    // The highlighted handle is yellow, every other one gray.
    auto fillFor = [&](int handle) {
        return handle == overlay.highlightedHandle ? yellowCGColor() : grayCGColor();
    };
    for (int corner = CropFrameGeometry::kLtCorner; corner <= CropFrameGeometry::kLbCorner;
         ++corner) {
        painter.setBrush(fillFor(corner));
        painter.drawPolygon(toQt(cornerBracket(overlay.cropFrame, corner), flip));
    }
    // Edge bars are drawn only when showsEdgeHandles is set; corners always are.
    if (!overlay.showsEdgeHandles)
        return;
    for (int edge = CropFrameGeometry::kLeftEdge; edge <= CropFrameGeometry::kBottomEdge; ++edge) {
        painter.setBrush(fillFor(edge));
        painter.drawRect(flip.toQt(edgeBar(overlay.cropFrame, edge)));
    }
}

void paintSizeText(QPainter& painter, const CropOverlay& overlay, const geo::YFlip& flip)
{
    const QFont font = SkinFont::font(kSizeTextPoints);
    const QFontMetricsF metrics(font);
    // The box starts kSizeTextGap above the y + h side, as wide as the text plus 2 and one line
    // tall. AlignBottom keeps the text against the box side nearest the frame.
    const geo::Rect box(overlay.cropFrame.origin.x,
                        overlay.cropFrame.origin.y + overlay.cropFrame.size.height + kSizeTextGap,
                        metrics.horizontalAdvance(overlay.sizeText) + 2, metrics.height());
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(1, 1, 0, 1));
    painter.drawText(flip.toQt(box), Qt::AlignLeft | Qt::AlignBottom, overlay.sizeText);
}

} // namespace

QPolygonF cornerBracket(const geo::Rect& frame, int corner)
{
    const geo::Point c = cornerPoint(frame, corner);
    const Outward out = outwardOf(corner);
    // Example: lt at (0, 0) gives o = (-4, -4) and points (-4,-4), (11,-4), (11,1), (1,1), (1,11),
    // (-4,11). That is an L with 15-point arms, 5 thick, reaching 1 point inside.
    const QPointF o(c.x + kOutside * out.x, c.y + kOutside * out.y);
    const double ix = -out.x, iy = -out.y; // inwards
    return QPolygonF({o, o + QPointF(ix * kArm, 0), o + QPointF(ix * kArm, iy * kThickness),
                      o + QPointF(ix * kThickness, iy * kThickness),
                      o + QPointF(ix * kThickness, iy * kArm), o + QPointF(0, iy * kArm)});
}

geo::Rect edgeBar(const geo::Rect& frame, int edge)
{
    const double x = frame.origin.x, y = frame.origin.y, w = frame.size.width,
                 h = frame.size.height;
    // The 1 point a bar reaches inside the frame line. The left bar, for example, spans x - 4 to x
    // + 1, 15 points long, centred on the side.
    const double inside = kThickness - kOutside;
    switch (edge) {
    case CropFrameGeometry::kLeftEdge:
        return {x - kOutside, y + h / 2 - kArm / 2, kThickness, kArm};
    case CropFrameGeometry::kRightEdge:
        return {x + w - inside, y + h / 2 - kArm / 2, kThickness, kArm};
    case CropFrameGeometry::kTopEdge:
        return {x + w / 2 - kArm / 2, y + h - inside, kArm, kThickness};
    default:
        // kBottomEdge, at the origin y side.
        return {x + w / 2 - kArm / 2, y - kOutside, kArm, kThickness};
    }
}

void paint(QPainter& painter, const CropOverlay& overlay, const geo::YFlip& flip)
{
    using namespace ImageViewColors;
    // The save at the start and the restore at the end keep the caller's pen, brush, font and
    // hints unchanged.
    painter.save();
    QPainterPath shade;
    // Under odd-even filling, the frame's rectangle inside the layer's becomes a hole. Clipping it
    // to the layer first keeps any part of the frame outside the layer from being filled.
    shade.setFillRule(Qt::OddEvenFill);
    shade.addRect(flip.toQt(overlay.layerFrame));
    shade.addRect(flip.toQt(overlay.cropFrame.intersected(overlay.layerFrame)));
    // Antialiasing is off for the shade, lines and handles, and back on only for the text.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(shade, layerBackgroundColor());

    // Frame and grid: a dark outline on both sides of a white line.
    strokeFrameAndGrid(painter, overlay.cropFrame, flip, blackColor(), QPointF(1, 1));
    strokeFrameAndGrid(painter, overlay.cropFrame, flip, blackColor(), QPointF(-1, -1));
    strokeFrameAndGrid(painter, overlay.cropFrame, flip, whiteColor(), QPointF(0, 0));
    paintHandles(painter, overlay, flip);

    painter.setRenderHint(QPainter::Antialiasing, true);
    if (overlay.showsSizeText)
        paintSizeText(painter, overlay, flip);
    painter.restore();
}

} // namespace CropOverlayPainter
