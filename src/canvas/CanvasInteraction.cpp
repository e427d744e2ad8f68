// Routing of the canvas's pointer, wheel, gesture, key and drop events (see the header).
#include "canvas/CanvasInteraction.h"

#include "canvas/BrushStroke.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasCursors.h"
#include "canvas/CanvasPointerEvent.h"
#include "canvas/CanvasSurface.h"
#include "canvas/CanvasZoom.h"
#include "canvas/LassoSelection.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTabletEvent>
#include <QWheelEvent>

namespace {

// The modifier a modifier key stands for; none for other keys.
Qt::KeyboardModifier modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

} // namespace

CanvasInteraction::CanvasInteraction(CIZuradEriraView& canvas)
    : canvas_(canvas), cursors_(std::make_unique<CanvasCursors>(canvas)),
      zoom_(std::make_unique<CanvasZoom>(canvas)), lasso_(std::make_unique<LassoSelection>(canvas)),
      strokes_(std::make_unique<BrushStroke>(canvas))
{
    // Pointer events go through the drawing surface to the canvas.
    canvas.surface().widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The canvas's own filter routes its pointer, wheel, gesture and drop events; the
    // application-wide one sees key events sent to any object, so modifier changes are caught
    // whichever widget has focus.
    canvas.installEventFilter(this);
    qApp->installEventFilter(this);
    cursors_->updateTrackingAreas();
}

CanvasInteraction::~CanvasInteraction()
{
    // The lasso may still watch the application; it stops before the others go.
    lasso_.reset();
}

bool CanvasInteraction::eventFilter(QObject* watched, QEvent* event)
{
    // Key events are inspected from every watched object but never consumed here, so they still
    // reach the window's controller.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        modifierKeyEvent(event);
    if (watched != &canvas_)
        return false;
    return canvasEvent(event);
}

void CanvasInteraction::modifierKeyEvent(QEvent* event)
{
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifier changed = modifierOfKey(key->key());
    // Keys that are not modifiers, and any key while the pointer is outside the canvas, leave the
    // cursor alone.
    if (changed == Qt::NoModifier || !cursors_->isMouseEntered())
        return;
    Qt::KeyboardModifiers modifiers = key->modifiers();
    // The event's own modifiers may not yet include a key being pressed, or may still include one
    // being released, so the changed key's flag is set from the event type: pressing Alt with
    // Shift held gives Shift and Alt.
    modifiers.setFlag(changed, event->type() == QEvent::KeyPress);
    // An event seen by both filters, or one that repeats the present state, finds the modifiers
    // unchanged and makes no cursor update.
    if (modifiers != cursors_->modifiers())
        cursors_->flagsChanged(modifiers);
}

bool CanvasInteraction::canvasEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return mouseEvent(static_cast<QMouseEvent*>(event));
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return tabletEvent(static_cast<QTabletEvent*>(event));
    case QEvent::Wheel:
        // Wheel events are always consumed and go only to the zoom.
        zoom_->scrollWheel(*static_cast<QWheelEvent*>(event));
        return true;
    case QEvent::NativeGesture:
        return gestureEvent(event);
    case QEvent::Enter:
        // Entering and leaving are returned unconsumed, so the canvas still receives them after
        // the cursors are told.
        cursors_->mouseEntered();
        return false;
    case QEvent::Leave:
        cursors_->mouseExited();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return dropEvent(event);
    default:
        return false;
    }
}

CanvasPointerEvent CanvasInteraction::pointerEvent(QPointF position,
                                                   Qt::KeyboardModifiers modifiers,
                                                   double pressure) const
{
    return CanvasPointerEvent::at(canvas_, position, modifiers, clickCount_, pressure);
}

bool CanvasInteraction::mouseEvent(QMouseEvent* event)
{
    // Built with the click count as it stands; a left press builds its own event below once the
    // count is updated.
    const CanvasPointerEvent pointer = pointerEvent(event->position(), event->modifiers(), 1.0);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A right press or right double click goes to the strokes on its own and leaves the click
        // count unchanged.
        if (event->button() == Qt::RightButton) {
            strokes_->rightMouseDown(pointer);
            return true;
        }
        // Middle and other buttons are not consumed and pass on to the canvas.
        if (event->button() != Qt::LeftButton)
            return false;
        // The count is set before the press's pointer event is made, so a double click reaches
        // mouseDown with 2.
        clickCount_ = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
        strokes_->mouseDown(pointerEvent(event->position(), event->modifiers(), 1.0));
        return true;
    case QEvent::MouseMove:
        // A move with the left button held continues the stroke; without it, the move only updates
        // the cursor and the lasso.
        if (event->buttons().testFlag(Qt::LeftButton)) {
            strokes_->mouseDragged(pointer);
        } else {
            cursors_->mouseMoved(pointer);
            lasso_->mouseMoved(pointer);
        }
        return true;
    default:
        // Only releases reach here, and only the left one ends a stroke.
        if (event->button() != Qt::LeftButton)
            return false;
        strokes_->mouseUp(pointer);
        return true;
    }
}

bool CanvasInteraction::tabletEvent(QTabletEvent* event)
{
    // Accepting the tablet event keeps Qt from sending a synthesized mouse event for the same pen
    // action, which would reach mouseEvent a second time.
    event->accept();
    switch (event->type()) {
    case QEvent::TabletPress:
        clickCount_ = 1;
        strokes_->mouseDown(pointerEvent(event->position(), event->modifiers(), event->pressure()));
        break;
    case QEvent::TabletMove:
        // Hovering with the pen updates only the cursor, with pressure fixed at 1, and does not
        // tell the lasso.
        if (event->buttons().testFlag(Qt::LeftButton))
            strokes_->mouseDragged(
                pointerEvent(event->position(), event->modifiers(), event->pressure()));
        else
            cursors_->mouseMoved(pointerEvent(event->position(), event->modifiers(), 1.0));
        break;
    default:
        // The remaining tablet event, the release, ends the stroke with the pen's pressure.
        strokes_->mouseUp(pointerEvent(event->position(), event->modifiers(), event->pressure()));
        break;
    }
    return true;
}

bool CanvasInteraction::gestureEvent(QEvent* event)
{
    const auto* gesture = static_cast<QNativeGestureEvent*>(event);
    // Only begin, end and zoom gestures are consumed; rotation, swipes and the rest pass on.
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        zoom_->beginGestureWithEvent();
        return true;
    case Qt::EndNativeGesture:
        zoom_->endGestureWithEvent();
        return true;
    case Qt::ZoomNativeGesture:
        zoom_->magnifyWithEvent(gesture->value());
        return true;
    default:
        return false;
    }
}

bool CanvasInteraction::dropEvent(QEvent* event)
{
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    if (!data)
        return false;
    if (event->type() == QEvent::Drop) {
        // A drop is always consumed, but accepted only when the owner took the data, so the source
        // learns whether the drop happened.
        if (cursors_->performDragOperation(*data))
            drop->acceptProposedAction();
        return true;
    }
    // While dragging over the canvas the drag is accepted only as a copy, and only when the owner
    // can read the data and the source offers copying; otherwise it is refused.
    if (cursors_->draggingEntered(*data) && drop->possibleActions().testFlag(Qt::CopyAction)) {
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
    } else {
        drop->ignore();
    }
    return true;
}
