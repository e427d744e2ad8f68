// Zoom and pan of the canvas (see the header). Scrollers are the window's QScrollBars; their
// value model carries the knob proportion and position: a range of kScrollerSteps with a page
// step of the knob's share.
#include "canvas/CanvasZoom.h"

#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasCursors.h"
#include "canvas/CanvasOwner.h"
#include "canvas/CanvasPalette.h"
#include "canvas/CanvasPointerEvent.h"
#include "canvas/CanvasSurface.h"
#include "kit/TLScroller.h"
#include "platform/ci/Image.h"
#include "platform/ui/YFlip.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using namespace std::chrono_literals;
using geo::roundedSingle;

// Resolution of the scrollers' value model.
constexpr int kScrollerSteps = 10000;
// Delay of the scroller clean-up after a validation and of the redraw after actual size.
constexpr auto kLayoutDelay = 100ms;
// The stepped zoom: a tick every 20 ms, each zooming by 3 %.
constexpr int kZoomTimerMilliseconds = 20;
constexpr float kZoomTimerStep = 1.03f;
// The smallest pinch that zooms.
constexpr double kMinimumMagnification = 0.01;

void setKnob(QScrollBar& scroller, double proportion, double value)
{
    const QSignalBlocker blocker(&scroller);
    const int page = std::clamp(int(std::lround(proportion * kScrollerSteps)), 1, kScrollerSteps);
    scroller.setRange(0, kScrollerSteps - page);
    scroller.setPageStep(page);
    scroller.setValue(int(std::lround(std::clamp(value, 0.0, 1.0) * (kScrollerSteps - page))));
}

} // namespace

CanvasZoom::CanvasZoom(CIZuradEriraView& canvas) : canvas_(canvas)
{
    zoomTimer_ = new QTimer(this);
    zoomTimer_->setInterval(kZoomTimerMilliseconds);
}

CanvasZoom::~CanvasZoom() = default;

// ---------------------------------------------------------------------------------------------
// Frames and scrollers

QRectF CanvasZoom::frame() const
{
    const geo::Rect f = geo::frameOf(canvas_);
    return {f.origin.x, f.origin.y, f.size.width, f.size.height};
}

QRectF CanvasZoom::realFrame() const
{
    return canvas_._realFrame.isNull() ? frame() : canvas_._realFrame;
}

ZoomGeometry::Layout CanvasZoom::layout() const
{
    ZoomGeometry::Layout l;
    const QWidget* superview = canvas_.parentWidget();
    l.superview = superview ? QSizeF(superview->size()) : QSizeF(canvas_.size());
    // A scroller the window did not give counts as a bar of no thickness along the area.
    l.horizontal.size = canvas_._hScroller
                            ? QSizeF(canvas_._hScroller->size())
                            : QSizeF(l.superview.width() - ScrollerPanning::kPaletteWidth,
                                     ScrollerPanning::kScrollerOverlap);
    l.horizontal.shown = canvas_._hScroller ? !canvas_._hScroller->isHidden() : horizontalShown_;
    l.vertical.size = canvas_._vScroller
                          ? QSizeF(canvas_._vScroller->size())
                          : QSizeF(ScrollerPanning::kScrollerOverlap, l.superview.height());
    l.vertical.shown = canvas_._vScroller ? !canvas_._vScroller->isHidden() : verticalShown_;
    l.margin = canvas_._widthMargin;
    return l;
}

QRectF CanvasZoom::validateFrame(const QRectF& rect)
{
    const ZoomGeometry::Validation v = ZoomGeometry::validateFrame(layout(), rect);
    canvas_._realFrame = v.realFrame;
    showScrollers(v);
    scrollerCleanup_.start(kLayoutDelay, [this] { hideFittingScrollers(); });
    return v.frame;
}

void CanvasZoom::showScrollers(const ZoomGeometry::Validation& v)
{
    if (v.showHorizontal) {
        horizontalShown_ = true;
        if (canvas_._hScroller) {
            setKnob(*canvas_._hScroller, v.horizontalKnob, v.horizontalValue);
            canvas_._hScroller->show();
        }
    }
    if (v.showVertical) {
        verticalShown_ = true;
        if (canvas_._vScroller) {
            setKnob(*canvas_._vScroller, v.verticalKnob, v.verticalValue);
            canvas_._vScroller->show();
        }
    }
    if (canvas_._scrollerSqare)
        canvas_._scrollerSqare->setVisible(v.showSquare);
}

void CanvasZoom::hideFittingScrollers()
{
    const ZoomGeometry::Layout l = layout();
    if (ZoomGeometry::verticalScrollerFits(l, canvas_._realFrame))
        hideVScroll();
    if (ZoomGeometry::horizontalScrollerFits(l, canvas_._realFrame))
        hideHScroll();
    if (canvas_._owner)
        canvas_._owner->validateMoveButton();
}

void CanvasZoom::hideVScroll()
{
    verticalShown_ = false;
    if (canvas_._vScroller)
        canvas_._vScroller->hide();
}

void CanvasZoom::hideHScroll()
{
    horizontalShown_ = false;
    if (canvas_._hScroller)
        canvas_._hScroller->hide();
}

void CanvasZoom::setFrame(const QRectF& frame, bool /*animated*/)
{
    geo::setFrame(canvas_, {frame.x(), frame.y(), frame.width(), frame.height()});
}

void CanvasZoom::setNeedsDisplayYES()
{
    canvas_._surface->update();
}

void CanvasZoom::centerInRect(const QRectF& rect)
{
    const QRectF f = frame();
    setFrame({(rect.width() - f.width()) * 0.5, (rect.height() - f.height()) * 0.5, f.width(),
              f.height()});
}

// ---------------------------------------------------------------------------------------------
// Scale

void CanvasZoom::setScale(double scale)
{
    const double old = canvas_._surface->scale();
    canvas_._surface->setScale(scale);
    canvas_.setNeedFastDraw(true);
    const double factor = canvas_._scaleFactorFromOriginal;
    const bool wasFullSize = old / factor + 0.0001 >= 1;
    const bool isFullSize = scale / factor + 0.0001 >= 1;
    if (wasFullSize != isFullSize)
        canvas_.validateMask();
    else
        setNeedsDisplayYES();
    emit scaleChanged(scale);
}

int CanvasZoom::zoomPercent() const
{
    return int(canvas_.scale() / canvas_._scaleFactorFromOriginal * 100);
}

QPointF CanvasZoom::imagePixelAt(QPointF p) const
{
    const QPointF offset = frame().topLeft() - realFrame().topLeft();
    const double scale = canvas_.scale();
    return scale > 0 ? (p + offset) / scale : QPointF();
}

QRectF CanvasZoom::canvasRectOfPixels(const QRectF& pixels) const
{
    const double width = canvas_.imageA.isNull() ? 0 : canvas_.imageA.extent().width;
    const double k = width > 0 ? realFrame().width() / width : canvas_.scale();
    const QPointF offset = frame().topLeft() - realFrame().topLeft();
    return {pixels.x() * k - offset.x(), pixels.y() * k - offset.y(), pixels.width() * k,
            pixels.height() * k};
}

// ---------------------------------------------------------------------------------------------
// Fit and actual size

void CanvasZoom::zoomToFitRect(const QRectF& rect, bool /*animated*/)
{
    const QRectF area = rect.isEmpty() ? ZoomGeometry::imageArea(layout().superview) : rect;
    if (canvas_.imageA.isNull())
        return;
    canvas_._originalImageSize = canvas_.imageA.extent().toQRectF().size();
    if (canvas_._originalImageSize.isEmpty())
        return;
    const ZoomGeometry::Fit fit = ZoomGeometry::fit(area, canvas_._originalImageSize);
    setScale(fit.scale);
    const QRectF newFrame = validateFrame(fit.rect);
    hideVScroll();
    hideHScroll();
    if (canvas_._scrollerSqare)
        canvas_._scrollerSqare->hide();
    setFrame(newFrame);
    setNeedsDisplayYES();
}

void CanvasZoom::zoomToActualSize()
{
    const double factor = canvas_._scaleFactorFromOriginal;
    const QSizeF size = ZoomGeometry::zoomedSize(canvas_._originalImageSize, factor);
    setScale(factor);
    const QPointF centre = frame().center();
    const QRectF rect(roundedSingle(centre.x() - size.width() * 0.5),
                      roundedSingle(centre.y() - size.height() * 0.5), size.width(), size.height());
    setFrame(validateFrame(rect));
    delayedRedraw_.start(kLayoutDelay, [this] { setNeedsDisplayYES(); });
}

// ---------------------------------------------------------------------------------------------
// Zoom steps

bool CanvasZoom::enlargeBrushFor(double newScale)
{
    while (canvas_._brushSize / newScale < 1) {
        if (canvas_.storedBrushSize == 0)
            canvas_.storedBrushSize = canvas_._brushSize;
        canvas_._isZoom = true;
        const double before = canvas_._brushSize / newScale;
        CanvasPalette* palette = canvas_._owner ? canvas_._owner->drawingToolbar() : nullptr;
        if (palette)
            palette->setBrushSize(newScale);
        if (!(canvas_._brushSize / newScale > before))
            return false;
    }
    return true;
}

QRectF CanvasZoom::calculateZoomInRectWithScaleModifier(float modifier)
{
    if (modifier == 0)
        modifier = ZoomGeometry::kZoomStep;
    const double newScale = double(modifier) * canvas_.scale();
    if (newScale >= ZoomGeometry::kMaximumScale || !enlargeBrushFor(newScale)) {
        stopZoomTimer();
        return {};
    }
    setScale(newScale);
    const QRectF rect =
        ZoomGeometry::zoomedRect(frame(), realFrame(), canvas_._originalImageSize, newScale);
    return validateFrame(ZoomGeometry::clampedToMargins(layout(), rect));
}

QRectF CanvasZoom::calculateZoomOutRectWithScaleModifier(float modifier)
{
    // A modifier of 0 would divide by zero; it stands for the usual step as for zooming in.
    if (modifier == 0)
        modifier = ZoomGeometry::kZoomStep;
    const double newScale = canvas_.scale() / double(modifier);
    const QSizeF size = ZoomGeometry::zoomedSize(canvas_._originalImageSize, newScale);
    if (size.width() <= ZoomGeometry::kMinimumZoomedSide &&
        size.height() <= ZoomGeometry::kMinimumZoomedSide) {
        stopZoomTimer();
        return {};
    }
    const QRectF rect = ZoomGeometry::clampedToMargins(
        layout(),
        ZoomGeometry::zoomedRect(frame(), realFrame(), canvas_._originalImageSize, newScale));
    setScale(newScale);
    if (canvas_.storedBrushSize != 0) {
        canvas_._isZoom = true;
        CanvasPalette* palette = canvas_._owner ? canvas_._owner->drawingToolbar() : nullptr;
        if (palette)
            palette->setBrushSize(std::max(newScale, canvas_.storedBrushSize));
        canvas_.storedBrushSize = 0;
    }
    return validateFrame(rect);
}

void CanvasZoom::applyZoomedFrame(const QRectF& newFrame)
{
    setFrame(newFrame);
    setNeedsDisplayYES();
}

void CanvasZoom::zoomInWithScaleModifier(double modifier)
{
    const QRectF rect = calculateZoomInRectWithScaleModifier(float(modifier));
    if (rect.isNull())
        return;
    applyZoomedFrame(rect);
    if (canvas_._owner)
        canvas_._owner->validateMoveButton();
}

void CanvasZoom::zoomOutWithScaleModifier(double modifier)
{
    const QRectF rect = calculateZoomOutRectWithScaleModifier(float(modifier));
    if (!rect.isNull())
        applyZoomedFrame(rect);
}

void CanvasZoom::zoomInWithTimer()
{
    startZoomTimer(true);
}

void CanvasZoom::zoomOutWithTimer()
{
    startZoomTimer(false);
}

bool CanvasZoom::isZoomTimerRunning() const
{
    return zoomTimer_->isActive();
}

void CanvasZoom::startZoomTimer(bool zoomIn)
{
    stopZoomTimer();
    zoomTarget_ = zoomIn ? canvas_.scale() * ZoomGeometry::kZoomStep
                         : canvas_.scale() / ZoomGeometry::kZoomStep;
    zoomTimer_->disconnect();
    connect(zoomTimer_, &QTimer::timeout, this, [this, zoomIn] {
        if (zoomIn)
            zoomInWithScaleModifier(kZoomTimerStep);
        else
            zoomOutWithScaleModifier(kZoomTimerStep);
        const bool reached =
            zoomIn ? canvas_.scale() > zoomTarget_ : canvas_.scale() <= zoomTarget_;
        if (reached)
            stopZoomTimer();
    });
    zoomTimer_->start();
}

void CanvasZoom::stopZoomTimer()
{
    zoomTimer_->stop();
}

// ---------------------------------------------------------------------------------------------
// Wheel, pinch and pans

void CanvasZoom::scrollWheel(const QWheelEvent& event)
{
    if (!canvas_._isEnabled)
        return;
    const bool zoomKey = event.modifiers().testFlag(Qt::ControlModifier);
    const bool precise = !event.pixelDelta().isNull();
    const bool inGesture = gestureProcessed_ || event.phase() != Qt::NoScrollPhase;
    if (inGesture && !zoomKey) {
        scrollFromEvent(precise ? QPointF(event.pixelDelta()) : QPointF(event.angleDelta()) / 8.0);
        return;
    }
    if (precise && !zoomKey)
        return;
    const int deltaY = precise ? event.pixelDelta().y() : event.angleDelta().y();
    if (deltaY > 0)
        zoomInWithScaleModifier(ZoomGeometry::kZoomStep);
    else if (deltaY < 0)
        zoomOutWithScaleModifier(ZoomGeometry::kZoomStep);
}

void CanvasZoom::magnifyWithEvent(double magnification)
{
    if (std::abs(magnification) < kMinimumMagnification)
        return;
    if (magnification > 0)
        zoomInWithScaleModifier(ZoomGeometry::kPinchStep);
    else
        zoomOutWithScaleModifier(ZoomGeometry::kPinchStep);
}

void CanvasZoom::panTo(QPointF origin)
{
    const QRectF rect = ZoomGeometry::panned(layout(), realFrame(), origin);
    canvas_.setNeedFastDraw(true);
    setFrame(validateFrame(rect));
    setNeedsDisplayYES();
}

void CanvasZoom::scrollFromEvent(QPointF delta)
{
    const QRectF real = realFrame();
    panTo({real.x() + 2 * delta.x(), real.y() - 2 * delta.y()});
}

void CanvasZoom::beginHandPan(const CanvasPointerEvent& event)
{
    dragged_ = true;
    canvas_._drawing = false;
    canvas_.setNeedFastDraw(true);
    startPointForMoving_ = event.superviewLocation - realFrame().topLeft();
    scrollingFromEvent(event);
    canvas_.cursors().validateCursor();
}

void CanvasZoom::scrollingFromEvent(const CanvasPointerEvent& event)
{
    if (!dragged_) {
        dragged_ = true;
        startPointForMoving_ = event.superviewLocation - realFrame().topLeft();
    }
    panTo(event.superviewLocation - startPointForMoving_);
}

void CanvasZoom::endHandPan()
{
    dragged_ = false;
    canvas_.cursors().validateCursor();
}
