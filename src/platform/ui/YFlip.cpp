// YFlip: widget frames and event points between Qt and the y-up models.
#include "platform/ui/YFlip.h"

#include <QWidget>

#include <cmath>

namespace geo {

YFlip YFlip::inside(const QWidget& widget)
{
    // The widget's own height, so Qt's top row (y 0) becomes y-up y = height.
    return YFlip(widget.height());
}

YFlip YFlip::aroundFrameOf(const QWidget& widget)
{
    const QWidget* parent = widget.parentWidget();
    // A frame lives in the parent's space; a widget with no parent falls back on its own height.
    return YFlip(parent != nullptr ? parent->height() : widget.height());
}

Rect frameOf(const QWidget& widget)
{
    // A parent 100 tall and geometry (10, 20, 30, 40) has its Qt bottom at 60, so the y-up origin
    // is (10, 40).
    return YFlip::aroundFrameOf(widget).fromQt(QRectF(widget.geometry()));
}

void setFrame(QWidget& widget, const Rect& frame)
{
    const QRectF qt = YFlip::aroundFrameOf(widget).toQt(frame);
    // setGeometry takes whole pixels, so each value is rounded, with halves going away from zero.
    widget.setGeometry(static_cast<int>(std::lround(qt.x())), static_cast<int>(std::lround(qt.y())),
                       static_cast<int>(std::lround(qt.width())),
                       static_cast<int>(std::lround(qt.height())));
}

Rect boundsOf(const QWidget& widget)
{
    return {0, 0, static_cast<double>(widget.width()), static_cast<double>(widget.height())};
}

Point pointInWidget(const QWidget& widget, QPointF qtPosition)
{
    return YFlip::inside(widget).fromQt(qtPosition);
}

} // namespace geo
