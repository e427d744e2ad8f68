#pragma once
// Zoom and pan of the painting canvas. The canvas view is moved and resized inside its superview:
// its frame is the visible part of the zoomed picture, and the whole zoomed picture is its real
// frame (both y-up in the superview's points). This lays picture, view and scrollers out, fits
// the picture, zooms to actual size and in and out by steps (with the brush kept at least one
// working pixel wide), and pans with the hand tool, scroll gestures and the scrollers. It also maps
// canvas points to working-image pixels for every tool.
//
// Input: the mouse wheel zooms; a precise (touchpad) scroll pans while inside a scroll gesture
// and is otherwise ignored; with Ctrl any scroll zooms (the role of the Option key elsewhere).
// A pinch zooms where the platform delivers native gestures. The rules themselves are in
// ZoomGeometry.
#include "canvas/ZoomGeometry.h"
#include "platform/foundation/DelayedCall.h"

#include <QObject>
#include <QPointF>
#include <QRectF>

class CIZuradEriraView;
class QTimer;
class QWheelEvent;
struct CanvasPointerEvent;

class CanvasZoom : public QObject {
    Q_OBJECT
public:
    explicit CanvasZoom(CIZuradEriraView& canvas);
    ~CanvasZoom() override;

    // The whole zoomed picture; the canvas's own frame before the first validation.
    QRectF realFrame() const;
    // The canvas's frame in its superview (y-up).
    QRectF frame() const;
    // Records the zoomed picture at rect, lays out the scrollers and answers the canvas frame.
    QRectF validateFrame(const QRectF& rect);
    // Fits the picture into rect (empty: the window's picture area), never past one point per
    // pixel.
    void zoomToFitRect(const QRectF& rect = {}, bool animated = false);
    // One full-size photo pixel per view point.
    void zoomToActualSize();
    void zoomInWithScaleModifier(double modifier);
    void zoomOutWithScaleModifier(double modifier);
    // The new frame of one zoom step (0 means 1.15); an empty rectangle when refused.
    QRectF calculateZoomInRectWithScaleModifier(float modifier);
    QRectF calculateZoomOutRectWithScaleModifier(float modifier);
    // Zooms by 1.15 in small steps on a timer.
    void zoomInWithTimer();
    void zoomOutWithTimer();
    bool isZoomTimerRunning() const;

    // View points per working-image pixel; a change is reported by scaleChanged.
    void setScale(double scale);
    // The zoom shown to the user: the whole part of scale / scaleFactorFromOriginal x 100.
    int zoomPercent() const;
    void setFrame(const QRectF& frame, bool animated = false);
    void hideVScroll();
    void hideHScroll();
    void setNeedsDisplayYES();
    void centerInRect(const QRectF& rect);

    // A canvas point (y-up) as a working-image pixel, and a pixel box as canvas points.
    QPointF imagePixelAt(QPointF canvasPoint) const;
    QRectF canvasRectOfPixels(const QRectF& pixels) const;

    // Input.
    void scrollWheel(const QWheelEvent& event);
    void magnifyWithEvent(double magnification);
    void beginGestureWithEvent() { gestureProcessed_ = true; }
    void endGestureWithEvent() { gestureProcessed_ = false; }
    bool isGestureProcessed() const { return gestureProcessed_; }
    // Pans by twice the scroll deltas (points; y up is positive).
    void scrollFromEvent(QPointF delta);
    // The hand tool: the press opens a pan, each drag moves the picture, the release ends it.
    void beginHandPan(const CanvasPointerEvent& event);
    void scrollingFromEvent(const CanvasPointerEvent& event);
    void endHandPan();
    bool isDragged() const { return dragged_; }
    void setDragged(bool dragged) { dragged_ = dragged; }

signals:
    void scaleChanged(double scale);

private:
    ZoomGeometry::Layout layout() const;
    void showScrollers(const ZoomGeometry::Validation& validation);
    void hideFittingScrollers();
    bool enlargeBrushFor(double newScale);
    void applyZoomedFrame(const QRectF& frame);
    void panTo(QPointF origin);
    void startZoomTimer(bool zoomIn);
    void stopZoomTimer();

    CIZuradEriraView& canvas_;
    QPointF startPointForMoving_;
    bool dragged_ = false;
    bool gestureProcessed_ = false;
    // Shown state of a scroller the window did not give (so the clamps still know).
    bool horizontalShown_ = false;
    bool verticalShown_ = false;
    QTimer* zoomTimer_ = nullptr;
    double zoomTarget_ = 0;
    DelayedCall scrollerCleanup_;
    DelayedCall delayedRedraw_;
};
