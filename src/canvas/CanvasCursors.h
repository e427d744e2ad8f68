#pragma once
// The canvas's cursors and pointer bookkeeping. The cursor tells what a press will do: a ring of
// the brush's screen size with a plus (adding marks) or a minus (eraser), the lasso cursors, the
// hands of the hand tool, a crosshair while Alt chooses the clone source, the arrow in the adjust
// mode or while the canvas is disabled. It follows the brush, the tool and the modifier keys.
// The same brush drawing gives the palette its preview image.
//
// A brush ring larger than a cursor may be (kMaximumCursorSide) is not made a cursor: the
// pointer is hidden over the canvas and the canvas draws the ring itself (BrushRingOverlay).
// While a polygonal lasso is open its cursor shows over the whole application (an override
// cursor). Keys reaching the canvas are swallowed; drops of pictures go to the owner when it can
// read pasteboards (PasteboardReader).
#include "platform/ui/Geometry.h"

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QSize>

class BrushRingOverlay;
class CIZuradEriraView;
class QMimeData;
struct CanvasPointerEvent;

class CanvasCursors {
public:
    // The largest cursor made (points); larger brush rings are drawn by the canvas.
    static constexpr int kMaximumCursorSide = 128;
    // The smallest ring shown while painting (points).
    static constexpr int kMinimumDrawingCursorSide = 8;

    enum class Kind {
        Arrow,
        OpenHand,
        ClosedHand,
        Crosshair,
        Lasso,
        PolygonalLasso,
        Brush,
        DrawingBrush
    };

    // What the choice of cursor reads, in the order of its rules.
    struct Situation {
        bool disabled = false;
        bool handTool = false;
        bool panOpen = false;
        int mode = 0;
        bool crossForClone = false; // Alt held in the clone mode
        bool lassoTool = false;
        bool polygonal = false;
    };
    static Kind kindFor(const Situation& situation);

    // The brush ring of `diameter` points: translucent for the canvas's cursor, opaque (`drawing`)
    // while painting. A plus above 20 points, a minus in the eraser state, and in the retouch and
    // clone modes a yellow circle round the solid core of a soft brush. Device pixels: x ratio.
    static QImage brushRing(int diameter, double softness, bool eraser, int mode, bool drawing,
                            double devicePixelRatio = 1.0);

    explicit CanvasCursors(CIZuradEriraView& canvas);
    ~CanvasCursors();
    CanvasCursors(const CanvasCursors&) = delete;
    CanvasCursors& operator=(const CanvasCursors&) = delete;

    // Chooses the canvas's cursor for the present situation and keeps it as the current one.
    QCursor currentBrushCursor();
    Kind currentKind() const { return currentKind_; }
    // The cursor shown over the canvas at this moment.
    const QCursor& shownCursor() const { return shownCursor_; }
    Kind shownKind() const { return shownKind_; }
    // The painting ring for a diameter in view points (0: the brush size), at least 8 points.
    QCursor additionalDrawingCursorWithDiametr(double diameter);
    // Shows the painting ring of the diameter, or the arrow.
    void showDrawingCursor(double diameter);
    void showArrowCursor();
    // The palette's brush preview: the dab on black at the middle of an image of `size` points.
    QImage previewImageWithSize(QSize size, double brushSize, double softness,
                                double opacity) const;

    void resetCursorRects();
    void validateCursor();
    void setCurrentCursorForced();
    void unhideCursor();
    void validateShowHandForDragging();
    bool shouldShowPoligonalCursor() const { return shouldShowPoligonalCursor_; }
    void setShouldShowPoligonalCursor(bool show);
    void updateTrackingAreas();
    // The brush ring's look changed (the eraser state): the painting ring is drawn again.
    void brushRingChanged() { ringOutdated_ = true; }

    // Pointer and keys.
    void flagsChanged(Qt::KeyboardModifiers modifiers);
    void flagsChanged();
    Qt::KeyboardModifiers modifiers() const { return modifiers_; }
    void mouseEntered();
    void mouseExited();
    void mouseMoved(const CanvasPointerEvent& event);
    bool isEventInsideImage(const CanvasPointerEvent& event) const;
    bool isMouseEntered() const { return mouseEntered_; }
    void setMouseEntered(bool entered) { mouseEntered_ = entered; }
    bool showHandForDragging() const { return showHandForDragging_; }
    bool showCrossForClone() const { return showCroossForClone_; }
    void hideClonePreviewIfNeaded() {}

    // Drops: answers whether the owner can take the data, and hands it over.
    bool draggingEntered(const QMimeData& data) const;
    bool performDragOperation(const QMimeData& data);

private:
    struct Made {
        QCursor cursor;
        QImage ring; // drawn by the canvas when too large for a cursor
    };
    Made brushCursorMade(int diameter, bool drawing) const;
    void show(const Made& made, Kind kind);
    Situation situation() const;

    CIZuradEriraView& canvas_;
    QPointer<BrushRingOverlay> overlay_;
    Made current_;
    Kind currentKind_ = Kind::Arrow;
    QCursor shownCursor_;
    Kind shownKind_ = Kind::Arrow;
    Made drawing_;
    double lastDiametr_ = -1;
    double insideLastDiametr_ = -1;
    double lastBrushOpacity_ = -1;
    bool ringOutdated_ = false;
    bool showHandForDragging_ = false;
    bool showCroossForClone_ = false;
    bool shouldShowPoligonalCursor_ = false;
    bool overrideCursorPushed_ = false;
    bool mouseEntered_ = false;
    Qt::KeyboardModifiers modifiers_;
    geo::Point lastMoveLocation_;
    bool hasLastMove_ = false;
};
