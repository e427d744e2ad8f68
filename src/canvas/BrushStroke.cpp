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
#include "canvas/CanvasMask.h"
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
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UndoSteps.h"
#include "platform/ui/YFlip.h"
#include "platform/ui/ZoomMetrics.h"

#include <QWidget>

#include <cmath>

namespace {

// Extra canvas points redrawn round a dab's box (antialiased edges, rounding).
constexpr double kRedrawMargin = 2;

// A clone point: the whole pixel nearest to the point, held as that pixel's centre.
geo::Point pixelCentre(geo::Point pixel)
{
    // Rounding picks the nearest whole pixel and the +0.5 moves to its centre. For example, (10.4,
    // 3.6) becomes (10.5, 4.5).
    return {std::round(pixel.x) + 0.5, std::round(pixel.y) + 0.5};
}

bool isNone(geo::Point point)
{
    // The default point serves as "not set" for the clone source, the start point and the last
    // drawn point.
    return point == geo::Point{};
}

ci::Image opaqueBlack(const ci::Rect& extent)
{
    return CanvasGraph::constantColor({0, 0, 0, 1}).croppedTo(extent);
}

void post(const QString& name)
{
    NotificationCenter::defaultCenter().post(name);
}

std::unique_ptr<ci::Filter> radialBrush()
{
    // Both colours are white with zero alpha. The radius and opacity given here are later replaced
    // by startStroke and setBrushRadii.
    const ci::Color clearWhite{1, 1, 1, 0};
    return ci::Filter::filterWithName("CIFilterRadialBrush", {{"inputColor0", clearWhite},
                                                              {"inputColor1", clearWhite},
                                                              {"inputRadius0", 10.0},
                                                              {"inputRadius1", 100.0},
                                                              {"inputSoftness", 1.0},
                                                              {"inputOpacity", 1.0}});
}

} // namespace

BrushStroke::BrushStroke(CIZuradEriraView& canvas) : canvas_(canvas), brush_(radialBrush())
{
}

BrushStroke::~BrushStroke() = default;

void BrushStroke::enableUndoRegistrationIfOff(UndoManager* undoManager)
{
    // A null manager is skipped, and registration is switched on only when it is off.
    if (undoManager && !undoManager->isUndoRegistrationEnabled())
        undoManager->enableUndoRegistration();
}

bool BrushStroke::isPaintingMode() const
{
    const int mode = canvas_.mode();
    return mode == CIZuradEriraView::MarkForErase || mode == CIZuradEriraView::CloneStamp ||
           mode == CIZuradEriraView::Retouch;
}

CIDrawingSurface* BrushStroke::drawingSurface() const
{
    // This is null when the surface's widget is not a CIDrawingSurface. Every caller checks for
    // that before using it.
    return dynamic_cast<CIDrawingSurface*>(canvas_.surface().widget());
}

// ---------------------------------------------------------------------------------------------
// Press

void BrushStroke::mouseDown(const CanvasPointerEvent& event)
{
    CIZuradEriraView& c = canvas_;
    // A disabled canvas reacts to a press only by posting the close-compare notification.
    if (!c.isEnabled()) {
        post(QKView::kCloseCompareIfNeedNotification);
        return;
    }
    // Without shift the last drawn point is forgotten. With shift it is kept, so the first paint
    // step can walk a line of dabs from the previous stroke's end to this press.
    if (!event.shift())
        forgetLastPoint();
    // A control-click zooms in one step and opens no stroke.
    if (event.control()) {
        c.zoom().zoomInWithScaleModifier(ZoomMetrics::kZoomStep);
        return;
    }
    c.cursors().setMouseEntered(true);
    const bool clone = c.mode() == CIZuradEriraView::CloneStamp;
    // In clone mode, option-click sets the source point instead of painting.
    if (clone && event.option()) {
        chooseCloneSource(event);
        return;
    }
    if (c.lasso().isLassoTool()) {
        c.lasso().mouseDown(event);
        return;
    }
    if (c.isHandTool()) {
        // With the hand tool, a double-click fits the picture and a single press starts a pan.
        if (event.clickCount == 2)
            c.zoom().zoomToFitRect();
        else
            c.zoom().beginHandPan(event);
        return;
    }
    // Cloning with no source point shows an alert and opens no stroke.
    if (clone && isNone(c.cloneCenter())) {
        c.runAlert(tr_key("Source Point Undefined"),
                   tr_key("You must option-click on the image to define a source point"),
                   tr_key("Ok"));
        return;
    }
    if (!isPaintingMode())
        return;
    // startStroke sets drawing_, so openStrokeIfNeeded will not register a second undo step.
    // beginDrawing_ lets the first step choose its base. The press itself is then painted as that
    // first step.
    startStroke();
    beginDrawing_ = true;
    mouseDragged(event);
}

void BrushStroke::chooseCloneSource(const CanvasPointerEvent& event)
{
    CIZuradEriraView& c = canvas_;
    // The source is snapped to a pixel centre.
    const geo::Point source = pixelCentre(c.zoom().imagePixelAt(event.location));
    // Clearing the start point in the same undo step as the new source makes the next clone stroke
    // take its first pixel as the start.
    UndoSteps::asOneStep(c.undoManager(), [&] {
        c.setCloneCenter(source);
        c.setStartPoint({});
    });
    c.zoom().setDragged(false);
    // With drawing_ cleared, the release finishes no stroke.
    drawing_ = false;
}

void BrushStroke::startStroke()
{
    CIZuradEriraView& c = canvas_;
    const bool clone = c.mode() == CIZuradEriraView::CloneStamp;
    // Clone strokes use the brush opacity and other modes use 1. setBrushRadii sets the opacity
    // again at every step.
    brush_->setValue("inputOpacity", clone ? c.brushOpacity() : 1.0);
    c.setBlackMaskImageNumber({});
    c.zoom().setDragged(false);
    drawing_ = true;
    if (!c.eraseImagesDictionary().isEmpty())
        c.resetEraseDictionary();
    if (!c.isEraseMask() && !clone)
        c.maskLayer().beginStroke();
    // While needUndo_ is set, a non-clone stroke registers its mask undo here, once per press.
    // finishStroke clears needUndo_.
    if (needUndo_ && !clone) {
        c.registerMaskUndoWithOwner();
        post(CanvasNotifications::kUndoManagerStackChanged);
    }
}

bool BrushStroke::openStrokeIfNeeded()
{
    // This only acts for drags that arrive without an open stroke. Such a stroke registers its
    // undo step and starts fresh, with no walk from an earlier point.
    if (drawing_)
        return false;
    canvas_.registerMaskUndoWithOwner();
    post(CanvasNotifications::kUndoManagerStackChanged);
    canvas_.zoom().setDragged(false);
    drawing_ = true;
    forgetLastPoint();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drag

void BrushStroke::mouseDragged(const CanvasPointerEvent& event)
{
    CIZuradEriraView& c = canvas_;
    // These per-event records are cleared first, so an event that returns early leaves them empty.
    lastDrawnPixels_ = {};
    lastDabCount_ = 0;
    // A control drag belongs to the zoom click and paints nothing.
    if (!c.isEnabled() || event.control())
        return;
    if (c.isHandTool()) {
        // Panning turns fast drawing on. releaseCommonEnd turns it off again unless the image is
        // being moved with space.
        c.setNeedFastDraw(true);
        c.zoom().scrollingFromEvent(event);
        return;
    }
    if (c.lasso().isLassoTool()) {
        c.lasso().mouseDragged(event);
        return;
    }
    // Nothing is painted until the mask layer has an accumulator.
    if (isPaintingStep(event) && c.maskLayer().accumulator())
        paintStep(event);
}

bool BrushStroke::isPaintingStep(const CanvasPointerEvent& event) const
{
    const int mode = canvas_.mode();
    return mode == CIZuradEriraView::MarkForErase || mode == CIZuradEriraView::Retouch ||
           (mode == CIZuradEriraView::CloneStamp && !event.option());
}

void BrushStroke::paintStep(const CanvasPointerEvent& event)
{
    CIZuradEriraView& c = canvas_;
    if (beginDrawing_) {
        baseIsBlack_ = !c.isEraseMask();
        beginDrawing_ = false;
    }
    openStrokeIfNeeded();
    if (!c.eraseImagesDictionary().isEmpty())
        c.resetEraseDictionary();

    const geo::Point pixel = c.zoom().imagePixelAt(event.location);
    // The previous point is saved before being overwritten, because walkFrom may put it back.
    const geo::Point previous = lastDrawedPoint_;
    lastDrawedPoint_ = pixel;
    const bool clone = c.mode() == CIZuradEriraView::CloneStamp;
    const std::optional<geo::Rect> clip = clone ? cloneClip(event, pixel) : std::nullopt;
    const float pressure = float(event.pressure);
    const DabWalk::Radii radii =
        DabWalk::radii(pressure, c.brushSize(), c.brushSoftness(), c.scale());
    setBrushRadii(radii);
    c.setBlackMaskImageNumber({});
    // A brush smaller than a pixel paints nothing, but lastDrawedPoint_ has already moved to this
    // pixel.
    if (radii.extent() < 1)
        return;

    const bool hasPrevious = !isNone(previous);
    // A walk that stops early, after a move shorter than a step, skips the dab at the pixel as
    // well.
    if (hasPrevious && !walkFrom(previous, pixel, radii, clip))
        return;
    // The box spans the previous and current centres, padded by the outer radius. The first step
    // of a stroke has no previous point, so its box covers only the current dab.
    const geo::Rect box =
        DabWalk::coveredBox(hasPrevious ? &previous : nullptr, pixel, radii.outer);
    if (c.mode() != CIZuradEriraView::MarkForErase)
        c.setHaveChanges(true);
    // The walk stores the centres between the two points; this stores the dab at the pointer
    // itself.
    storeDab(pixel, radii.outer, clip);
    baseIsBlack_ = false;
    c.maskLayer().markForResync();
    composeStrokeMask();
    redrawStep(box, pressure);
}

void BrushStroke::setBrushRadii(const DabWalk::Radii& radii)
{
    const double opacity = canvas_.brushOpacity();
    brush_->setValue("inputRadius0", double(radii.inner));
    brush_->setValue("inputRadius1", double(radii.outer));
    // The erase mask squares the opacity, so 0.5 becomes 0.25. Every other mask paints with full
    // brush opacity, and its strength is applied later in composeStrokeMask.
    brush_->setValue("inputOpacity", canvas_.isEraseMask() ? opacity * opacity : 1.0);
}

bool BrushStroke::walkFrom(geo::Point previous, geo::Point pixel, const DabWalk::Radii& radii,
                           const std::optional<geo::Rect>& clip)
{
    ci::Accumulator& accumulator = *canvas_.maskLayer().accumulator();
    if (baseIsBlack_) {
        // Black is written into the accumulator before the walk, so the dabs in between composite
        // over black rather than over the old mask.
        accumulator.setImage(opaqueBlack(accumulator.extent()));
        baseIsBlack_ = false;
    }
    const int step = DabWalk::step(radii.outer);
    // Outside the erase marks a move shorter than a step paints nothing and keeps its start.
    if (canvas_.mode() != CIZuradEriraView::MarkForErase &&
        DabWalk::shorterThanStep(previous, pixel, step)) {
        // Keeping the old start lets several short moves add up until together they span a full
        // step.
        lastDrawedPoint_ = previous;
        return false;
    }
    for (const geo::Point& centre : DabWalk::centresBetween(previous, pixel, step))
        storeDab(centre, radii.outer, clip);
    return true;
}

std::optional<geo::Rect> BrushStroke::cloneClip(const CanvasPointerEvent& event, geo::Point pixel)
{
    CIZuradEriraView& c = canvas_;
    // The first pixel of a clone stroke becomes its start point.
    if (isNone(c.startPoint()))
        c.setCloneStartPoint(pixelCentre(pixel));
    // The offset is start minus source. A start of (100.5, 50.5) and a source of (40.5, 20.5) give
    // (60, 30). The clone cursor is drawn that many pixels, times the zoom scale, back from the
    // pointer.
    const geo::Point offset{c.startPoint().x - c.cloneCenter().x,
                            c.startPoint().y - c.cloneCenter().y};
    const double scale = c.scale();
    if (CIDrawingSurface* surface = drawingSurface())
        surface->showCloneCursorAtPoint(
            {event.location.x - offset.x * scale, event.location.y - offset.y * scale});
    const geo::Rect real = c.zoom().realFrame();
    // The clip sits at the offset and has the size of the visible frame in image pixels, with each
    // side floored.
    return geo::Rect(offset.x, offset.y, std::floor(float(real.size.width / scale)),
                     std::floor(float(real.size.height / scale)));
}

void BrushStroke::storeDab(geo::Point centre, float outerRadius,
                           const std::optional<geo::Rect>& clip)
{
    CanvasMask& mask = canvas_.maskLayer();
    ci::Accumulator& accumulator = *mask.accumulator();
    ci::Filter& composite = mask.composite(canvas_.isEraseMask());
    brush_->setValue("inputCenter", ci::Vector::point(centre.x, centre.y));
    // The base is either constant black or the accumulated mask so far, and the brush dab is
    // composited over it.
    const ci::Image base = baseIsBlack_ ? opaqueBlack(accumulator.extent()) : accumulator.image();
    composite.setValue("inputImage", brush_->outputImage());
    composite.setValue("inputImageSecond", base);
    ci::Rect dirty = CIFilterRadialBrush::dabRect(float(centre.x), float(centre.y), outerRadius);
    if (clip)
        dirty = dirty.intersected(ci::Rect::fromGeo(*clip));
    // A dab whose rect falls wholly outside the clip changes nothing and is not counted.
    if (dirty.isEmpty())
        return;
    // Only the dirty rect of the accumulator is replaced.
    accumulator.setImage(composite.outputImage(), dirty);
    ++lastDabCount_;
}

void BrushStroke::composeStrokeMask()
{
    CanvasMask& mask = canvas_.maskLayer();
    const bool erase = canvas_.isEraseMask();
    const double opacity = canvas_.brushOpacity();
    // Non-erase strength is 1 − (1 − opacity)², so an opacity of 0.5 gives 0.75. The erase mask
    // uses full strength, because its opacity is already applied in the brush.
    const double strength = erase ? 1.0 : 1 - (1 - opacity) * (1 - opacity);
    const ci::Image layer = CanvasGraph::sourceIn(
        mask.accumulator()->image(), CanvasGraph::constantColor({1, 1, 1, float(strength)}));
    mask.showStrokeLayer(layer, erase);
}

void BrushStroke::redrawStep(const geo::Rect& pixels, float pressure)
{
    CIZuradEriraView& c = canvas_;
    lastDrawnPixels_ = pixels;
    updateStrokeCursor(pixels, pressure);
    c.validateImageInDirtyRect(
        c.zoom().canvasRectOfPixels(pixels).insetBy(-kRedrawMargin, -kRedrawMargin));
    c.updateHistogram();
}

void BrushStroke::updateStrokeCursor(const geo::Rect& pixels, float pressure)
{
    CIZuradEriraView& c = canvas_;
    // The origin is floored and the size ceiled before the box is mapped to canvas points.
    const geo::Rect whole(std::floor(pixels.origin.x), std::floor(pixels.origin.y),
                          std::ceil(pixels.size.width), std::ceil(pixels.size.height));
    const geo::Rect shown = c.zoom().canvasRectOfPixels(whole);
    const geo::Rect bounds = geo::boundsOf(c);
    // The drawing cursor, sized by pressure times brush size, is shown only while the box touches
    // the view. Otherwise the arrow is shown.
    if (shown.intersects(bounds) || bounds.containsOrTouches(shown.origin))
        c.cursors().showDrawingCursor(pressure * c.brushSize());
    else
        c.cursors().showArrowCursor();
}

// ---------------------------------------------------------------------------------------------
// Release

void BrushStroke::mouseUp(const CanvasPointerEvent& event)
{
    CIZuradEriraView& c = canvas_;
    // The pan state is read before any handler can clear it.
    const bool panWasOpen = c.zoom().isDragged();
    // Only one of these runs: the lasso, the end of a hand pan, or the end of an open stroke.
    if (c.lasso().isLassoTool())
        c.lasso().mouseUp(event);
    else if (c.isHandTool() && panWasOpen)
        c.zoom().endHandPan();
    else if (drawing_)
        finishStroke();
    releaseCommonEnd(panWasOpen);
}

void BrushStroke::finishStroke()
{
    CIZuradEriraView& c = canvas_;
    needUndo_ = false;
    const bool hasMask = !c.mask().isNull();
    enableUndoRegistrationIfOff(c.undoManager());
    // A clone stroke with a mask saves the current state. A retouch stroke with a mask posts the
    // start-drawing-retouch notification.
    if (c.mode() == CIZuradEriraView::CloneStamp && hasMask) {
        if (CIDrawingSurface* surface = drawingSurface())
            surface->hideCloneCursor();
        c.fastSaveCurrentStateWithProgress(c.needProgressAfterUndo(), false);
    } else if (c.mode() == CIZuradEriraView::Retouch && hasMask) {
        post(CanvasNotifications::kStartDrawingRetouch);
    }
    // Every mode except clone asks for undo again and ends the mask layer's stroke.
    if (c.mode() != CIZuradEriraView::CloneStamp) {
        c.needUndoAgain();
        c.maskLayer().endStroke();
    }
    const auto shown = c.cursors().shownKind();
    // The cursor is re-validated only while a brush cursor is showing.
    if (shown == CanvasCursors::Kind::Brush || shown == CanvasCursors::Kind::DrawingBrush)
        c.cursors().validateCursor();
}

void BrushStroke::releaseCommonEnd(bool panWasOpen)
{
    CIZuradEriraView& c = canvas_;
    if (!c.isMoveImageUsingSpace())
        c.setNeedFastDraw(false);
    // After a pan, or while the image is being moved with space, the view is only marked for
    // display. Otherwise the whole canvas is redrawn once.
    if (panWasOpen || c.isMoveImageUsingSpace())
        c.zoom().setNeedsDisplayYES();
    else
        c.validateImageInDirtyRect(ci::Rect::infinite().toGeo());
    drawing_ = false;
    c.zoom().setDragged(false);
    c.setNeedProgressAfterUndo(false);
    // This comes last, after drawing_ and the dragged flag are cleared.
    c.settleBakeHeldDuringStroke();
}

void BrushStroke::rightMouseDown(const CanvasPointerEvent& event)
{
    // A control right-click zooms out one step. Any other right-click does nothing here.
    if (event.control())
        canvas_.zoom().zoomOutWithScaleModifier(ZoomMetrics::kZoomStep);
}
