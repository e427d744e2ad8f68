// Pointer events of the canvas, converted once from Qt's y-down coordinates.
#include "canvas/CanvasPointerEvent.h"

#include "platform/ui/YFlip.h"

#include <QWidget>

// The superview position is found by mapping the Qt point into the parent first and only then
// flipping it against the parent, so it is y-up in the superview's own height; with no parent it
// equals the canvas location.
CanvasPointerEvent CanvasPointerEvent::at(const QWidget& canvas, QPointF qtPosition,
                                          Qt::KeyboardModifiers modifiers, int clickCount,
                                          double pressure)
{
    CanvasPointerEvent event;
    event.location = geo::pointInWidget(canvas, qtPosition);
    const QWidget* superview = canvas.parentWidget();
    event.superviewLocation =
        superview ? geo::YFlip::inside(*superview).fromQt(canvas.mapToParent(qtPosition))
                  : event.location;
    event.modifiers = modifiers;
    event.clickCount = clickCount;
    event.pressure = pressure;
    return event;
}
