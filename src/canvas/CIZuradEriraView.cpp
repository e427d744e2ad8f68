// The painting canvas: construction and release, modes, layout, the compare view, fast drawing and
// the settings the palette and the window set. See the header for the overall shape; the mask,
// the display chain, baking and the erase hand-off have files of their own.
#include "canvas/CIZuradEriraView.h"

#include "canvas/BrushStroke.h"
#include "canvas/CanvasCursors.h"
#include "canvas/CanvasGraph.h"
#include "canvas/CanvasInteraction.h"
#include "canvas/CanvasMask.h"
#include "canvas/CanvasOwner.h"
#include "canvas/CanvasPalette.h"
#include "canvas/CanvasSurface.h"
#include "canvas/CanvasZoom.h"
#include "canvas/SnapshotTiff.h"
#include "canvas/TLHistogramView.h"
#include "canvas/filters/CustomFilterRegistration.h"
#include "kit/TLScroller.h"
#include "platform/ci/Accumulator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoSteps.h"

#include <QMessageBox>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace {

using namespace CanvasNotifications;

// How long fast drawing lasts after the last request.
constexpr int kFastDrawMilliseconds = 1000;
// A scale within this of a full-size pixel per point counts as full size.
constexpr double kFullSizeTolerance = 0.0001;

// Automatic, and any value the switch does not name, falls through to whatever
// CanvasSurface::automaticKind() picks.
CanvasSurface::Kind surfaceKind(CIZuradEriraView::Surface surface)
{
    switch (surface) {
    case CIZuradEriraView::Surface::OpenGL:
        return CanvasSurface::Kind::OpenGL;
    case CIZuradEriraView::Surface::Raster:
        return CanvasSurface::Kind::Raster;
    default:
        return CanvasSurface::automaticKind();
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and release

CIZuradEriraView::CIZuradEriraView(const QRect& frame, const Picture& frontImage, QWidget* parent,
                                   Surface surface)
    : QWidget(parent)
{
    // The mask, erase session, baker and working-copy preparation are made before the surface,
    // because the surface's bounds handler reaches into maskLayer_ through viewBoundsDidChange.
    filterRegistration();
    observeNotifications();
    maskLayer_ = std::make_unique<CanvasMask>();
    erase_ = std::make_unique<EraseSession>();
    // The baker writes and reads its undo snapshots as TIFF files in the store's default folder
    // until setSnapshotStore replaces the store.
    baker_ = std::make_unique<CanvasBaker>(
        *this, std::make_unique<SnapshotStore>(SnapshotStore::defaultFolder(), SnapshotTiff::write,
                                               SnapshotTiff::read));
    workingCopy_ = std::make_unique<WorkingCopyPreparation>(*this);
    setGeometry(frame);
    // Screen readers and test drivers find the picture by this name.
    setAccessibleName(tr_key("Photo"));
    makeSurface(surface);
    // The interaction part (zoom, strokes, lasso, cursors) comes after the surface; zoom(),
    // strokes(), lasso() and cursors() all go through it, so none of them may be used before this
    // line.
    interaction_ = std::make_unique<CanvasInteraction>(*this);
    // Both timers are single-shot and parented to the canvas, so Qt deletes them with it;
    // restarting the fast-draw timer on each request makes fast drawing end one second after the
    // last one.
    fastDrawTimer_ = new QTimer(this);
    fastDrawTimer_->setSingleShot(true);
    connect(fastDrawTimer_, &QTimer::timeout, this, [this] { cancelFastDraw(); });
    histogramTimer_ = new QTimer(this);
    histogramTimer_->setSingleShot(true);
    connect(histogramTimer_, &QTimer::timeout, this, [this] { refreshHistogram(); });
    // The first picture is taken only once every part exists, since applying it touches the mask,
    // the baker and the display chain.
    applyNewImage(frontImage);
}

CIZuradEriraView::~CIZuradEriraView()
{
    // An erase still running stops at the engine's next step; nothing will take its result.
    setCancelInpaintFlag(1);
    // The bakes go first: one still rendering finishes before the rest of the canvas goes.
    baker_.reset();
    // The observers added in observeNotifications capture this, so they go before the canvas does;
    // the members then fall in reverse order of declaration, interaction_ before surface_.
    NotificationCenter::defaultCenter().removeObservers(this);
}

void CIZuradEriraView::makeSurface(Surface surface)
{
    surface_ = std::make_unique<CanvasSurface>(surfaceKind(surface), this);
    surface_->setGeometry(rect());
    surface_->setBoundsChangedHandler(
        [this](const QRectF& bounds) { viewBoundsDidChange(bounds); });
    // The surface fills the canvas: it wants the picture's frame in the canvas's coordinates.
    surface_->setPictureFrameProvider([this] {
        // An empty real frame (before the first zoom validation) gives an empty rectangle;
        // otherwise the frame moves by the zoom frame's origin, so a real frame at (120, 80) with
        // origin (100, 50) lands at (20, 30).
        const geo::Rect real = realFrame();
        const geo::Point origin = zoom().frame().origin;
        return real.size == geo::Size{} ? geo::Rect() : real.offsetBy(-origin.x, -origin.y);
    });
}

void CIZuradEriraView::filterRegistration()
{
    // Only the first call of the process registers anything.
    registerCustomFilters();
}

void CIZuradEriraView::observeNotifications()
{
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, kRetouchApplyButtonsReseted, nullptr,
                       [this](const Notification&) { retouchApplyButtonsReseted(); });
    center.addObserver(this, kResetEraseDictionary, nullptr,
                       [this](const Notification&) { resetEraseDictionary(); });
}

void CIZuradEriraView::setEraseEngine(std::shared_ptr<EraseEngine> engine)
{
    erase_->setEngine(std::move(engine));
}

void CIZuradEriraView::setSnapshotStore(std::unique_ptr<SnapshotStore> store)
{
    baker_->setSnapshotStore(std::move(store));
    // The current picture gets its snapshot in the new place.
    if (!lastModifyedImage_.isNull())
        baker_->saveSnapshot(lastModifyedImage_);
}

void CIZuradEriraView::waitForBackgroundWork()
{
    baker_->waitForBackgroundWork();
}

void CIZuradEriraView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    surface_->setGeometry(rect());
}

// ---------------------------------------------------------------------------------------------
// Small helpers

bool CIZuradEriraView::isUndoingOrRedoing() const
{
    // undoManager_ is a QPointer, so a manager that was destroyed reads as null and this answers
    // false.
    return undoManager_ && (undoManager_->isUndoing() || undoManager_->isRedoing());
}

void CIZuradEriraView::registerUndo(std::function<void()> inverse)
{
    // Without an undo manager the inverse is dropped and the change simply has no undo step.
    if (undoManager_)
        undoManager_->registerUndo(this, std::move(inverse));
}

void CIZuradEriraView::postNotification(const QString& name) const
{
    NotificationCenter::defaultCenter().post(name);
}

void CIZuradEriraView::runAlert(const QString& message, const QString& informative,
                                const QString& button)
{
    if (alertRunner_) {
        alertRunner_(message, informative, button);
        return;
    }
    // The box uses the message as both title and text, offers only the given button, and blocks in
    // exec() until it is dismissed.
    QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::NoButton, window());
    box.setInformativeText(informative);
    box.addButton(button, QMessageBox::AcceptRole);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

double CIZuradEriraView::scale() const
{
    return surface_->scale();
}

void CIZuradEriraView::setScale(double scale)
{
    zoom().setScale(scale);
}

bool CIZuradEriraView::isFullSizeZoom() const
{
    // The view scale is divided by scaleFactorFromOriginal_: with a factor of 0.5, scale 0.5 gives
    // 1 and counts as full size, while scale 0.25 gives 0.5 and does not.
    return scale() / scaleFactorFromOriginal_ + kFullSizeTolerance >= 1;
}

ci::Image CIZuradEriraView::displayedImage() const
{
    return surface_->image();
}

bool CIZuradEriraView::needFastDraw() const
{
    return surface_->needFastDraw();
}

// ---------------------------------------------------------------------------------------------
// Modes

void CIZuradEriraView::setMode(int mode)
{
    // Choosing the current mode again does nothing, so it neither leaves the mode nor bakes; the
    // old mode is left while mode_ still holds it.
    if (mode == mode_)
        return;
    leaveMode(mode_);
    mode_ = mode;
    if (mode == Adjust)
        validateMask();
    // During an undo or redo the mask being replayed is kept and only revalidated; any other mode
    // change starts with an empty mask, and the next stroke records its own undo step.
    if (isUndoingOrRedoing())
        validateMask();
    else
        applyMask({});
    strokes().setNeedUndo(true);
}

void CIZuradEriraView::leaveMode(int mode)
{
    // Retouch and Adjust bake only outside undo and redo and only when something changed, so
    // stepping through history never bakes again.
    const bool bakeable = !isUndoingOrRedoing() && haveChanges_;
    switch (mode) {
    case MarkForErase:
        resetEraseDictionary();
        break;
    case CloneStamp:
        leaveCloneStamp();
        break;
    case Retouch:
        leaveRetouch(bakeable);
        break;
    case Adjust:
        leaveAdjust(bakeable);
        break;
    case Crop:
        zoom().zoomToFitRect({}, true);
        break;
    default:
        break;
    }
}

void CIZuradEriraView::leaveCloneStamp()
{
    // Clearing the clone source and the start point is grouped into one undo step; the owner's
    // small progress shows only while a bake is still pending.
    UndoSteps::asOneStep(undoManager_, [this] {
        if (baker_->isPending() && owner_)
            owner_->startSmallProgress();
        setCloneCenter({});
        setStartPoint({});
    });
}

void CIZuradEriraView::leaveRetouch(bool bakeable)
{
    if (!bakeable)
        return;
    // Clearing the mask and saving the state share one undo step, so a single undo returns to the
    // retouch as it was; no progress is shown.
    UndoSteps::asOneStep(undoManager_, [this] {
        applyMask({});
        fastSaveCurrentStateWithProgress(false);
    });
}

void CIZuradEriraView::leaveAdjust(bool bakeable)
{
    if (!bakeable)
        return;
    // haveChanges is cleared after the save, so leaving Adjust again does not bake the same values
    // twice.
    fastSaveCurrentStateWithProgress(false);
    if (owner_ && owner_->drawingToolbar())
        owner_->drawingToolbar()->resetButtonClick();
    setHaveChanges(false);
}

// ---------------------------------------------------------------------------------------------
// Layout, compare, fast draw, scrollers

void CIZuradEriraView::viewBoundsDidChange(const QRectF& bounds)
{
    ci::Accumulator* accumulator = maskLayer_->accumulator();
    const bool hasImage = !displayedImage().isNull();
    // Once an image is shown and the accumulator exists, later bound changes need no rebuild;
    // without an image, a rebuild is skipped only when the accumulator already spans the new
    // bounds.
    if (hasImage && accumulator)
        return;
    if (!hasImage && accumulator && accumulator->extent().toQRectF() == bounds)
        return;
    // The accumulator spans the working image, or an empty rectangle when there is none, and the
    // surface shows the working image blended with itself through the new mask.
    maskLayer_->rebuildAccumulator(imageA_.isNull() ? ci::Rect() : imageA_.extent());
    surface_->setImage(CanvasGraph::blendWithMask(imageA_, imageA_, maskLayer_->image()));
    global_.brightnessSaturationContrastChanged = true;
    fitScaleIfUnset();
    validateMask();
}

void CIZuradEriraView::initializeAdvancedCompareCIImageWithImage(const Picture& image)
{
    advancedCompareCIImage_ = {};
    advancedCompareCIImageSmall_ = {};
    // Each call bumps the generation and clears both compare images, so a result from an earlier
    // call, or one still running when a null picture arrives, is dropped on the main thread
    // instead of being stored.
    const int generation = ++*compareGeneration_;
    if (image.isNull())
        return;
    const double factor = scaleFactorFromOriginal_;
    QPointer<CIZuradEriraView> self(this);
    // The full picture, its working copy at the current factor and the pixelized version are built
    // off the main thread; the factor is copied now, so a later change does not reach this run.
    Dispatch::global(Dispatch::Priority::High).async([self, image, factor, generation] {
        const ci::Image full = ci::Image::fromPicture(image);
        const ci::Image small = CanvasGraph::workingCopy(full, factor);
        const ci::Image pixelized = CanvasGraph::pixelized(full);
        // Stored on the main thread, and only for the latest request.
        Dispatch::main().async([self, small, pixelized, generation] {
            if (!self || *self->compareGeneration_ != generation)
                return;
            self->advancedCompareCIImageSmall_ = small;
            self->advancedCompareCIImage_ = pixelized;
        });
    });
}

void CIZuradEriraView::showCompareView()
{
    // At full-size zoom the pixelized full picture is shown, otherwise the working-size copy;
    // before the preparation finishes both are empty images.
    surface_->setImage(isFullSizeZoom() ? advancedCompareCIImage_ : advancedCompareCIImageSmall_);
}

void CIZuradEriraView::hideCompareView()
{
    // Leaving the compare view redraws the whole canvas from the display chain.
    validateImageInDirtyRect(ci::Rect::infinite().toGeo());
}

void CIZuradEriraView::setNeedFastDraw(bool needFastDraw)
{
    if (needFastDraw) {
        // Fast drawing is granted only while shadow or clarity is non-zero in Adjust (global
        // values) or Retouch (retouch values); any other request returns here and changes nothing.
        const bool expensive =
            (mode_ == Adjust && (global_.shadow != 0 || global_.clarity != 0)) ||
            (mode_ == Retouch && (retouch_.shadow != 0 || retouch_.clarity != 0));
        if (!expensive)
            return;
        fastDrawTimer_->start(kFastDrawMilliseconds);
    }
    // Only a real change reaches the surface, and switching fast drawing off also asks the surface
    // to repaint.
    if (surface_->needFastDraw() == needFastDraw)
        return;
    surface_->setNeedFastDraw(needFastDraw);
    if (!needFastDraw)
        surface_->update();
}

void CIZuradEriraView::cancelFastDraw()
{
    setNeedFastDraw(false);
}

void CIZuradEriraView::setControlVerticalScroller(TLScroller* vertical, TLScroller* horizontal,
                                                  QWidget* square)
{
    zoom().setControlVerticalScroller(vertical, horizontal, square);
}

void CIZuradEriraView::horizontalScroll(TLScroller* scroller, int action)
{
    zoom().horizontalScroll(scroller, action);
}

void CIZuradEriraView::verticalScroll(TLScroller* scroller, int action)
{
    zoom().verticalScroll(scroller, action);
}

geo::Rect CIZuradEriraView::realFrame() const
{
    return zoom().validatedRealFrame();
}

void CIZuradEriraView::setEnabled(bool enabled)
{
    // Only a flag: a disabled canvas still takes presses, which close the compare view.
    if (enabled == isEnabled_)
        return;
    // The cursor rectangles are rebuilt on every change; the scrollers are revalidated only when
    // the canvas is enabled again.
    isEnabled_ = enabled;
    cursors().resetCursorRects();
    if (enabled)
        zoom().revalidateScrollers();
}

void CIZuradEriraView::fitScaleIfUnset()
{
    // A first scale that shows the whole picture; the zoom code takes over from there.
    if (scale() > 0 || imageA_.isNull() || imageA_.extent().isEmpty() || width() <= 0 ||
        height() <= 0)
        return;
    const ci::Rect extent = imageA_.extent();
    setScale(std::min(width() / extent.width, height() / extent.height));
}

void CIZuradEriraView::retouchApplyButtonsReseted()
{
    // Resetting the retouch apply buttons leaves the black-mask value unset rather than true or
    // false.
    blackMaskImageNumber_.reset();
}

// ---------------------------------------------------------------------------------------------
// Settings

void CIZuradEriraView::setBrushSize(double size)
{
    if (size == brushSize_)
        return;
    // A brush under one working pixel is refused: the palette shows the least size instead.
    const bool accepted = scale() > 0 && size / scale() >= 1;
    if (accepted) {
        brushSize_ = size;
        cursors().resetCursorRects();
    } else if (owner_ && owner_->drawingToolbar()) {
        owner_->drawingToolbar()->setBrushSize(scale());
    }
    zoom().brushSizeWasSet(accepted);
}

void CIZuradEriraView::setEraseMask(bool eraseMask)
{
    if (eraseMask == eraseMask_)
        return;
    eraseMask_ = eraseMask;
    // Turning erasing of the mask on or off changes the brush ring, so the cursor is revalidated
    // at once.
    cursors().brushRingChanged();
    cursors().validateCursor();
}

void CIZuradEriraView::setMoveImage(bool moveImage)
{
    if (moveImage == moveImage_)
        return;
    moveImage_ = moveImage;
    cursors().flagsChanged();
}

void CIZuradEriraView::setMoveImageUsingSpace(bool moveImageUsingSpace)
{
    if (moveImageUsingSpace == moveImageUsingSpace_)
        return;
    moveImageUsingSpace_ = moveImageUsingSpace;
    cursors().flagsChanged();
    // Holding space asks for fast drawing, which sticks only under the costly adjustments; the
    // cursor is forced only while the pointer is inside the canvas.
    setNeedFastDraw(moveImageUsingSpace);
    if (cursors().isMouseEntered())
        cursors().setCurrentCursorForced();
}

void CIZuradEriraView::setStartPoint(geo::Point point)
{
    if (point == startPoint_)
        return;
    // The inverse captures the old point and calls this setter again, so undoing records the redo
    // step the same way; the stack-changed notice is posted even without an undo manager.
    registerUndo([this, old = startPoint_] { setStartPoint(old); });
    postNotification(kUndoManagerStackChanged);
    startPoint_ = point;
}

void CIZuradEriraView::setCloneCenter(geo::Point point)
{
    if (point == cloneCenter_)
        return;
    // Same pattern as the start point: each source change is its own undo step unless grouped by
    // the caller.
    registerUndo([this, old = cloneCenter_] { setCloneCenter(old); });
    postNotification(kUndoManagerStackChanged);
    cloneCenter_ = point;
}

bool CIZuradEriraView::isDrawing() const
{
    return strokes().isDrawing();
}

void CIZuradEriraView::setDrawing(bool drawing)
{
    strokes().setDrawing(drawing);
}

// ---------------------------------------------------------------------------------------------
// The parts and the histogram

CanvasZoom& CIZuradEriraView::zoom() const
{
    // Each accessor forwards to the interaction part, so it is valid only from the constructor's
    // creation of interaction_ until the canvas is destroyed.
    return interaction_->zoom();
}

BrushStroke& CIZuradEriraView::strokes() const
{
    return interaction_->strokes();
}

LassoSelection& CIZuradEriraView::lasso() const
{
    return interaction_->lasso();
}

CanvasCursors& CIZuradEriraView::cursors() const
{
    return interaction_->cursors();
}

TLHistogramView* CIZuradEriraView::histogram() const
{
    return histogram_;
}

void CIZuradEriraView::setHistogram(TLHistogramView* histogram)
{
    histogram_ = histogram;
    // A new histogram is filled at once rather than on the next turn of the event loop; a null one
    // makes the refresh do nothing.
    refreshHistogram();
}

void CIZuradEriraView::updateHistogram()
{
    // While a zero-delay refresh is already queued, further requests join it instead of starting
    // another.
    if (histogram_ && !histogramTimer_->isActive())
        histogramTimer_->start(0);
}

void CIZuradEriraView::refreshHistogram()
{
    // The histogram counts the zoomed working picture without the overlay, so the mask does not
    // skew it.
    if (histogram_)
        histogram_->setCIImage(currentZoomedCIImage(false));
}
