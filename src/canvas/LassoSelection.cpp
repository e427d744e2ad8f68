// The canvas's lasso (see the header). Outline points are canvas points rounded to whole points;
// the finished outline is filled at the mask's own pixel size, so it covers the mask's full pixel
// extent whatever the screen's backing scale.
#include "canvas/LassoSelection.h"

#include "canvas/BrushStroke.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasCursors.h"
#include "canvas/CanvasMask.h"
#include "canvas/CanvasNotifications.h"
#include "canvas/CanvasOwner.h"
#include "canvas/CanvasPointerEvent.h"
#include "canvas/CanvasZoom.h"
#include "canvas/TLLassoView.h"
#include "platform/ci/Accumulator.h"
#include "platform/ci/Filter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/image/Picture.h"
#include "platform/ui/YFlip.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

using CanvasNotifications::kChangePoligonalLassoState;
using CanvasNotifications::kValidationMenuItem;

geo::Point rounded(geo::Point p)
{
    // Each axis goes to the nearest whole point, with halves away from zero, so (2.5, -1.5)
    // becomes (3, -2).
    return {std::round(p.x), std::round(p.y)};
}

void postLassoState(bool open)
{
    // The flag travels under "object". It is true when a polygon opens and false at each finish.
    NotificationCenter::defaultCenter().post(kChangePoligonalLassoState, nullptr,
                                             {{"object", open}});
}

} // namespace

LassoSelection::LassoSelection(CIZuradEriraView& canvas) : canvas_(canvas)
{
}

LassoSelection::~LassoSelection()
{
    // Removes the application event filter, the state connection and the menu observer, so none of
    // them calls this object after it is gone.
    clearMonitors();
}

TLLassoView* LassoSelection::lassoView() const
{
    return lassoView_;
}

// ---------------------------------------------------------------------------------------------
// Press, drag, release, move

void LassoSelection::mouseDown(const CanvasPointerEvent& event)
{
    // Each press that gets here clears the canvas's erase images (only when there are any) and its
    // black mask image number before the lasso is started or extended.
    if (!canvas_.eraseImagesDictionary().isEmpty())
        canvas_.resetEraseDictionary();
    canvas_.setBlackMaskImageNumber({});
    // For free-hand, any earlier view is dropped and a new outline starts at the press. Drags then
    // add corners, and the release closes it.
    if (!poligonalLasso_) {
        removeLassoView();
        openLassoView(event.location);
        return;
    }
    // A polygon opens at the release; while one is open, presses rarely get here (the monitor
    // withholds them).
    if (!isOpen())
        return;
    // A press inside or on the edge of the start point's square closes the polygon; anywhere else
    // it adds a corner.
    if (lassoView_->startPointLassoRect().containsOrTouches(event.location))
        finishLassoWithEvent(event);
    else
        addCorner(event.location);
}

void LassoSelection::mouseDragged(const CanvasPointerEvent& event)
{
    // Only an open free-hand lasso takes corners from drags, because a polygon takes its corners
    // from clicks.
    if (poligonalLasso_ || !isOpen())
        return;
    addCorner(event.location);
}

void LassoSelection::mouseUp(const CanvasPointerEvent& event)
{
    // Stored before anything else so that losing the active application can finish an open polygon
    // where the pointer was last seen.
    lastPointer_ = event.location;
    if (!poligonalLasso_) {
        enableUndoRegistration();
        finishLassoWithEvent(event);
        return;
    }
    // The first release of a polygon only opens it, so the first click places the start point and
    // closes nothing.
    if (!isOpen()) {
        openPolygon(event);
        return;
    }
    enableUndoRegistration();
    // On the release of a double click, removeLastPoint moves the last element onto the point
    // before it, and then the outline is closed at the release point.
    if (event.clickCount == 2) {
        lassoView_->lassoBezierPath().removeLastPoint();
        finishLassoWithEvent(event);
    } else if (lassoView_->startPointLassoRect().containsOrTouches(event.location)) {
        finishLassoWithEvent(event);
    } else {
        addCorner(event.location);
    }
}

void LassoSelection::mouseMoved(const CanvasPointerEvent& event)
{
    if (!poligonalLasso_ || !isOpen())
        return;
    lastPointer_ = event.location;
    geo::Point point = event.location;
    // Inside the start point's square the rubber band snaps to the exact start point, and the view
    // is told to show the start marker.
    const bool atStart = lassoView_->startPointLassoRect().containsOrTouches(point);
    if (atStart)
        point = lassoView_->startPoint();
    lassoView_->setShowStartPoint(atStart);
    LassoOutline& path = lassoView_->lassoBezierPath();
    // With two or more elements, the last one is first moved back onto the point before it; the
    // count stays the same, and then the pointer's point is appended as a line.
    if (path.elementCount() >= 2)
        path.removeLastPoint();
    path.lineTo(rounded(point));
    lassoView_->redraw();
}

void LassoSelection::openLassoView(geo::Point location)
{
    // The view is a child of the canvas and covers the canvas's whole rect. removeLassoView hides
    // it and deletes it later.
    auto* view = new TLLassoView(&canvas_); // owned by the canvas until removed
    view->setGeometry(canvas_.rect());
    view->setLassoBezierPath(LassoOutline());
    view->lassoBezierPath().moveTo(rounded(location));
    view->show();
    view->raise();
    view->redraw();
    lassoView_ = view;
}

void LassoSelection::openPolygon(const CanvasPointerEvent& event)
{
    // The menu observer is added only when the canvas has an owner object. Any menu validation
    // from that owner then cancels the polygon.
    QObject* owner = canvas_.owner() ? canvas_.owner()->ownerObject() : nullptr;
    if (owner) {
        NotificationCenter::defaultCenter().addObserver(
            this, kValidationMenuItem, owner, [this](const Notification&) { cancelLasso(); });
        observingMenus_ = true;
    }
    postLassoState(true);
    canvas_.cursors().setShouldShowPoligonalCursor(true);
    openLassoView(event.location);
    // The start point keeps the press's exact location, while the outline's first move is rounded
    // to whole points.
    lassoView_->setStartPoint(event.location);
    lassoView_->setAnimatedMovable(false);
    lassoView_->redraw();
    // Monitors go on last, once the view exists, because the filter's handlers act on an open
    // lasso.
    addMonitors();
}

void LassoSelection::addCorner(geo::Point location)
{
    lassoView_->lassoBezierPath().lineTo(rounded(location));
    lassoView_->redraw();
}

void LassoSelection::removeLassoView()
{
    if (!lassoView_)
        return;
    // The member is cleared before the view goes, so isOpen is already false. deleteLater leaves
    // the actual deletion to the event loop.
    TLLassoView* view = lassoView_;
    lassoView_ = nullptr;
    view->hide();
    view->deleteLater();
}

void LassoSelection::enableUndoRegistration()
{
    BrushStroke::enableUndoRegistrationIfOff(canvas_.undoManager());
}

// ---------------------------------------------------------------------------------------------
// Finishing and cancelling

void LassoSelection::finishLassoWithEvent(const CanvasPointerEvent& event)
{
    finishLassoAt(event.location);
}

void LassoSelection::finishLassoAt(geo::Point location)
{
    // The closed state and the plain cursor are restored even when there was no view to finish.
    postLassoState(false);
    canvas_.cursors().setShouldShowPoligonalCursor(false);
    geo::Rect changed;
    // With no view or an empty outline, the mask is untouched and changed stays the empty rect.
    // Otherwise the outline gets a line to the finishing point and a close back to its first move.
    if (lassoView_ && lassoView_->lassoBezierPath().elementCount() > 0) {
        LassoOutline& path = lassoView_->lassoBezierPath();
        path.lineTo(rounded(location));
        path.closePath();
        lassoView_->redraw();
        changed = applyOutline(path.quartzPath());
    }
    removeLassoView();
    // Monitors go after the view, so the filter stops watching only once the lasso is fully
    // closed.
    clearMonitors();
    // Only the outline's box can have changed.
    canvas_.validateImageInDirtyRect(changed);
}

void LassoSelection::cancelLasso()
{
    // Read before the view is removed, because isOpen turns false once it is.
    const bool polygonWasOpen = isOpen() && poligonalLasso_;
    clearMonitors();
    removeLassoView();
    // Nothing of the open polygon outlives it: the window-wide cursor goes with it.
    if (polygonWasOpen || canvas_.cursors().shouldShowPoligonalCursor()) {
        postLassoState(false);
        canvas_.cursors().setShouldShowPoligonalCursor(false);
    }
}

QPainterPath LassoSelection::outlineInPixels(const QPainterPath& outline) const
{
    const double scale = canvas_.scale();
    // A scale of zero or less gives an empty path, which makes the mask box empty, so nothing is
    // composited.
    if (scale <= 0)
        return {};
    const geo::Point origin = canvas_.zoom().imagePixelAt({0, 0});
    // Points are divided by the scale and shifted by the image pixel at the canvas origin. For
    // example, at scale 2 with origin (100, 50), the point (40, 30) maps to (120, 65).
    return QTransform(1 / scale, 0, 0, 1 / scale, origin.x, origin.y).map(outline);
}

ci::Image LassoSelection::lassoImage(const QPainterPath& outline, const ci::Rect& extent)
{
    // The extent is rounded up to whole pixels, so a width of 10.2 gives 11.
    const int width = int(std::ceil(extent.width));
    const int height = int(std::ceil(extent.height));
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Points are first shifted by the extent's origin and then flipped, so the y-up path lands in
    // the image with its bottom row at the extent's bottom.
    painter.setTransform(geo::YFlip(height).qtTransform());
    painter.translate(-extent.x, -extent.y);
    QPainterPath filled = outline;
    // Non-zero winding fills every loop of a self-crossing free-hand outline, whichever way it was
    // drawn.
    filled.setFillRule(Qt::WindingFill);
    painter.fillPath(filled, Qt::white);
    painter.end();
    // The image is moved back to the extent's place in mask pixels, so it lines up with the
    // accumulator.
    return ci::Image::fromPicture(Picture::fromQImage(image, 8)).translated(extent.x, extent.y);
}

geo::Rect LassoSelection::applyOutline(const QPainterPath& outline)
{
    CanvasMask& mask = canvas_.maskLayer();
    ci::Accumulator* accumulator = mask.accumulator();
    // Without an accumulator or a mask image, nothing changes and no undo is registered; the empty
    // rect comes back.
    if (!accumulator || mask.image().isNull())
        return {};
    ci::Filter& filter = mask.composite(canvas_.isEraseMask());
    // The accumulator holds the mask; only the outline's box of it is composed again.
    canvas_.undoMask();
    const QPainterPath pixels = outlineInPixels(outline);
    // The box is the outline's pixel bounds widened to whole pixels and clipped to the
    // accumulator. When the outline lies entirely outside, the undo is still registered but
    // nothing is composited.
    const ci::Rect box = ci::Rect::fromQRectF(pixels.boundingRect().toAlignedRect())
                             .intersected(accumulator->extent());
    canvas_.registerMaskUndoWithOwner();
    NotificationCenter::defaultCenter().post(CanvasNotifications::kUndoManagerStackChanged);
    if (!box.isEmpty()) {
        filter.setValue("inputImage", lassoImage(pixels, box));
        filter.setValue("inputImageSecond", mask.image());
        // Only the box of the accumulator is written, so the rest of the mask keeps its pixels.
        accumulator->setImage(filter.outputImage(), box);
    }
    mask.readAccumulator();
    canvas_.needUndoAgain();
    mask.forgetMaskAtPress();
    // The box is returned in canvas points, grown by one point on each side.
    return canvas_.zoom().canvasRectOfPixels(box.toGeo()).insetBy(-1, -1);
}

// ---------------------------------------------------------------------------------------------
// Watching the application while a polygon is open

void LassoSelection::addMonitors()
{
    // Clearing first keeps the filter and the state connection from ever being added twice.
    if (monitorsInstalled_)
        clearMonitors();
    qApp->installEventFilter(this);
    applicationState_ =
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { applicationStateChanged(state); });
    monitorsInstalled_ = true;
}

void LassoSelection::clearMonitors()
{
    // The menu observer is dropped even when the monitors were never installed.
    if (observingMenus_) {
        NotificationCenter::defaultCenter().removeObservers(this, kValidationMenuItem);
        observingMenus_ = false;
    }
    if (!monitorsInstalled_)
        return;
    qApp->removeEventFilter(this);
    disconnect(applicationState_);
    monitorsInstalled_ = false;
}

void LassoSelection::applicationStateChanged(Qt::ApplicationState state)
{
    // Any state other than active finishes an open lasso at lastPointer_, applying it to the mask
    // as a click would.
    if (state == Qt::ApplicationActive || !isOpen())
        return;
    finishLassoAt(lastPointer_);
}

bool LassoSelection::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return monitorPointerEvent(watched, event);
    case QEvent::ShortcutOverride:
        // Taken, so that no shortcut acts on the key: its press then cancels the polygon.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // Returning true withholds the key or scroll from the widget it was meant for.
        cancelLasso();
        return true;
    default:
        return false;
    }
}

bool LassoSelection::monitorPointerEvent(QObject* watched, QEvent* event)
{
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The global position is mapped into the canvas, so events aimed at other widgets are judged
    // in the canvas's own coordinates.
    const QPointF inCanvas = canvas_.mapFromGlobal(mouse->globalPosition()); // Qt's y-down
    const CanvasPointerEvent pointer =
        CanvasPointerEvent::at(canvas_, inCanvas, mouse->modifiers(), monitoredClickCount_);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (mouse->button() == Qt::LeftButton)
            monitoredClickCount_ = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
        // Left and right presses are withheld from every target, while other buttons pass through.
        // Left presses therefore do not reach mouseDown while the monitors are on.
        return mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A left release anywhere goes to the canvas's strokes as the canvas's own release and is
        // withheld from its target.
        canvas_.strokes().mouseUp(pointer);
        return true;
    default:
        // Moves over the rest of the window; the canvas's own moves reach it directly.
        if (watched->isWindowType() && !canvas_.rect().contains(inCanvas.toPoint()))
            mouseMoved(pointer);
        return false;
    }
}
