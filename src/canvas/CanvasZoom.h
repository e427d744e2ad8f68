#pragma once
// Zoom and pan of the painting canvas. The canvas view is moved and resized inside its superview:
// its frame is the visible part of the zoomed picture, and the whole zoomed picture is its real
// frame (both y-up in the superview's points). This lays picture, view and scrollers out, fits
// the picture, zooms to actual size and in and out by steps (with the brush kept at least one
// working pixel wide), and pans with the hand tool, scroll gestures and the scrollers. It also maps
// canvas points to working-image pixels for every tool.
//
// It owns what zooming changes: the real frame, the window's scrollers and the corner square,
// and the brush size a zoom in enlarged (given back on the way out).
//
// Input: the mouse wheel zooms; a precise (touchpad) scroll pans while inside a scroll gesture
// and is otherwise ignored; with Ctrl any scroll zooms (the role of the Option key elsewhere).
// A pinch zooms where the platform delivers native gestures. The rules themselves are in
// CanvasZoomGeometry.
#include "canvas/CanvasZoomGeometry.h"
#include "platform/foundation/DelayedCall.h"
#include "platform/ui/Geometry.h"

#include <QObject>
#include <QPointer>

class CIZuradEriraView;
class QTimer;
class QWheelEvent;
class TLScroller;
class QWidget;
struct CanvasPointerEvent;

class CanvasZoom : public QObject {
    Q_OBJECT
public:
    explicit CanvasZoom(CIZuradEriraView& canvas);
    ~CanvasZoom() override;

    // The whole zoomed picture; the canvas's own frame before the first validation.
    geo::Rect realFrame() const;
    // The whole zoomed picture as last validated; empty before the first validation.
    const geo::Rect& validatedRealFrame() const { return realFrame_; }
    // The canvas's frame in its superview.
    geo::Rect frame() const;
    // Records the zoomed picture at rect, lays out the scrollers and answers the canvas frame.
    geo::Rect validateFrame(const geo::Rect& rect);
    // Lays the scrollers out again for the picture where it is (the canvas was enabled again).
    void revalidateScrollers();
    // Fits the picture into rect (empty: the window's picture area), never past one point per
    // pixel.
    void zoomToFitRect(const geo::Rect& rect = {}, bool animated = false);
    // One full-size photo pixel per view point.
    void zoomToActualSize();
    void zoomInWithScaleModifier(double modifier);
    void zoomOutWithScaleModifier(double modifier);
    // The new frame of one zoom step (0 means the usual step); an empty rectangle when refused.
    geo::Rect calculateZoomInRectWithScaleModifier(float modifier);
    geo::Rect calculateZoomOutRectWithScaleModifier(float modifier);
    // Zooms by the usual step in small steps on a timer.
    void zoomInWithTimer();
    void zoomOutWithTimer();
    bool isZoomTimerRunning() const;

    // View points per working-image pixel; a change is reported by scaleChanged.
    void setScale(double scale);
    // The zoom shown to the user: the whole part of scale / scaleFactorFromOriginal x 100.
    int zoomPercent() const;
    void setFrame(const geo::Rect& frame, bool animated = false);
    void hideVScroll();
    void hideHScroll();
    void setNeedsDisplayYES();
    void centerInRect(const geo::Rect& rect);

    // A canvas point as a working-image pixel, and a pixel box as canvas points.
    geo::Point imagePixelAt(geo::Point canvasPoint) const;
    geo::Rect canvasRectOfPixels(const geo::Rect& pixels) const;

    // The brush size was set (accepted: it is at least a pixel at this scale): a size the user
    // chose replaces the one a zoom in put aside.
    void brushSizeWasSet(bool accepted);

    // The window's scrollers and the square in their corner (hidden until a zoom needs them).
    void setControlVerticalScroller(TLScroller* vertical, TLScroller* horizontal, QWidget* square);
    // Scroller actions (QAbstractSlider actions): page or knob moves pan the picture.
    void horizontalScroll(TLScroller* scroller, int action);
    void verticalScroll(TLScroller* scroller, int action);

    // Input.
    void scrollWheel(const QWheelEvent& event);
    void magnifyWithEvent(double magnification);
    void beginGestureWithEvent() { gestureProcessed_ = true; }
    void endGestureWithEvent() { gestureProcessed_ = false; }
    bool isGestureProcessed() const { return gestureProcessed_; }
    // Pans by twice the scroll deltas (points; y up is positive).
    void scrollFromEvent(geo::Point delta);
    // The hand tool: the press opens a pan, each drag moves the picture, the release ends it.
    void beginHandPan(const CanvasPointerEvent& event);
    void scrollingFromEvent(const CanvasPointerEvent& event);
    void endHandPan();
    bool isDragged() const { return dragged_; }
    void setDragged(bool dragged) { dragged_ = dragged; }

signals:
    void scaleChanged(double scale);

private:
    CanvasZoomGeometry::Layout layout() const;
    void showScrollers(const CanvasZoomGeometry::Validation& validation);
    void hideFittingScrollers();
    void validateMoveButton() const;
    bool enlargeBrushFor(double newScale);
    void restoreBrushAfter(double newScale);
    void setPaletteBrushSize(double size) const;
    void applyZoomedFrame(const geo::Rect& frame);
    void panTo(geo::Point origin);
    using ScrollerMove = geo::Rect (*)(const CanvasZoomGeometry::Layout&, const geo::Rect&, int,
                                       double);
    void panWithScroller(TLScroller* scroller, int action, ScrollerMove move);
    void startZoomTimer(bool zoomIn);
    void stopZoomTimer();

    CIZuradEriraView& canvas_;
    geo::Rect realFrame_;
    QPointer<TLScroller> vScroller_;
    QPointer<TLScroller> hScroller_;
    QPointer<QWidget> scrollerSquare_;
    double widthMargin_ = 0;
    // Shown state of a scroller the window did not give (so the clamps still know).
    bool horizontalShown_ = false;
    bool verticalShown_ = false;
    // The brush size a zoom in enlarged, given back on the way out (0: none), and whether the
    // brush size being set comes from such a zoom.
    double storedBrushSize_ = 0;
    bool brushResizedByZoom_ = false;
    geo::Point startPointForMoving_;
    bool dragged_ = false;
    bool gestureProcessed_ = false;
    QTimer* zoomTimer_ = nullptr;
    double zoomTarget_ = 0;
    DelayedCall scrollerCleanup_;
    DelayedCall delayedRedraw_;
};
