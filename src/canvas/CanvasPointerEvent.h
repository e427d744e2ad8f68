#pragma once
// A pointer event as the canvas's tools read it, whatever it came from (mouse or tablet): where
// it happened, y-up in the canvas and in the canvas's superview (converted once from Qt's y-down
// position), the modifier keys, the click
// count and the pen pressure (1 for a mouse). Tools take this rather than Qt events, so each step
// can be driven alone.
#include "platform/ui/Geometry.h"

#include <QPointF>
#include <Qt>

class QWidget;

struct CanvasPointerEvent {
    geo::Point location;          // in the canvas
    geo::Point superviewLocation; // in the canvas's superview (the canvas itself without one)
    Qt::KeyboardModifiers modifiers;
    int clickCount = 1;
    double pressure = 1.0;

    bool shift() const { return modifiers.testFlag(Qt::ShiftModifier); }
    bool control() const { return modifiers.testFlag(Qt::ControlModifier); }
    // The key that chooses the clone source and makes scrolling zoom (the Alt key).
    bool option() const { return modifiers.testFlag(Qt::AltModifier); }

    // An event at a Qt position of the canvas (y-down, in the canvas's own coordinates).
    static CanvasPointerEvent at(const QWidget& canvas, QPointF qtPosition,
                                 Qt::KeyboardModifiers modifiers, int clickCount = 1,
                                 double pressure = 1.0);
};
