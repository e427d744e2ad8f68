// Pointer events of the canvas, converted once from Qt's y-down coordinates.
#include "canvas/CanvasPointerEvent.h"

#include "platform/ui/YFlip.h"

#include <QWidget>

CanvasPointerEvent CanvasPointerEvent::at(const QWidget& canvas, QPointF qtPosition,
                                          Qt::KeyboardModifiers modifiers, int clickCount,
                                          double pressure)
{
    CanvasPointerEvent event;
    const geo::Point inCanvas = geo::pointInWidget(canvas, qtPosition);
    event.location = {inCanvas.x, inCanvas.y};
    const QWidget* superview = canvas.parentWidget();
    if (superview) {
        const QPointF inSuperview = canvas.mapToParent(qtPosition);
        const geo::Point p = geo::YFlip::inside(*superview).fromQt(inSuperview);
        event.superviewLocation = {p.x, p.y};
    } else {
        event.superviewLocation = event.location;
    }
    event.modifiers = modifiers;
    event.clickCount = clickCount;
    event.pressure = pressure;
    return event;
}
