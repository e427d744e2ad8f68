#pragma once
// The one conversion between the y-up coordinates of the models (origin bottom left) and Qt's
// y-down coordinates (origin top left) of a widget, an image or a bitmap of the given height.
// Everything that crosses that edge (event positions, widget frames, bitmap rows) goes through
// here, so no formula needs its own sign flips.
#include "platform/ui/Geometry.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

class QWidget;

namespace geo {

class YFlip {
public:
    // height: the height of the space both coordinates describe (the container's height).
    explicit YFlip(double height) : height_(height) {}
    // The space of a widget's own content (its height).
    static YFlip inside(const QWidget& widget);
    // The space of a widget's parent, where its frame lives.
    static YFlip aroundFrameOf(const QWidget& widget);

    double height() const { return height_; }

    QPointF toQt(Point p) const { return {p.x, height_ - p.y}; }
    Point fromQt(QPointF p) const { return {p.x(), height_ - p.y()}; }
    QRectF toQt(const Rect& r) const
    {
        const Rect s = r.standardized();
        return {s.origin.x, height_ - s.maxY(), s.size.width, s.size.height};
    }
    Rect fromQt(const QRectF& r) const
    {
        const QRectF n = r.normalized();
        return {n.x(), height_ - n.bottom(), n.width(), n.height()};
    }
    // The painter transform that draws y-up coordinates into this space.
    QTransform qtTransform() const { return QTransform(1, 0, 0, -1, 0, height_); }
    // A bitmap row counted from the bottom as counted from the top, and back (height rows).
    int flippedRow(int row) const { return static_cast<int>(height_) - 1 - row; }

private:
    double height_;
};

// A widget's frame in its parent's y-up coordinates, and setting it from one.
Rect frameOf(const QWidget& widget);
void setFrame(QWidget& widget, const Rect& frame);
// A widget's own bounds (origin 0, 0).
Rect boundsOf(const QWidget& widget);
// An event position inside widget (Qt coordinates) as a y-up point of the widget.
Point pointInWidget(const QWidget& widget, QPointF qtPosition);

} // namespace geo
