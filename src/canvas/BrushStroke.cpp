// Brush strokes, retouch and clone stamp on the canvas's mask (see the header).
//
// Choices made here:
// - A press in a mode without painting (adjust, crop) stops before the stroke opens, so it
//   registers no undo step.
// - The first step of a stroke paints over black; black is a constant image, not a new bitmap.
// - Each event redraws the box its dabs cover (in canvas points) rather than the whole view, so a
//   dab stays cheap on a large picture; the release redraws everything once.
#include "canvas/BrushStroke.h"

#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasCursors.h"
#include "canvas/CanvasGraph.h"
#include "canvas/CanvasNotifications.h"
#include "canvas/CanvasPointerEvent.h"
#include "canvas/CanvasSurface.h"
#include "canvas/CanvasZoom.h"
#include "canvas/LassoSelection.h"
#include "canvas/filters/CIFilterRadialBrush.h"
#include "kit/QKView.h"
#include "platform/ci/Accumulator.h"
#include "platform/ci/CIDrawingSurface.h"
#include "platform/ci/Filter.h"
#include "platform/ci/Vector.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UndoManager.h"
#include "platform/ui/YFlip.h"
#include "platform/ui/ZoomMetrics.h"

#include <QWidget>

#include <cmath>

namespace {

using CanvasNotifications::kStartDrawingRetouch;
using CanvasNotifications::kUndoManagerStackChanged;
// Extra canvas points redrawn round a dab's box (antialiased edges, rounding).
constexpr double kRedrawMargin = 2;

// A clone point: the whole pixel nearest to the point, held as that pixel's centre.
geo::Point pixelCentre(geo::Point pixel)
{
    return {std::round(pixel.x) + 0.5, std::round(pixel.y) + 0.5};
}

bool isNone(geo::Point point)
{
    return point == geo::Point{};
}

ci::Image opaqueBlack(const ci::Rect& extent)
{
    return CanvasGraph::constantColor({0, 0, 0, 1}).croppedTo(extent);
}

} // namespace

BrushStroke::BrushStroke(CIZuradEriraView& canvas) : canvas_(canvas)
{
}

void BrushStroke::enableUndoRegistrationIfOff(UndoManager* undoManager)
{
    if (undoManager && !undoManager->isUndoRegistrationEnabled())
        undoManager->enableUndoRegistration();
}

bool BrushStroke::isHandTool() const
{
    return canvas_._moveImage || canvas_._moveImageUsingSpace;
}

CIDrawingSurface* BrushStroke::drawingSurface() const
{
    return dynamic_cast<CIDrawingSurface*>(canvas_._surface->widget());
}

// ---------------------------------------------------------------------------------------------
// Press

void BrushStroke::mouseDown(const CanvasPointerEvent& event)
{
    CIZuradEriraView& c = canvas_;
    if (!c._isEnabled) {
        c.postNotification(QKView::kCloseCompareIfNeedNotification);
        return;
    }
    if (!event.shift())
        c._lastDrawedPoint = {};
    if (event.control()) {
        c.zoom().zoomInWithScaleModifier(ZoomMetrics::kZoomStep);
        return;
    }
    c.cursors().setMouseEntered(true);
    if (c._mode == CIZuradEriraView::CloneStamp && event.option()) {
        chooseCloneSource(event);
        return;
    }
    if (c.lasso().isLassoTool()) {
        c.lasso().mouseDown(event);
        return;
    }
    if (isHandTool()) {
        if (event.clickCount == 2)
            c.zoom().zoomToFitRect();
        else
            c.zoom().beginHandPan(event);
        return;
    }
    if (c._mode == CIZuradEriraView::CloneStamp && isNone(c._cloneCenter)) {
        c.runAlert(tr_key("Source Point Undefined"),
                   tr_key("You must option-click on the image to define a source point"),
                   tr_key("Ok"));
        return;
    }
    if (c._mode != CIZuradEriraView::MarkForErase && c._mode != CIZuradEriraView::CloneStamp &&
        c._mode != CIZuradEriraView::Retouch)
        return;
    startStroke();
    beginDrawing_ = true;
    mouseDragged(event);
}

void BrushStroke::chooseCloneSource(const CanvasPointerEvent& event)
{
    CIZuradEriraView& c = canvas_;
    const geo::Point source = pixelCentre(c.zoom().imagePixelAt(event.location));
    if (c._undoManager)
        c._undoManager->beginUndoGrouping();
    c.setCloneCenter(source);
    c.setStartPoint({});
    if (c._undoManager)
        c._undoManager->endUndoGrouping();
    c.zoom().setDragged(false);
    c._drawing = false;
}

void BrushStroke::startStroke()
{
    CIZuradEriraView& c = canvas_;
    const bool clone = c._mode == CIZuradEriraView::CloneStamp;
    c.brushFilter->setValue("inputOpacity", clone ? c._brushOpacity : 1.0);
    c._blackMaskImageNumber.reset();
    c.zoom().setDragged(false);
    c._drawing = true;
    if (!c._eraseImagesDictionary.isEmpty())
        c.resetEraseDictionary();
    if (!c._eraseMask && !clone) {
        c._previousMask = c._mask;
        if (c._imageAccumulator)
            c._imageAccumulator->clear();
    }
    if (c._needUndo && !clone) {
        c.registerMaskUndoWithOwner();
        c.postNotification(kUndoManagerStackChanged);
    }
}

bool BrushStroke::openStrokeIfNeeded()
{
    CIZuradEriraView& c = canvas_;
    if (c._drawing)
        return false;
    c.registerMaskUndoWithOwner();
    c.postNotification(kUndoManagerStackChanged);
    c.zoom().setDragged(false);
    c._drawing = true;
    c._lastDrawedPoint = {};
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drag

void BrushStroke::mouseDragged(const CanvasPointerEvent& event)
{
    CIZuradEriraView& c = canvas_;
    lastDrawnPixels_ = {};
    lastDabCount_ = 0;
    if (!c._isEnabled || event.control())
        return;
    if (isHandTool()) {
        c.setNeedFastDraw(true);
        c.zoom().scrollingFromEvent(event);
        return;
    }
    if (c.lasso().isLassoTool()) {
        c.lasso().mouseDragged(event);
        return;
    }
    const int mode = c._mode;
    const bool painting = mode == CIZuradEriraView::MarkForErase ||
                          mode == CIZuradEriraView::Retouch ||
                          (mode == CIZuradEriraView::CloneStamp && !event.option());
    ci::Accumulator* accumulator = c._imageAccumulator.get();
    if (!painting || !accumulator)
        return;
    if (beginDrawing_) {
        baseIsBlack_ = !c._eraseMask;
        beginDrawing_ = false;
    }
    openStrokeIfNeeded();
    if (!c._eraseImagesDictionary.isEmpty())
        c.resetEraseDictionary();

    const geo::Point pixel = c.zoom().imagePixelAt(event.location);
    const geo::Point previous = c._lastDrawedPoint;
    c._lastDrawedPoint = pixel;
    const std::optional<geo::Rect> clip =
        mode == CIZuradEriraView::CloneStamp ? cloneClip(event, pixel) : std::nullopt;
    const float pressure = float(event.pressure);
    const DabWalk::Radii radii =
        DabWalk::radii(pressure, c._brushSize, c._brushSoftness, c.scale());
    c.brushFilter->setValue("inputRadius0", double(radii.inner));
    c.brushFilter->setValue("inputRadius1", double(radii.outer));
    c.brushFilter->setValue("inputOpacity", c._eraseMask ? c._brushOpacity * c._brushOpacity : 1.0);
    c._blackMaskImageNumber.reset();
    if (radii.extent() < 1)
        return;

    const bool hasPrevious = !isNone(previous);
    if (hasPrevious) {
        if (baseIsBlack_) {
            accumulator->setImage(opaqueBlack(accumulator->extent()));
            baseIsBlack_ = false;
        }
        const int step = DabWalk::step(radii.outer);
        if (mode != CIZuradEriraView::MarkForErase &&
            DabWalk::shorterThanStep(previous, pixel, step)) {
            c._lastDrawedPoint = previous;
            return;
        }
        for (const geo::Point& centre : DabWalk::centresBetween(previous, pixel, step))
            storeDab(centre, radii.outer, clip);
    }
    const geo::Rect box =
        DabWalk::coveredBox(hasPrevious ? &previous : nullptr, pixel, radii.outer);
    if (mode != CIZuradEriraView::MarkForErase)
        c.setHaveChanges(true);
    storeDab(pixel, radii.outer, clip);
    baseIsBlack_ = false;
    c._neeUpdateAccumulator = true;
    composeStrokeMask();
    lastDrawnPixels_ = box;
    updateStrokeCursor(box, pressure);
    c.validateImageInDirtyRect(
        c.zoom().canvasRectOfPixels(box).insetBy(-kRedrawMargin, -kRedrawMargin));
    c.updateHistogram();
}

std::optional<geo::Rect> BrushStroke::cloneClip(const CanvasPointerEvent& event, geo::Point pixel)
{
    CIZuradEriraView& c = canvas_;
    if (isNone(c._startPoint))
        c._startPoint = pixelCentre(pixel);
    const geo::Point offset{c._startPoint.x - c._cloneCenter.x, c._startPoint.y - c._cloneCenter.y};
    const double scale = c.scale();
    if (CIDrawingSurface* surface = drawingSurface())
        surface->showCloneCursorAtPoint(
            {event.location.x - offset.x * scale, event.location.y - offset.y * scale});
    const geo::Rect real = c.zoom().realFrame();
    return geo::Rect(offset.x, offset.y, std::floor(float(real.size.width / scale)),
                     std::floor(float(real.size.height / scale)));
}

void BrushStroke::storeDab(geo::Point centre, float outerRadius,
                           const std::optional<geo::Rect>& clip)
{
    CIZuradEriraView& c = canvas_;
    ci::Accumulator& accumulator = *c._imageAccumulator;
    ci::Filter& composite = c._eraseMask ? *c.compositeEraseFilter : *c.compositeFilter;
    c.brushFilter->setValue("inputCenter", ci::Vector::point(centre.x, centre.y));
    const ci::Image base = baseIsBlack_ ? opaqueBlack(accumulator.extent()) : accumulator.image();
    composite.setValue("inputImage", c.brushFilter->outputImage());
    composite.setValue("inputImageSecond", base);
    ci::Rect dirty = CIFilterRadialBrush::dabRect(float(centre.x), float(centre.y), outerRadius);
    if (clip)
        dirty = dirty.intersected(ci::Rect::fromGeo(*clip));
    if (dirty.isEmpty())
        return;
    accumulator.setImage(composite.outputImage(), dirty);
    ++lastDabCount_;
}

void BrushStroke::composeStrokeMask()
{
    CIZuradEriraView& c = canvas_;
    const double opacity = c._brushOpacity;
    const double strength = c._eraseMask ? 1.0 : 1 - (1 - opacity) * (1 - opacity);
    const ci::Image layer = CanvasGraph::sourceIn(
        c._imageAccumulator->image(), CanvasGraph::constantColor({1, 1, 1, float(strength)}));
    if (c._previousMask.isNull()) {
        c._mask = layer;
        return;
    }
    ci::Filter& composite = c._eraseMask ? *c.compositeEraseFilter : *c.compositeFilter;
    composite.setValue("inputImage", c._previousMask);
    composite.setValue("inputImageSecond", layer);
    c._mask = composite.outputImage();
}

void BrushStroke::updateStrokeCursor(const geo::Rect& pixels, float pressure)
{
    CIZuradEriraView& c = canvas_;
    const geo::Rect whole(std::floor(pixels.origin.x), std::floor(pixels.origin.y),
                          std::ceil(pixels.size.width), std::ceil(pixels.size.height));
    const geo::Rect shown = c.zoom().canvasRectOfPixels(whole);
    const geo::Rect bounds = geo::boundsOf(c);
    if (shown.intersects(bounds) || bounds.containsOrTouches(shown.origin))
        c.cursors().showDrawingCursor(pressure * c._brushSize);
    else
        c.cursors().showArrowCursor();
}

// ---------------------------------------------------------------------------------------------
// Release

void BrushStroke::mouseUp(const CanvasPointerEvent& event)
{
    CIZuradEriraView& c = canvas_;
    const bool panWasOpen = c.zoom().isDragged();
    if (c.lasso().isLassoTool())
        c.lasso().mouseUp(event);
    else if (isHandTool() && panWasOpen)
        c.zoom().endHandPan();
    else if (c._drawing)
        finishStroke();
    releaseCommonEnd(panWasOpen);
}

void BrushStroke::finishStroke()
{
    CIZuradEriraView& c = canvas_;
    c._needUndo = false;
    const bool hasMask = !c._mask.isNull();
    enableUndoRegistrationIfOff(c._undoManager);
    if (c._mode == CIZuradEriraView::CloneStamp && hasMask) {
        if (CIDrawingSurface* surface = drawingSurface())
            surface->hideCloneCursor();
        c.fastSaveCurrentStateWithProgress(c._needProgressAfterUndo, false);
    } else if (c._mode == CIZuradEriraView::Retouch && hasMask) {
        c.postNotification(kStartDrawingRetouch);
    }
    if (c._mode != CIZuradEriraView::CloneStamp) {
        c.needUndoAgain();
        ci::Accumulator* accumulator = c._imageAccumulator.get();
        if (accumulator && c._mask != accumulator->image()) {
            accumulator->clear();
            accumulator->setImage(c._mask);
            c._mask = accumulator->image();
        }
        c._previousMask = {};
    }
    const auto shown = c.cursors().shownKind();
    if (shown == CanvasCursors::Kind::Brush || shown == CanvasCursors::Kind::DrawingBrush)
        c.cursors().validateCursor();
}

void BrushStroke::releaseCommonEnd(bool panWasOpen)
{
    CIZuradEriraView& c = canvas_;
    if (!c._moveImageUsingSpace)
        c.setNeedFastDraw(false);
    if (panWasOpen || c._moveImageUsingSpace)
        c.zoom().setNeedsDisplayYES();
    else
        c.validateImageInDirtyRect(ci::Rect::infinite().toGeo());
    c._drawing = false;
    c.zoom().setDragged(false);
    c._needProgressAfterUndo = false;
    c.settleBakeHeldDuringStroke();
}

void BrushStroke::rightMouseDown(const CanvasPointerEvent& event)
{
    if (event.control())
        canvas_.zoom().zoomOutWithScaleModifier(ZoomMetrics::kZoomStep);
}
