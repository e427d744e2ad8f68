#pragma once
// What the user does to the canvas with pointer and keys, routed to the part that handles it:
// zoom and pan (CanvasZoom), brush strokes (BrushStroke), the lasso (LassoSelection) and the
// cursors (CanvasCursors), which it creates and holds for the canvas.
//
// It watches the canvas's own events: presses, drags and releases of the left button (from a
// mouse, or from a tablet with the pen's pressure), right presses, moves, the wheel, native pinch
// gestures, entering and leaving, and drops; keys go on to the window, whose controller handles
// them (space for the hand, the palette's keys). The canvas's children (the drawing surface, the
// lasso layer, the ring layer) let every pointer event through to the canvas. Modifier keys are
// followed application-wide, so the cursor changes as Alt or Shift go down while the pointer rests
// over the canvas.
#include <QObject>

#include <memory>

class BrushStroke;
class CIZuradEriraView;
class CanvasCursors;
class CanvasZoom;
class LassoSelection;
class QMouseEvent;
class QTabletEvent;
struct CanvasPointerEvent;

class CanvasInteraction : public QObject {
    Q_OBJECT
public:
    explicit CanvasInteraction(CIZuradEriraView& canvas);
    ~CanvasInteraction() override;

    CanvasZoom& zoom() const { return *zoom_; }
    BrushStroke& strokes() const { return *strokes_; }
    LassoSelection& lasso() const { return *lasso_; }
    CanvasCursors& cursors() const { return *cursors_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool canvasEvent(QEvent* event);
    bool mouseEvent(QMouseEvent* event);
    bool tabletEvent(QTabletEvent* event);
    bool gestureEvent(QEvent* event);
    bool dropEvent(QEvent* event);
    void modifierKeyEvent(QEvent* event);
    CanvasPointerEvent pointerEvent(QPointF position, Qt::KeyboardModifiers modifiers,
                                    double pressure) const;

    CIZuradEriraView& canvas_;
    std::unique_ptr<CanvasCursors> cursors_;
    std::unique_ptr<CanvasZoom> zoom_;
    std::unique_ptr<LassoSelection> lasso_;
    std::unique_ptr<BrushStroke> strokes_;
    // Click count of the last left press (2 for the second press of a double click).
    int clickCount_ = 1;
};
