// The popover frame's geometry and outline, written in y-up coordinates as the layout is
// described; the paint flips once at the Qt edge. Corner arcs are quarter circles tangent to both
// edges, drawn as cubic curves.
#include "kit/TLPopoverWindowFrame.h"

#include "kit/SkinDrawing.h"
#include "platform/ui/YFlip.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// Control-point factor of a cubic curve that approximates a quarter circle.
constexpr double kQuarterCircle = 0.5522847498;

// A corner from the current point, tangent to the edge into corner and the edge out of it,
// ending at end.
void appendCorner(QPainterPath& path, QPointF corner, QPointF end)
{
    // Each control point lies on the tangent from an end toward the corner, 0.5523 of the way. For
    // example, a start at (maxX - r, maxY) with the corner at (maxX, maxY) puts the first control
    // point at (maxX - 0.448r, maxY). This approximates a quarter circle only because the start
    // and the end each sit r from the corner along their edges.
    const QPointF start = path.currentPosition();
    path.cubicTo(start + (corner - start) * kQuarterCircle, end + (corner - end) * kQuarterCircle,
                 end);
}

} // namespace

TLPopoverWindowFrame::ArrowSide TLPopoverWindowFrame::arrowSide(int position)
{
    // Each edge has three positions: its middle and one near each end. contentRectForFrameRect,
    // frameRectForContentRect and appendArrowToPath switch on this side, not on the raw position.
    switch (position) {
    case 0:
    case 4:
    case 5:
        return ArrowSide::Right;
    case 1:
    case 10:
    case 11:
        return ArrowSide::Top;
    case 2:
    case 6:
    case 7:
        return ArrowSide::Left;
    case 3:
    case 8:
    case 9:
        return ArrowSide::Bottom;
    default:
        return ArrowSide::None;
    }
}

TLPopoverWindowFrame::TLPopoverWindowFrame(QWidget* parent)
    : QWidget(parent),
      backgroundColor_(SkinDrawing::patternBrush(QStringLiteral("popover_pattern")))
{
}

geo::Rect TLPopoverWindowFrame::contentRectForFrameRect(const geo::Rect& frame) const
{
    // The frame is peeled in order: border, then the arrow's space on its side, then the view
    // margin. For example, frame (0,0,100,80) with a top arrow and the defaults gives (2,2,96,76),
    // then (2,2,96,60), then (4,4,92,56).
    geo::Rect content = frame.insetBy(borderWidth_, borderWidth_);
    const double space = arrowSpace();
    switch (arrowSide(popoverPosition_)) {
    // In y-up coordinates the right and top edges are the far ends, so only the size shrinks; the
    // left and bottom cases also move the origin.
    case ArrowSide::Right:
        content.size.width -= space;
        break;
    case ArrowSide::Top:
        content.size.height -= space;
        break;
    case ArrowSide::Left:
        content.origin.x += space;
        content.size.width -= space;
        break;
    case ArrowSide::Bottom:
        content.origin.y += space;
        content.size.height -= space;
        break;
    case ArrowSide::None:
        break;
    }
    return content.insetBy(viewMargin_, viewMargin_);
}

geo::Rect TLPopoverWindowFrame::frameRectForContentRect(const geo::Rect& content) const
{
    // This exactly undoes contentRectForFrameRect by taking the steps in reverse. For example,
    // (4,4,92,56) with a top arrow gives back (0,0,100,80).
    geo::Rect frame = content.insetBy(-viewMargin_, -viewMargin_);
    const double space = arrowSpace();
    switch (arrowSide(popoverPosition_)) {
    case ArrowSide::Right:
        frame.size.width += space;
        break;
    case ArrowSide::Top:
        frame.size.height += space;
        break;
    case ArrowSide::Left:
        frame.origin.x -= space;
        frame.size.width += space;
        break;
    case ArrowSide::Bottom:
        frame.origin.y -= space;
        frame.size.height += space;
        break;
    case ArrowSide::None:
        break;
    }
    return frame.insetBy(-borderWidth_, -borderWidth_);
}

geo::Point TLPopoverWindowFrame::attachmentPointForRect(const geo::Rect& rect) const
{
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // For the near-end positions, g is the tip's offset from the frame's corner: twice the border,
    // half the arrow height, and the corner radius when that corner is rounded. With the defaults
    // this is 4 + 8 + 8 = 20.
    const double g = 2.0 * borderWidth_ + arrowHeight_ / 2.0 +
                     (drawRoundCornerBesideArrow_ ? cornerRadius_ : 0.0);
    switch (popoverPosition_) {
    case 0:
        // The point lies on the rect's outer edge, on the arrow's side.
        return {x + w, y + h / 2};
    case 1:
        return {x + w / 2, y + h};
    case 2:
        return {x, y + h / 2};
    case 3:
        return {x + w / 2, y};
    case 4:
        return {x + w, y + g};
    case 5:
        return {x + w, y + h - g};
    case 6:
        return {x, y + g};
    case 7:
        return {x, y + h - g};
    case 8:
        return {x + w - g, y};
    case 9:
        return {x + g, y};
    case 10:
        return {x + w - g, y + h};
    case 11:
        return {x + g, y + h};
    default:
        // A position with no arrow side falls back to the origin.
        return {0, 0};
    }
}

geo::Point TLPopoverWindowFrame::attachmentPoint() const
{
    return attachmentPointForRect(geo::boundsOf(*this));
}

bool TLPopoverWindowFrame::roundsCornerBeside(int positionA, int positionB) const
{
    const bool besideArrow = popoverPosition_ == positionA || popoverPosition_ == positionB;
    // A corner is squared only when the radius is not positive, or when the arrow sits at one of
    // its two neighbouring positions and drawRoundCornerBesideArrow is off. For example, position
    // 5 with the flag off makes only the top-right corner square.
    return cornerRadius_ > 0 && (drawRoundCornerBesideArrow_ || !besideArrow);
}

QPainterPath TLPopoverWindowFrame::popoverFramePathForContentRect(const geo::Rect& content) const
{
    // The outline runs half a border width inside the frame's edge (arrow space excluded). The
    // stroke, centred on the path, then fills exactly the border band.
    const double grow = viewMargin_ + borderWidth_ / 2.0;
    const geo::Rect R = content.insetBy(-grow, -grow);
    const double minX = R.minX(), minY = R.minY(), maxX = R.maxX(), maxY = R.maxY();
    const double midX = R.midX(), midY = R.midY();
    const double r = cornerRadius_, aw = arrowWidth_;
    const int p = popoverPosition_;
    const bool topLeft = roundsCornerBeside(7, 11), topRight = roundsCornerBeside(5, 10);
    const bool bottomRight = roundsCornerBeside(4, 8), bottomLeft = roundsCornerBeside(6, 9);

    QPainterPath path;
    // The outline starts where the top-left corner's arc ends. It then goes clockwise, so each arc
    // is appended at the end of the edge before it.
    path.moveTo(topLeft ? minX + r : minX, maxY);

    // Top edge, to the right.
    const double topEnd = topRight ? maxX - r : maxX;
    if (p == 1) {
        // A middle arrow starts half its width before midX, so it is centred on the edge.
        path.lineTo(midX - aw / 2, maxY);
        appendArrowToPath(path);
    } else if (p == 10) {
        // A near-end arrow ends exactly where the following corner arc (or the square corner)
        // begins. A near-start arrow begins at the current point, right after the previous corner.
        path.lineTo(topEnd - aw, maxY);
        appendArrowToPath(path);
    } else if (p == 11) {
        appendArrowToPath(path);
    }
    // This completes the edge after any arrow. It also draws the whole edge when there is no
    // arrow, or when drawsArrow is off and appendArrowToPath added nothing.
    path.lineTo(topEnd, maxY);
    if (topRight)
        appendCorner(path, {maxX, maxY}, {maxX, maxY - r});

    // Right edge, downwards.
    const double rightEnd = bottomRight ? minY + r : minY;
    if (p == 0) {
        path.lineTo(maxX, midY + aw / 2);
        appendArrowToPath(path);
    } else if (p == 4) {
        path.lineTo(maxX, rightEnd + aw);
        appendArrowToPath(path);
    } else if (p == 5) {
        appendArrowToPath(path);
    }
    path.lineTo(maxX, rightEnd);
    if (bottomRight)
        appendCorner(path, {maxX, minY}, {maxX - r, minY});

    // Bottom edge, to the left.
    const double bottomEnd = bottomLeft ? minX + r : minX;
    if (p == 3) {
        path.lineTo(midX + aw / 2, minY);
        appendArrowToPath(path);
    } else if (p == 9) {
        path.lineTo(bottomEnd + aw, minY);
        appendArrowToPath(path);
    } else if (p == 8) {
        appendArrowToPath(path);
    }
    path.lineTo(bottomEnd, minY);
    if (bottomLeft)
        appendCorner(path, {minX, minY}, {minX, minY + r});

    // Left edge, upwards.
    const double leftEnd = topLeft ? maxY - r : maxY;
    if (p == 2) {
        path.lineTo(minX, midY - aw / 2);
        appendArrowToPath(path);
    } else if (p == 7) {
        path.lineTo(minX, leftEnd - aw);
        appendArrowToPath(path);
    } else if (p == 6) {
        appendArrowToPath(path);
    }
    path.lineTo(minX, leftEnd);
    if (topLeft)
        appendCorner(path, {minX, maxY}, {minX + r, maxY});
    path.closeSubpath();
    return path;
}

void TLPopoverWindowFrame::appendArrowToPath(QPainterPath& path) const
{
    if (!drawsArrow_)
        return;
    const QPointF start = path.currentPosition();
    const double x = start.x(), y = start.y(), aw = arrowWidth_, ah = arrowHeight_;
    // Each arrow runs along the current edge in the clockwise direction: rightwards on top, down
    // on the right, leftwards on the bottom, up on the left. Its apex sticks out by arrowHeight at
    // the arrow's midpoint, so the distance part of arrowSpace stays empty beyond the apex.
    switch (arrowSide(popoverPosition_)) {
    case ArrowSide::Top:
        path.lineTo(x + aw / 2, y + ah);
        path.lineTo(x + aw, y);
        break;
    case ArrowSide::Right:
        path.lineTo(x + ah, y - aw / 2);
        path.lineTo(x, y - aw);
        break;
    case ArrowSide::Bottom:
        path.lineTo(x - aw / 2, y - ah);
        path.lineTo(x - aw, y);
        break;
    case ArrowSide::Left:
        path.lineTo(x - ah, y + aw / 2);
        path.lineTo(x, y + aw);
        break;
    case ArrowSide::None:
        break;
    }
}

void TLPopoverWindowFrame::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip is set before the flip, so it stays in Qt's y-down widget coordinates.
    painter.setClipRect(event->rect());
    // From here on, y-up: the outline is drawn as it is built.
    painter.translate(0, height());
    painter.scale(1, -1);
    const QPainterPath path =
        popoverFramePathForContentRect(contentRectForFrameRect(geo::boundsOf(*this)));
    // The fill comes first, so the stroke's inner half lies over the pattern rather than under it.
    painter.fillPath(path, backgroundColor_);
    QPen pen(borderColor_, borderWidth_);
    // Round joins keep the arrow's sharp apex and the edge-to-arrow joins from producing mitre
    // spikes.
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(path, pen);
}
