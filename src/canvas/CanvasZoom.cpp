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
#include "platform/ui/ZoomMetrics.h"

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
namespace Geometry = CanvasZoomGeometry;

// Resolution of the scrollers' value model.
constexpr int kScrollerSteps = 10000;
// Delay of the scroller clean-up after a validation and of the redraw after actual size.
constexpr auto kLayoutDelay = 100ms;
// The stepped zoom: a tick every 20 ms, each zooming by 3 %.
constexpr int kZoomTimerMilliseconds = 20;
// A float, so each timer tick multiplies the scale by 1.03 until the target one full kZoomStep
// away is passed.
constexpr float kZoomTimerStep = 1.03f;
// The smallest pinch that zooms.
constexpr double kMinimumMagnification = 0.01;
// A scale within this of a full-size pixel per point counts as full size.
constexpr double kFullSizeTolerance = 0.0001;

void setKnob(QScrollBar& scroller, double proportion, double value)
{
    const QSignalBlocker blocker(&scroller);
    const int page = std::clamp(int(std::lround(proportion * kScrollerSteps)), 1, kScrollerSteps);
    scroller.setRange(0, kScrollerSteps - page);
    scroller.setPageStep(page);
    scroller.setValue(int(std::lround(std::clamp(value, 0.0, 1.0) * (kScrollerSteps - page))));
}

// The scroller part a slider action stands for (0: none that moves the picture).
int hitPartOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderPageStepSub:
        return Geometry::DecrementPage;
    case QAbstractSlider::SliderMove:
        return Geometry::Knob;
    case QAbstractSlider::SliderPageStepAdd:
        return Geometry::IncrementPage;
    default:
        return 0;
    }
}

// Reads sliderPosition rather than value because during actionTriggered Qt has already moved the
// position but not yet the value; a scroller with no range answers 0.
double knobValueOf(const QScrollBar& scroller)
{
    const int span = scroller.maximum() - scroller.minimum();
    return span > 0 ? double(scroller.sliderPosition() - scroller.minimum()) / span : 0.0;
}

geo::Size sizeOf(const QWidget& widget)
{
    return {double(widget.width()), double(widget.height())};
}

geo::Point offsetBetween(geo::Point from, geo::Point to)
{
    return {to.x - from.x, to.y - from.y};
}

} // namespace

// The timer is parented to this object and keeps one interval; its timeout is connected anew on
// each start.
CanvasZoom::CanvasZoom(CIZuradEriraView& canvas) : canvas_(canvas)
{
    zoomTimer_ = new QTimer(this);
    zoomTimer_->setInterval(kZoomTimerMilliseconds);
}

CanvasZoom::~CanvasZoom() = default;

// ---------------------------------------------------------------------------------------------
// Frames and scrollers

geo::Rect CanvasZoom::frame() const
{
    return geo::frameOf(canvas_);
}

geo::Rect CanvasZoom::realFrame() const
{
    // Only a zero size counts as unvalidated; an origin alone does not.
    return realFrame_.size == geo::Size{} ? frame() : realFrame_;
}

Geometry::Layout CanvasZoom::layout() const
{
    Geometry::Layout l;
    const QWidget* superview = canvas_.parentWidget();
    // Without a parent widget the canvas's own size stands in for the superview.
    l.superview = sizeOf(superview ? *superview : canvas_);
    // A scroller the window did not give counts as a bar of no thickness along the area.
    l.horizontal.size = hScroller_ ? sizeOf(*hScroller_)
                                   : geo::Size{l.superview.width - ZoomMetrics::kPaletteColumnWidth,
                                               ZoomMetrics::kScrollerOverlap};
    // A scroller given by the window answers from its widget; otherwise the flags kept by
    // showScrollers and the hide calls answer.
    l.horizontal.shown = hScroller_ ? !hScroller_->isHidden() : horizontalShown_;
    l.vertical.size = vScroller_ ? sizeOf(*vScroller_)
                                 : geo::Size{ZoomMetrics::kScrollerOverlap, l.superview.height};
    l.vertical.shown = vScroller_ ? !vScroller_->isHidden() : verticalShown_;
    l.margin = widthMargin_;
    return l;
}

geo::Rect CanvasZoom::validateFrame(const geo::Rect& rect)
{
    const Geometry::Validation v = Geometry::validateFrame(layout(), rect);
    // The whole zoomed picture is stored before the scrollers are laid out, and the delayed
    // clean-up later reads it. Showing is immediate but hiding is left to hideFittingScrollers
    // after kLayoutDelay.
    realFrame_ = v.realFrame;
    showScrollers(v);
    scrollerCleanup_.start(kLayoutDelay, [this] { hideFittingScrollers(); });
    return v.frame;
}

void CanvasZoom::revalidateScrollers()
{
    // Only the scroller layout of the stored picture frame matters here; the frame stays.
    if (!(realFrame_.size == geo::Size{}))
        validateFrame(realFrame_);
}

void CanvasZoom::showScrollers(const Geometry::Validation& v)
{
    // Only shows; a scroller that is no longer needed stays until hideFittingScrollers. The flags
    // are set even when the window gave no widget, so layout() still counts the bar.
    if (v.showHorizontal) {
        horizontalShown_ = true;
        if (hScroller_) {
            setKnob(*hScroller_, v.horizontalKnob, v.horizontalValue);
            hScroller_->show();
        }
    }
    if (v.showVertical) {
        verticalShown_ = true;
        if (vScroller_) {
            setKnob(*vScroller_, v.verticalKnob, v.verticalValue);
            vScroller_->show();
        }
    }
    if (scrollerSquare_)
        scrollerSquare_->setVisible(v.showSquare);
}

void CanvasZoom::hideFittingScrollers()
{
    // Runs after the delay, so it judges the layout and the picture frame as they are then, not at
    // the time of validation.
    const Geometry::Layout l = layout();
    if (Geometry::verticalScrollerFits(l, realFrame_))
        hideVScroll();
    if (Geometry::horizontalScrollerFits(l, realFrame_))
        hideHScroll();
    // The hand button is checked after every clean-up, which also covers zoom steps that do not
    // check it themselves.
    validateMoveButton();
}

void CanvasZoom::validateMoveButton() const
{
    if (CanvasOwner* owner = canvas_.owner())
        owner->validateMoveButton();
}

void CanvasZoom::hideVScroll()
{
    verticalShown_ = false;
    if (vScroller_)
        vScroller_->hide();
}

void CanvasZoom::hideHScroll()
{
    horizontalShown_ = false;
    if (hScroller_)
        hScroller_->hide();
}

void CanvasZoom::setFrame(const geo::Rect& frame, bool /*animated*/)
{
    geo::setFrame(canvas_, frame);
}

void CanvasZoom::setNeedsDisplayYES()
{
    canvas_.surface().update();
}

void CanvasZoom::centerInRect(const geo::Rect& rect)
{
    const geo::Rect f = frame();
    // Uses only the rectangle's size, not its origin; a 400 by 300 frame in an 800 by 600
    // rectangle gets the origin (200, 150).
    setFrame({(rect.size.width - f.size.width) * 0.5, (rect.size.height - f.size.height) * 0.5,
              f.size.width, f.size.height});
}

void CanvasZoom::setControlVerticalScroller(TLScroller* vertical, TLScroller* horizontal,
                                            QWidget* square)
{
    // Passing the scroller already held (or null) keeps the old one and adds no second connection,
    // so one action never pans twice.
    if (vertical && vertical != vScroller_) {
        vScroller_ = vertical;
        vertical->hide();
        connect(vertical, &QAbstractSlider::actionTriggered, this,
                [this, vertical](int action) { verticalScroll(vertical, action); });
    }
    if (horizontal && horizontal != hScroller_) {
        hScroller_ = horizontal;
        horizontal->hide();
        connect(horizontal, &QAbstractSlider::actionTriggered, this,
                [this, horizontal](int action) { horizontalScroll(horizontal, action); });
    }
    if (square && square != scrollerSquare_) {
        scrollerSquare_ = square;
        square->hide();
    }
    // The width margin goes back to 0 on every call, even when nothing changed.
    widthMargin_ = 0;
}

void CanvasZoom::panWithScroller(TLScroller* scroller, int action, ScrollerMove move)
{
    // Fast drawing is turned on before the action is filtered, so even a single-step action that
    // pans nothing switches it on.
    canvas_.setNeedFastDraw(true);
    const int part = hitPartOf(action);
    if (!scroller || part == 0)
        return;
    // The new picture position comes from the knob fraction and the part hit, then goes through
    // validateFrame like every other move.
    setFrame(validateFrame(move(layout(), realFrame_, part, knobValueOf(*scroller))));
    setNeedsDisplayYES();
}

void CanvasZoom::horizontalScroll(TLScroller* scroller, int action)
{
    panWithScroller(scroller, action, Geometry::scrolledHorizontally);
}

void CanvasZoom::verticalScroll(TLScroller* scroller, int action)
{
    panWithScroller(scroller, action, Geometry::scrolledVertically);
}

// ---------------------------------------------------------------------------------------------
// Scale

void CanvasZoom::setScale(double scale)
{
    CanvasSurface& surface = canvas_.surface();
    // The old scale is read before it is replaced so the full-size test can compare both sides.
    const double old = surface.scale();
    surface.setScale(scale);
    canvas_.setNeedFastDraw(true);
    const double factor = canvas_.scaleFactorFromOriginal();
    // Full size means at least one full-size photo pixel per point, within kFullSizeTolerance;
    // with a factor of 0.5, going from 0.4 (0.8) to 0.5 (1.0) crosses it, so validateMask runs in
    // place of the plain redraw.
    const bool wasFullSize = old / factor + kFullSizeTolerance >= 1;
    const bool isFullSize = scale / factor + kFullSizeTolerance >= 1;
    if (wasFullSize != isFullSize)
        canvas_.validateMask();
    else
        setNeedsDisplayYES();
    // scaleChanged is emitted on every call, even when the scale is unchanged.
    emit scaleChanged(scale);
}

int CanvasZoom::zoomPercent() const
{
    // Truncates: scale 0.75 with factor 0.5 gives 150, and a ratio of 1.4999 gives 149.
    return int(canvas_.scale() / canvas_.scaleFactorFromOriginal() * 100);
}

geo::Point CanvasZoom::imagePixelAt(geo::Point p) const
{
    // The offset is how far the visible frame sits inside the whole picture; with the real origin
    // at (-100, -50), the frame at (0, 0), point (20, 10) and scale 2 the pixel is (60, 30). A
    // zero, negative or NaN scale answers the origin.
    const geo::Point offset = offsetBetween(realFrame().origin, frame().origin);
    const double scale = canvas_.scale();
    if (!(scale > 0))
        return {};
    return {(p.x + offset.x) / scale, (p.y + offset.y) / scale};
}

geo::Rect CanvasZoom::canvasRectOfPixels(const geo::Rect& pixels) const
{
    const ci::Image& working = canvas_.workingImage();
    const double width = working.isNull() ? 0 : working.extent().width;
    // Points per pixel come from the real frame's width over the working image's width; with no
    // working image or a zero width the stored scale stands in.
    const double k = width > 0 ? realFrame().size.width / width : canvas_.scale();
    const geo::Point offset = offsetBetween(realFrame().origin, frame().origin);
    return {pixels.origin.x * k - offset.x, pixels.origin.y * k - offset.y, pixels.size.width * k,
            pixels.size.height * k};
}

// ---------------------------------------------------------------------------------------------
// Fit and actual size

void CanvasZoom::zoomToFitRect(const geo::Rect& rect, bool /*animated*/)
{
    // Nothing changes when there is no working image or it has no area, not even the scale.
    const geo::Rect area = rect.isEmpty() ? Geometry::imageArea(layout().superview) : rect;
    const ci::Image& working = canvas_.workingImage();
    if (working.isNull())
        return;
    const geo::Size pixels = working.extent().toGeo().size;
    if (!(pixels.width > 0) || !(pixels.height > 0))
        return;
    const Geometry::Fit fit = Geometry::fit(area, pixels);
    setScale(fit.scale);
    // validateFrame may show scrollers for the new frame; they are hidden straight after because a
    // fitted picture is meant to need none.
    const geo::Rect newFrame = validateFrame(fit.rect);
    hideVScroll();
    hideHScroll();
    if (scrollerSquare_)
        scrollerSquare_->hide();
    setFrame(newFrame);
    setNeedsDisplayYES();
}

void CanvasZoom::zoomToActualSize()
{
    const double factor = canvas_.scaleFactorFromOriginal();
    // The picture is re-centred on the current frame's centre, origin rounded; the frame is read
    // after setScale, which does not move it.
    const geo::Size size = Geometry::zoomedSize(canvas_.originalImageSize(), factor);
    setScale(factor);
    const geo::Point centre = frame().center();
    const geo::Rect rect(roundedSingle(centre.x - size.width * 0.5),
                         roundedSingle(centre.y - size.height * 0.5), size.width, size.height);
    setFrame(validateFrame(rect));
    // A second redraw kLayoutDelay later, on top of the one setScale already asked for.
    delayedRedraw_.start(kLayoutDelay, [this] { setNeedsDisplayYES(); });
}

// ---------------------------------------------------------------------------------------------
// Zoom steps and the brush

void CanvasZoom::setPaletteBrushSize(double size) const
{
    CanvasOwner* owner = canvas_.owner();
    if (CanvasPalette* palette = owner ? owner->drawingToolbar() : nullptr)
        palette->setBrushSize(size);
}

void CanvasZoom::brushSizeWasSet(bool accepted)
{
    // A size the user sets replaces the one put aside; a size set by a zoom (flag on) keeps it.
    // The flag is cleared either way so it covers one setting only.
    if (accepted && !brushResizedByZoom_)
        storedBrushSize_ = 0;
    brushResizedByZoom_ = false;
}

bool CanvasZoom::enlargeBrushFor(double newScale)
{
    // Loops while the brush spans less than one working pixel at the new scale, setting it to
    // newScale points (one pixel); brush 3 at scale 4 is 0.75 pixel, so 3 is stored and 4 is set.
    // The first enlargement stores the user's size. If the palette does not take the larger size
    // the ratio does not grow and the zoom is refused.
    while (canvas_.brushSize() / newScale < 1) {
        if (storedBrushSize_ == 0)
            storedBrushSize_ = canvas_.brushSize();
        brushResizedByZoom_ = true;
        const double before = canvas_.brushSize() / newScale;
        setPaletteBrushSize(newScale);
        if (!(canvas_.brushSize() / newScale > before))
            return false;
    }
    return true;
}

void CanvasZoom::restoreBrushAfter(double newScale)
{
    if (storedBrushSize_ == 0)
        return;
    brushResizedByZoom_ = true;
    // The stored size returns, but never below one pixel at the new scale: stored 3 at scale 4
    // gives 4, at scale 2 gives 3. It is cleared, so it returns once.
    setPaletteBrushSize(std::max(newScale, storedBrushSize_));
    storedBrushSize_ = 0;
}

geo::Rect CanvasZoom::calculateZoomInRectWithScaleModifier(float modifier)
{
    if (modifier == 0)
        modifier = float(ZoomMetrics::kZoomStep);
    const double newScale = double(modifier) * canvas_.scale();
    // A refusal also stops the stepped zoom, and the empty rectangle tells callers nothing
    // changed. The brush is enlarged before the scale is set, so a refused brush leaves the scale
    // as it was.
    if (newScale >= Geometry::kMaximumScale || !enlargeBrushFor(newScale)) {
        stopZoomTimer();
        return {};
    }
    setScale(newScale);
    // frame() and realFrame() are still the old ones here; only the scale passed in is new.
    const geo::Rect rect =
        Geometry::zoomedRect(frame(), realFrame(), canvas_.originalImageSize(), newScale);
    return validateFrame(Geometry::clampedToMargins(layout(), rect));
}

geo::Rect CanvasZoom::calculateZoomOutRectWithScaleModifier(float modifier)
{
    // A modifier of 0 would divide by zero; it stands for the usual step as for zooming in.
    if (modifier == 0)
        modifier = float(ZoomMetrics::kZoomStep);
    const double newScale = canvas_.scale() / double(modifier);
    const geo::Size size = Geometry::zoomedSize(canvas_.originalImageSize(), newScale);
    // Refused only when both zoomed sides are at or under the minimum; one long side still allows
    // zooming out.
    if (size.width <= ZoomMetrics::kMinimumZoomedSide &&
        size.height <= ZoomMetrics::kMinimumZoomedSide) {
        stopZoomTimer();
        return {};
    }
    const geo::Rect rect = Geometry::clampedToMargins(
        layout(),
        Geometry::zoomedRect(frame(), realFrame(), canvas_.originalImageSize(), newScale));
    setScale(newScale);
    restoreBrushAfter(newScale);
    return validateFrame(rect);
}

void CanvasZoom::applyZoomedFrame(const geo::Rect& newFrame)
{
    setFrame(newFrame);
    setNeedsDisplayYES();
}

void CanvasZoom::zoomInWithScaleModifier(double modifier)
{
    const geo::Rect rect = calculateZoomInRectWithScaleModifier(float(modifier));
    // An empty size is the refusal of calculateZoomInRectWithScaleModifier; nothing is moved then.
    if (rect.size == geo::Size{})
        return;
    applyZoomedFrame(rect);
    validateMoveButton();
}

void CanvasZoom::zoomOutWithScaleModifier(double modifier)
{
    const geo::Rect rect = calculateZoomOutRectWithScaleModifier(float(modifier));
    if (!(rect.size == geo::Size{}))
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
    // The target is one full kZoomStep from the scale at the start. Disconnecting drops the
    // previous tick handler, so a new direction never runs alongside the old one.
    stopZoomTimer();
    zoomTarget_ = zoomIn ? canvas_.scale() * ZoomMetrics::kZoomStep
                         : canvas_.scale() / ZoomMetrics::kZoomStep;
    zoomTimer_->disconnect();
    connect(zoomTimer_, &QTimer::timeout, this, [this, zoomIn] {
        if (zoomIn)
            zoomInWithScaleModifier(kZoomTimerStep);
        else
            zoomOutWithScaleModifier(kZoomTimerStep);
        // Zooming in stops once the scale passes the target, zooming out once it reaches it; a
        // refused step stops the timer sooner from inside the calculation.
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
    if (!canvas_.isEnabled())
        return;
    // Ctrl is the zoom key; a gesture is either the native-gesture flag or any scroll phase Qt
    // reports.
    const bool zoomKey = event.modifiers().testFlag(Qt::ControlModifier);
    const bool precise = !event.pixelDelta().isNull();
    const bool inGesture = gestureProcessed_ || event.phase() != Qt::NoScrollPhase;
    if (inGesture && !zoomKey) {
        // Wheel deltas are positive upwards already.
        const QPointF delta =
            precise ? QPointF(event.pixelDelta()) : QPointF(event.angleDelta()) / 8.0;
        scrollFromEvent({delta.x(), delta.y()});
        return;
    }
    // A precise scroll outside a gesture and without Ctrl does nothing.
    if (precise && !zoomKey)
        return;
    // Only the sign of the vertical delta matters: each event is one kZoomStep.
    const int deltaY = precise ? event.pixelDelta().y() : event.angleDelta().y();
    if (deltaY > 0)
        zoomInWithScaleModifier(ZoomMetrics::kZoomStep);
    else if (deltaY < 0)
        zoomOutWithScaleModifier(ZoomMetrics::kZoomStep);
}

void CanvasZoom::magnifyWithEvent(double magnification)
{
    // Pinches under 0.01 are ignored; above that only the sign counts, each event zooming one
    // kPinchStep.
    if (std::abs(magnification) < kMinimumMagnification)
        return;
    if (magnification > 0)
        zoomInWithScaleModifier(ZoomMetrics::kPinchStep);
    else
        zoomOutWithScaleModifier(ZoomMetrics::kPinchStep);
}

void CanvasZoom::panTo(geo::Point origin)
{
    // The requested origin is limited by the geometry rules before validation.
    const geo::Rect rect = Geometry::panned(layout(), realFrame(), origin);
    canvas_.setNeedFastDraw(true);
    setFrame(validateFrame(rect));
    setNeedsDisplayYES();
}

void CanvasZoom::scrollFromEvent(geo::Point delta)
{
    const geo::Rect real = realFrame();
    // Twice the delta; x adds and y subtracts, so a delta of (5, 15) from origin (0, 0) asks for
    // (10, -30).
    panTo({real.origin.x + 2 * delta.x, real.origin.y - 2 * delta.y});
}

void CanvasZoom::beginHandPan(const CanvasPointerEvent& event)
{
    dragged_ = true;
    canvas_.setDrawing(false);
    canvas_.setNeedFastDraw(true);
    // The start point is the pointer's distance from the picture origin, so later moves keep the
    // grabbed spot under the pointer: real origin (-100, 0) and a press at (50, 50) give (150,
    // 50), and a drag to (60, 40) gives the origin (-90, -10).
    startPointForMoving_ = offsetBetween(realFrame().origin, event.superviewLocation);
    // Panning at the press itself leaves the origin where it was but still validates the frame.
    scrollingFromEvent(event);
    canvas_.cursors().validateCursor();
}

void CanvasZoom::scrollingFromEvent(const CanvasPointerEvent& event)
{
    // A drag with no press first takes its own position as the start, so the first move does not
    // jump.
    if (!dragged_) {
        dragged_ = true;
        startPointForMoving_ = offsetBetween(realFrame().origin, event.superviewLocation);
    }
    panTo(offsetBetween(startPointForMoving_, event.superviewLocation));
}

void CanvasZoom::endHandPan()
{
    // Resetting dragged_ before validateCursor lets the cursor leave its grabbing state.
    dragged_ = false;
    canvas_.cursors().validateCursor();
}
