#pragma once
// The canvas's left button: brush strokes on the mask. One stroke machinery serves three modes:
// marking what to erase (mode 0, or unmarking in the eraser state), marking where the retouch acts
// (mode 2), and painting the clone stamp's mask (mode 1), baked into the photo at the release.
// Presses that belong to the lasso go to LassoSelection, those of the hand tool to CanvasZoom.
//
// A stroke keeps the mask as it was at the press and collects its own dabs in the mask
// accumulator; each event composes the stroke's layer, never stronger than the brush opacity
// allows, with the earlier mask. Dabs are stored with dirty rectangles of one dab, and each event
// redraws only the box its dabs cover. Each stroke is one undo step. Clone points are kept as
// pixel centres (a whole pixel plus one half), so the picture's corner pixel is a source like any
// other and the zero point still means "no source".
//
// It owns the stroke's state: whether a stroke is open, its last point, the radial brush that
// makes its dabs, and whether the next stroke records an undo step.
#include "canvas/DabWalk.h"
#include "platform/ci/Image.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>

class CIDrawingSurface;
class CIZuradEriraView;
class UndoManager;
struct CanvasPointerEvent;
namespace ci {
class Filter;
}

class BrushStroke {
public:
    explicit BrushStroke(CIZuradEriraView& canvas);
    ~BrushStroke();
    BrushStroke(const BrushStroke&) = delete;
    BrushStroke& operator=(const BrushStroke&) = delete;

    void mouseDown(const CanvasPointerEvent& event);
    void mouseDragged(const CanvasPointerEvent& event);
    void mouseUp(const CanvasPointerEvent& event);
    void rightMouseDown(const CanvasPointerEvent& event);

    // A stroke is open (from its press to its release).
    bool isDrawing() const { return drawing_; }
    void setDrawing(bool drawing) { drawing_ = drawing; }
    // The next step starts afresh instead of joining the last point (a new mask, or no Shift).
    void forgetLastPoint() { lastDrawedPoint_ = {}; }
    // Whether the next stroke records the mask as an undo step at its press.
    void setNeedUndo(bool needUndo) { needUndo_ = needUndo; }

    // Turns undo registration back on when something left it off (a release always records).
    static void enableUndoRegistrationIfOff(UndoManager* undoManager);

    // The box of working pixels the last event drew, for tests and benchmarks; empty when it drew
    // nothing.
    geo::Rect lastDrawnPixels() const { return lastDrawnPixels_; }
    // The number of dabs the last event stored (the walk plus the final dab).
    int lastDabCount() const { return lastDabCount_; }

private:
    bool isPaintingMode() const;
    void chooseCloneSource(const CanvasPointerEvent& event);
    void startStroke();
    bool openStrokeIfNeeded();
    bool isPaintingStep(const CanvasPointerEvent& event) const;
    void paintStep(const CanvasPointerEvent& event);
    bool walkFrom(geo::Point previous, geo::Point pixel, const DabWalk::Radii& radii,
                  const std::optional<geo::Rect>& clip);
    void setBrushRadii(const DabWalk::Radii& radii);
    std::optional<geo::Rect> cloneClip(const CanvasPointerEvent& event, geo::Point pixel);
    void storeDab(geo::Point centre, float outerRadius, const std::optional<geo::Rect>& clip);
    void composeStrokeMask();
    void redrawStep(const geo::Rect& pixels, float pressure);
    void updateStrokeCursor(const geo::Rect& pixels, float pressure);
    void finishStroke();
    void releaseCommonEnd(bool panWasOpen);
    CIDrawingSurface* drawingSurface() const;

    CIZuradEriraView& canvas_;
    std::unique_ptr<ci::Filter> brush_; // the radial brush dab
    bool drawing_ = false;
    bool needUndo_ = true;
    geo::Point lastDrawedPoint_;
    bool beginDrawing_ = false;
    // The first step of a stroke paints over black rather than over the accumulator's pixels.
    bool baseIsBlack_ = false;
    geo::Rect lastDrawnPixels_;
    int lastDabCount_ = 0;
};
