// TLImageView: the mouse, the wheel, trackpad gestures and drops.
//
// A press on the crop frame grabs a corner, an edge (free preset only), a rotation zone or the
// frame itself; a press outside it, or with the crop frame off, pans the picture. Drags edit the
// frame within its limits (CropFrameGeometry). Cursor rectangles are kept as a list rebuilt on
// the same occasions as ever; the pointer's cursor is looked up in it as the pointer moves.
//
// Where the platform differs: the Command key is Control here; magnify and rotate gestures come
// as Qt's native gestures where the system delivers them; precise (touchpad) scrolling zooms
// with Control held, as the wheel does, since touchpads are the usual wheel on this platform.
#include "app/imageview/TLImageView.h"

#include "app/imageview/CropFrameGeometry.h"
#include "app/imageview/CropProportions.h"
#include "app/imageview/RotationAngles.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ZoomMetrics.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <cmath>

using namespace CropFrameGeometry;

namespace {

// A pinch smaller than this is ignored.
constexpr double kSmallestMagnification = 0.01;
// Points of drag per radian of rotation, and gesture degrees per radian.
constexpr double kDragPerRadian = 300;
// The gesture's rotation value is divided by this and added to rotationAngle_, which is in
// radians. For example, a gesture value of 13 turns the picture by 0.1 radian.
constexpr double kGesturePerRadian = 130;
// The largest turn a rotation gesture may make away from a quarter turn (degrees).
constexpr double kGestureAngleLimit = 20;
// A right click outside the picture opens the menu this much higher (points).
constexpr double kPopUpRaise = 45;

// Diagonally opposite corners share a cursor. The default branch covers kTRRotation and any other
// value.
CursorKind cursorForHandle(int handle)
{
    switch (handle) {
    case kLtCorner:
    case kRbCorner:
        return CursorKind::CropLeft;
    case kRtCorner:
    case kLbCorner:
        return CursorKind::CropRight;
    case kLeftEdge:
    case kRightEdge:
        return CursorKind::CropHorizontal;
    case kTopEdge:
    case kBottomEdge:
        return CursorKind::CropVertical;
    case kTLRotation:
        return CursorKind::TLRotate;
    case kBLRotation:
        return CursorKind::BLRotate;
    case kBRRotation:
        return CursorKind::BRRotate;
    default:
        return CursorKind::TRRotate;
    }
}

geo::Point plus(geo::Point a, geo::Point b)
{
    return {a.x + b.x, a.y + b.y};
}

geo::Point minus(geo::Point a, geo::Point b)
{
    return {a.x - b.x, a.y - b.y};
}

} // namespace

// ---- The crop frame's values

CropLimits TLImageView::cropLimits() const
{
    CropLimits limits;
    limits.scale = scale_;
    limits.maxCropWidthHeight = maxCropWidthHeight_;
    // The aspect is set only under a preset. The free preset leaves the limits' default aspect, so
    // a stale proportionsConstrainAspect_ has no effect.
    if (proportionsConstrain_ != CropProportions::kFreePreset)
        limits.aspect = proportionsConstrainAspect_;
    return limits;
}

double TLImageView::bottomStrip() const
{
    auto* source = dataSource();
    // With no data source, the strip counts as 0 points.
    return source ? static_cast<double>(source->appBottomContentViewHeight()) : 0.0;
}

void TLImageView::setCropFrame(const geo::Rect& frame)
{
    cropFrame_ = frame;
    // Every change to the crop frame also stores the bounds it was set against.
    previousBoundsRect_ = bounds();
}

void TLImageView::setCropSize(double widthPixels, double heightPixels)
{
    const geo::Point centre = cropFrame_.center();
    // Pixel sizes become view points through the scale, and the centre is kept. For example,
    // 400x300 pixels at scale 0.5 gives a 200x150-point frame centred where the old frame was
    // centred.
    const double w = widthPixels * scale_, h = heightPixels * scale_;
    setCropFrame({centre.x - w / 2, centre.y - h / 2, w, h});
    setNeedsDisplay(cropLayer());
}

unsigned TLImageView::cropWidthInPixels() const
{
    return pixelLength(cropFrame_.size.width, scale_);
}

unsigned TLImageView::cropHeightInPixels() const
{
    return pixelLength(cropFrame_.size.height, scale_);
}

void TLImageView::setFrame(const geo::Rect& frame, bool /*animated*/)
{
    geo::setFrame(*this, frame);
    // Every frame change re-centres the picture without animation.
    centerImage(false);
}

double TLImageView::currentValidatedRotationDegree() const
{
    return getValidatedRotationDegree(rotationAngle());
}

double TLImageView::getValidatedRotationDegree(double degrees)
{
    return RotationAngles::validatedRotationDegree(degrees);
}

double TLImageView::validateCropAngle(double degrees)
{
    return RotationAngles::validateCropAngle(degrees);
}

void TLImageView::applyRotationByAngle(double degrees)
{
    rotateViewAfterGesture(degrees);
}

void TLImageView::postAngleDegreesChanged()
{
    // The posted value comes from RotationAngles::notifiedDegrees applied to the radian angle.
    NotificationCenter::defaultCenter().post(
        QStringLiteral("kAngleDegreesChanged"), this,
        {{QStringLiteral("object"), RotationAngles::notifiedDegrees(rotationAngle_)}});
}

// ---- Cursors

void TLImageView::setCurrentCursor(CursorKind kind)
{
    // The kind is kept so that mouseDown and mouseUp can test which cursor is showing.
    currentCursor_ = kind;
    setCursor(cursors_.cursor(kind));
}

void TLImageView::addCursorRect(const geo::Rect& rect, CursorKind kind)
{
    cursorRects_.emplace_back(rect, kind);
}

CursorKind TLImageView::cursorAt(geo::Point point) const
{
    // The list is searched from its end, so the rectangle added last wins. Crop handles, added
    // last in resetCursorRects, beat the open-hand and crosshair rectangles beneath them. A point
    // outside every rectangle gets the arrow.
    for (auto it = cursorRects_.rbegin(); it != cursorRects_.rend(); ++it) {
        if (it->first.contains(point))
            return it->second;
    }
    return CursorKind::Arrow;
}

void TLImageView::resetCursorRects()
{
    // The list is cleared first. A disabled view keeps it empty, so cursorAt answers the arrow
    // everywhere.
    cursorRects_.clear();
    if (disabled_)
        return;
    const double strip = bottomStrip();
    auto* source = dataSource();
    const bool wantsCrosshair = source && source->needsToShowCrosshairCursor();
    if (needsToShowOpenHand()) {
        geo::Rect r = imageLayer()->frame();
        if (cropOn_) {
            // With cropping on, the open-hand area loses the bottom strip's height.
            r.origin.y += strip;
            r.size.height -= strip;
        } else if (r.size.height > extraVisibleRect().size.height) {
            r = extraVisibleRect();
        }
        // Points are y-up, so this band is the bottom strip. An area reaching into it is cut off
        // at the strip. For example, origin.y 10, height 500 and strip 40 give origin.y 40 and
        // height 470, so the top stays at 510.
        if (r.intersects({0, 0, 2048, strip})) {
            r.size.height -= strip - r.origin.y;
            r.origin.y = strip;
        }
        addCursorRect(r, CursorKind::OpenHand);
    } else if (currentCursor_ != CursorKind::ClosedHand && !compareMode_) {
        addCursorRect(extraVisibleRect(), CursorKind::Arrow);
    }
    if ((wantsCrosshair && !previewImage_.isNull()) || forceCustomCursor_)
        addCursorRect(previewLayer_ ? previewLayer_->frame() : geo::Rect(), CursorKind::Crosshair);
    if (cropOn_) {
        const bool hasPreset = proportionsConstrain_ != CropProportions::kFreePreset;
        // Handles are added as corners, then edges (free preset only), then rotation zones with
        // two areas each. Where areas overlap, later ones win.
        for (int handle : {kLtCorner, kLbCorner, kRtCorner, kRbCorner})
            addCursorRect(handleArea(handle, cropFrame_).first, cursorForHandle(handle));
        for (int handle : {kLeftEdge, kRightEdge, kTopEdge, kBottomEdge}) {
            if (!hasPreset)
                addCursorRect(handleArea(handle, cropFrame_).first, cursorForHandle(handle));
        }
        for (int handle : {kTLRotation, kBLRotation, kBRRotation, kTRRotation}) {
            const HandleArea area = handleArea(handle, cropFrame_);
            addCursorRect(area.first, cursorForHandle(handle));
            addCursorRect(area.second, cursorForHandle(handle));
        }
    }
    // The new cursor is applied at once only when the pointer is over the view and no button is
    // held, so the cursor of a drag in progress is not replaced.
    if (underMouse() && QApplication::mouseButtons() == Qt::NoButton)
        setCurrentCursor(cursorAt(viewPoint(mapFromGlobal(QCursor::pos()))));
}

void TLImageView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!disabled_)
        resetCursorRects();
}

// ---- Mouse

geo::Point TLImageView::viewPoint(const QPointF& widgetPosition) const
{
    return geo::pointInWidget(*this, widgetPosition);
}

bool TLImageView::isOverPicture(geo::Point point) const
{
    // While a preview is shown, only the preview's frame counts as the picture.
    const auto& layer = previewImage_.isNull() ? imageLayer_ : previewLayer_;
    return layer && layer->frame().contains(point);
}

void TLImageView::mousePressEvent(QMouseEvent* event)
{
    const geo::Point point = viewPoint(event->position());
    if (event->button() == Qt::RightButton)
        rightMouseDown(point);
    else if (event->button() == Qt::LeftButton)
        mouseDown(point, event->modifiers());
}

void TLImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !disabled_)
        runDoubleClickAction();
}

void TLImageView::mouseMoveEvent(QMouseEvent* event)
{
    const geo::Point point = viewPoint(event->position());
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(point);
    else if (event->buttons() == Qt::NoButton)
        setCurrentCursor(cursorAt(point));
}

void TLImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseUp(viewPoint(event->position()));
}

void TLImageView::runDoubleClickAction()
{
    const QString action = UserDefaults::standard().string(QStringLiteral("k_Double_Click_Action"));
    const QString lowered = action.toLower();
    // The stored action is compared without case. Any other value does nothing.
    const bool fitsToScreen = lowered == QLatin1String("image fit to screen");
    const bool hidesBottomMenu = lowered == QLatin1String("hide bottom menu");
    if (!fitsToScreen && !hidesBottomMenu)
        return;
    if (hidesBottomMenu) {
        auto* d = delegate();
        const long tool = d ? d->currentMainTool() : 0;
        // With no delegate, the tool counts as 0. Tools 0 and 4 hand "hide bottom menu" to the
        // post-process delegate. Any other tool falls through to zoom-to-fit.
        if (tool == 0 || tool == 4) {
            if (auto* post = postProcessDelegate())
                post->previewDoubleClickedWithActionString(action);
            return;
        }
    }
    zoomToFit(true);
    commitChanges(false);
}

void TLImageView::mouseDown(geo::Point point, Qt::KeyboardModifiers modifiers)
{
    if (disabled_)
        return;
    // Both drag formulas subtract the press point and the bounds origin recorded here.
    clickPoint_ = point;
    originalOrigin_ = bounds().origin;
    auto* source = dataSource();
    const bool wantsCrosshair = source && source->needsToShowCrosshairCursor();
    withoutImageTransform([&] {
        // A click under the crosshair on a preview is reported relative to the preview's origin.
        // The click still goes on to crop or pan handling.
        if (!previewImage_.isNull() && wantsCrosshair && currentCursor_ == CursorKind::Crosshair &&
            previewLayer_) {
            if (auto* post = postProcessDelegate()) {
                const geo::Rect frame = previewLayer_->frame();
                post->previewClickedAtPoint(minus(point, frame.origin), frame);
            }
        }
        if (cropOn_) {
            cropMouseDown(point);
            return;
        }
        autoCenterEnabled_ = false;
        if (modifiers & Qt::ControlModifier) {
            // Control-click with a preview returns before startDragPoint_ is set. Without a
            // preview, the picture is re-centred with animation and the pan starts from the new
            // origin.
            if (!previewImage_.isNull())
                return;
            centerImage(true);
        }
        startDragPoint_ = imageLayer_->frame().origin;
        if (needsToShowOpenHand() && currentCursor_ == CursorKind::OpenHand)
            setCurrentCursor(CursorKind::ClosedHand);
        else if (!wantsCrosshair)
            setCurrentCursor(CursorKind::Arrow);
    });
    // Redisplaying the crop layer also runs the clamp and resolution report in
    // setNeedsDisplayCropLayer.
    setNeedsDisplay(cropLayer());
}

void TLImageView::cropMouseDown(geo::Point point)
{
    // By default the drag moves the whole frame from its origin. hasCropStart_ makes mouseDragged
    // edit the crop instead of panning.
    startCropPoint_ = cropFrame_.origin;
    hasCropStart_ = true;
    cropDragCornerIndex_ = kNoHandle;
    setCurrentCursor(needsToShowOpenHand() ? CursorKind::ClosedHand : CursorKind::Arrow);
    const int handle =
        hitTest(point, cropFrame_, proportionsConstrain_ != CropProportions::kFreePreset);
    if (handle != kNoHandle) {
        cropDragCornerIndex_ = handle;
        activeCropCursor_ = cursorForHandle(handle);
        setCurrentCursor(*activeCropCursor_);
        // A rotation zone starts from the press point, which rotateWithDrag then advances on each
        // step. Other handles start from dragReference.
        startCropPoint_ = isRotationZone(handle) ? point : dragReference(handle, cropFrame_);
        return;
    }
    // A press outside the frame and its handles pans the picture: hasCropStart_ is cleared and the
    // pan starts from the picture's origin. A press inside keeps hasCropStart_, so the frame
    // moves.
    if (!cropFrame_.contains(point)) {
        autoCenterEnabled_ = false;
        hasCropStart_ = false;
        startDragPoint_ = imageLayer()->frame().origin;
    }
}

void TLImageView::mouseDragged(geo::Point point)
{
    if (disabled_)
        return;
    // A pan happens only without a preview. With a preview shown and no crop drag, dragging
    // changes nothing but the Crop button's state.
    if (cropOn_ && hasCropStart_)
        dragCropFrame(point);
    else if (previewImage_.isNull())
        panPicture(point);
    validateCropButton();
}

void TLImageView::dragCropFrame(geo::Point point)
{
    // q = start + (pointer - press) - bounds origin. For example, start (100,50), press (200,200),
    // pointer (230,190) and origin (0,0) give q = (130,40).
    const geo::Point q = minus(plus(startCropPoint_, minus(point, clickPoint_)), originalOrigin_);
    const geo::Size viewSize = bounds().size;
    const double strip = bottomStrip();
    const CropLimits limits = cropLimits();
    if (cropDragCornerIndex_ == kNoHandle) {
        setCropFrame(movedFrame(cropFrame_, q, viewSize, strip));
    } else {
        if (activeCropCursor_)
            setCurrentCursor(*activeCropCursor_);
        const geo::Point handlePoint = clampedHandlePoint(q, viewSize, strip);
        if (isRotationZone(cropDragCornerIndex_)) {
            // A rotation zone rotates the picture and leaves the frame as it is. An empty result
            // from editedFrame also leaves it unchanged.
            rotateWithDrag(point, startCropPoint_);
        } else if (const auto edited =
                       editedFrame(cropDragCornerIndex_, handlePoint, cropFrame_, limits)) {
            setCropFrame(*edited);
        }
    }
    // Every drag step ends with this limit, whichever branch ran above.
    setCropFrame(dragLimitedFrame(cropFrame_, cropDragCornerIndex_, limits));
    setNeedsDisplay(cropLayer());
}

void TLImageView::rotateWithDrag(geo::Point location, geo::Point clickPosition)
{
    const geo::Point d = minus(clickPosition, location);
    // Each step's angle is the handle-dependent step divided by 300 points per radian. For
    // example, a step of 150 adds 0.5 radian before wrapping into a half turn.
    const double step = dragRotationStep(cropDragCornerIndex_, d.x, d.y);
    rotate(RotationAngles::wrappedIntoHalfTurn(rotationAngle_ + step / kDragPerRadian));
    validateCropButton();
    if (cropOn_)
        postAngleDegreesChanged();
    // Moving the reference to the pointer makes the next step count only the new movement.
    startCropPoint_ = location;
}

void TLImageView::placeImageOrigin(geo::Point origin)
{
    withoutImageTransform([&] {
        const geo::Size size = imageLayer_->frame().size;
        // pannedOrigin fits the origin against the view size and the bottom strip before the
        // picture moves.
        const geo::Point placed = pannedOrigin(origin, size, bounds().size, bottomStrip());
        imageLayer_->setFrame({placed, size});
    });
    update();
}

void TLImageView::panPicture(geo::Point point)
{
    // Same delta formula as a crop drag, measured from the picture's origin at press time.
    placeImageOrigin(minus(plus(startDragPoint_, minus(point, clickPoint_)), originalOrigin_));
    if (isOverPicture(point))
        setCurrentCursor(CursorKind::ClosedHand);
}

void TLImageView::mouseUp(geo::Point point)
{
    if (disabled_)
        return;
    // The scale is reported on every release, even when it did not change.
    if (auto* d = delegate())
        d->imageScaleDidChange(scale_, this);
    auto* source = dataSource();
    if (needsToShowOpenHand() && isOverPicture(point))
        setCurrentCursor(CursorKind::OpenHand);
    else if (!(source && source->needsToShowCrosshairCursor()))
        setCurrentCursor(CursorKind::Arrow);
    // The active crop cursor overrides the choice made above and is then cleared, so the next drag
    // starts without one.
    if (cropOn_ && activeCropCursor_) {
        setCurrentCursor(*activeCropCursor_);
        activeCropCursor_.reset();
    }
    resetCursorRects();
    // The handle is cleared after the cursor rectangles are rebuilt, so the overlay's highlight
    // goes away on the repaint asked for below.
    cropDragCornerIndex_ = kNoHandle;
    setNeedsDisplay(cropLayer());
}

void TLImageView::rightMouseDown(geo::Point point)
{
    geo::Point at = point;
    if (cropOn_) {
        // With cropping on, a right click on the picture does nothing. Elsewhere the menu opens 45
        // points higher, since y points up.
        if (isOverPicture(point))
            return;
        at.y += kPopUpRaise;
    }
    if (auto* d = delegate())
        d->showBackgroundPopUpFromPoint({std::round(at.x), std::round(at.y)}, nullptr);
}

// ---- Wheel and gestures

void TLImageView::wheelEvent(QWheelEvent* event)
{
    // Without a picture the view is not the live one: the wheel goes on to the window.
    if (image_.isNull()) {
        event->ignore();
        return;
    }
    // Returning without ignore() keeps the event here, so it does not reach the window.
    if (disabled_ || !previewImage_.isNull())
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool option = modifiers & Qt::AltModifier;
    const bool precise = !event->pixelDelta().isNull();
    if (isGestureProcessed_ && !option) {
        // During a native gesture, scrolling pans by twice the delta, with y reversed. A mouse
        // notch's angleDelta of 120 becomes 15 and pans 30 points.
        const QPoint delta = precise ? event->pixelDelta() : event->angleDelta() / 8;
        scrollBy(2.0 * delta.x(), -2.0 * delta.y());
        return;
    }
    // Touchpad scrolling with neither Alt nor Control does nothing outside a gesture.
    if (precise && !option && !(modifiers & Qt::ControlModifier))
        return;
    // With any modifier, each event zooms by one fixed step whatever its size. Vertical movement
    // decides the direction, and horizontal movement is used only when there is no vertical. A
    // plain mouse wheel does not zoom.
    if (modifiers != Qt::NoModifier) {
        const QPoint delta =
            event->angleDelta().isNull() ? event->pixelDelta() : event->angleDelta();
        const int dy = delta.y() != 0 ? delta.y() : delta.x();
        if (dy > 0)
            zoomIn(false, ZoomMetrics::kZoomStep);
        else if (dy < 0)
            zoomOut(false, ZoomMetrics::kZoomStep);
    }
    validateCropButton();
}

void TLImageView::scrollBy(double dx, double dy)
{
    if (!previewImage_.isNull())
        return;
    const geo::Point origin = imageLayer()->model.position;
    const geo::Size size = imageLayer_->model.size;
    // model.position is the picture's centre, so half the size is taken off to get the origin
    // before the delta is added.
    placeImageOrigin({origin.x - size.width / 2 + dx, origin.y - size.height / 2 + dy});
}

bool TLImageView::event(QEvent* event)
{
    if (event->type() != QEvent::NativeGesture)
        return QWidget::event(event);
    const auto* gesture = static_cast<QNativeGestureEvent*>(event);
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        isGestureProcessed_ = true;
        break;
    case Qt::EndNativeGesture:
        endGesture();
        break;
    case Qt::ZoomNativeGesture:
        magnifyWithGesture(gesture->value());
        break;
    case Qt::RotateNativeGesture:
        rotateWithGesture(gesture->value());
        break;
    default:
        // Gesture types not handled here go to QWidget unchanged.
        return QWidget::event(event);
    }
    event->accept();
    return true;
}

void TLImageView::rotateWithGesture(double rotation)
{
    // Zoom and rotation exclude each other within one gesture. Whichever starts first blocks the
    // other until endGesture clears the flags.
    if (isZoomingProcessed_)
        return;
    isRotationProcessed_ = true;
    const double candidate = rotationAngle_ + rotation / kGesturePerRadian;
    const double degrees = validateCropAngle(candidate * 180.0 / RotationAngles::kPi);
    // A candidate more than 20 degrees from a quarter turn (as validateCropAngle measures it) is
    // dropped, and the angle stays where it was.
    if (degrees < -kGestureAngleLimit || degrees > kGestureAngleLimit)
        return;
    rotate(RotationAngles::wrappedIntoHalfTurn(candidate));
    validateCropButton();
    if (cropOn_)
        postAngleDegreesChanged();
}

void TLImageView::magnifyWithGesture(double magnification)
{
    if (isRotationProcessed_)
        return;
    isZoomingProcessed_ = true;
    // A tiny pinch is ignored, but it has already claimed the gesture as a zoom.
    if (std::abs(magnification) < kSmallestMagnification)
        return;
    if (magnification > 0)
        zoomIn(false, ZoomMetrics::kPinchStep);
    else
        zoomOut(false, ZoomMetrics::kPinchStep);
    validateCropButton();
}

void TLImageView::endGesture()
{
    validateCropButton();
    // The delegate is told only about a rotation made with the crop frame off. All three flags are
    // then reset for the next gesture.
    if (!cropOn_ && isRotationProcessed_) {
        if (auto* d = delegate())
            d->finalizeRotationGesture();
    }
    isGestureProcessed_ = false;
    isRotationProcessed_ = false;
    isZoomingProcessed_ = false;
}

// ---- Drops

namespace {

// Accepts a drag as a copy when the delegate can read its data; answers whether it did.
bool offerDrop(TLImageViewDelegate* delegate, QDropEvent* event)
{
    // All four conditions must hold, or the drag is ignored: a delegate, some data, the delegate's
    // consent, and a permitted copy.
    const bool accepted = delegate && event->mimeData() &&
                          delegate->canReadDataFromPasteboard(event->mimeData()) &&
                          (event->possibleActions() & Qt::CopyAction);
    if (!accepted) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

void TLImageView::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering and moving both ask again, so acceptance follows the current allowed actions.
    offerDrop(delegate(), event);
}

void TLImageView::dragMoveEvent(QDragMoveEvent* event)
{
    offerDrop(delegate(), event);
}

void TLImageView::dropEvent(QDropEvent* event)
{
    // Only the data is passed to the delegate, not the drop location.
    if (offerDrop(delegate(), event))
        delegate()->readDataFromPasteboard(event->mimeData());
}
