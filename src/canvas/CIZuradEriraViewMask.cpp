// The canvas's erase mask: applying, clearing and inverting it as undo steps, and the questions
// asked of it. The pixels live in CanvasMask.
#include "canvas/CIZuradEriraView.h"

#include "canvas/BrushStroke.h"
#include "canvas/CanvasGraph.h"
#include "canvas/CanvasMask.h"
#include "canvas/CanvasOwner.h"
#include "canvas/MaskRule.h"
#include "platform/ci/Accumulator.h"
#include "platform/ci/ImageAdditional.h"

using namespace CanvasNotifications;

// Registers an undo step that puts back the mask as it is now. When the owner has an object, the
// step is registered on that object and calls the owner's applyMask; otherwise it is registered on
// the canvas itself. The applyMask that the step runs registers a step again when registration is
// enabled, so undoing an apply records the mask it replaced.
void CIZuradEriraView::registerMaskUndoWithOwner()
{
    if (!undoManager_)
        return;
    // undoMask resyncs the layer before it returns the image, so the step holds the mask as it was
    // before this change.
    const ci::Image current = undoMask();
    if (owner_ && owner_->ownerObject()) {
        CanvasOwner* owner = owner_;
        undoManager_->registerUndo(owner_->ownerObject(),
                                   [owner, current] { owner->applyMask(current); });
    } else {
        undoManager_->registerUndo(this, [this, current] { applyMask(current); });
    }
}

const ci::Image& CIZuradEriraView::mask() const
{
    return maskLayer_->image();
}

ci::Accumulator* CIZuradEriraView::imageAccumulator() const
{
    return maskLayer_->accumulator();
}

// After the mask was replaced beside the accumulator: shown, and poured back into the pixels.
void CIZuradEriraView::maskChanged()
{
    // The mask kept at the pointer press no longer matches, so it is dropped first. The canvas is
    // then redrawn, and the layer is marked and resynced at once, so the pixels follow the new
    // image.
    maskLayer_->forgetMaskAtPress();
    validateMask();
    maskLayer_->markForResync();
    undoMask();
}

void CIZuradEriraView::applyMask(const ci::Image& mask)
{
    // Clearing an already empty mask is a no-op: no undo step and no notification.
    if (mask.isNull() && maskLayer_->image().isNull())
        return;
    if (!mask.isNull())
        setHaveChanges(true);
    if (undoManager_ && undoManager_->isUndoRegistrationEnabled())
        registerMaskUndoWithOwner();
    postNotification(kUndoManagerStackChanged);
    if (!mask.isNull()) {
        // A full-size mask is brought to working resolution.
        const double width = mask.extent().width;
        // A mask 4000 wide on a working image 1000 wide is scaled by 0.25. A mask of width 0 is
        // left at factor 1.
        maskLayer_->setImage(CanvasGraph::scaledImageFromImage(
            mask, width > 0 ? imageA_.extent().width / width : 1.0));
    } else {
        maskLayer_->clearMarks();
    }
    maskChanged();
    // An undo or redo in Retouch mode also resets the retouch apply buttons and starts retouch
    // drawing again.
    if (isUndoingOrRedoing() && mode_ == Retouch) {
        postNotification(kRetouchApplyButtonsReseted);
        postNotification(kStartDrawingRetouch);
    }
    // The next stroke does not join onto a point from before the change.
    strokes().forgetLastPoint();
}

void CIZuradEriraView::clearMask()
{
    strokes().forgetLastPoint();
    applyMask({});
}

void CIZuradEriraView::invertMask()
{
    // With no mask there is nothing to invert and no undo step. Otherwise the step is registered
    // whether or not undo registration is enabled.
    if (maskLayer_->image().isNull())
        return;
    registerMaskUndoWithOwner();
    postNotification(kUndoManagerStackChanged);
    maskLayer_->setImage(CanvasGraph::colorInverted(maskLayer_->image()));
    setHaveChanges(true);
    maskChanged();
}

ci::Image CIZuradEriraView::undoMask()
{
    return maskLayer_->resync();
}

void CIZuradEriraView::needUndoAgain()
{
    strokes().setNeedUndo(true);
    undoMask();
}

void CIZuradEriraView::setImageAccumulator(std::shared_ptr<ci::Accumulator> accumulator)
{
    // Setting the same shared accumulator again adds no undo step. The step restores the previous
    // accumulator, and that call registers the reverse step.
    if (accumulator == maskLayer_->sharedAccumulator())
        return;
    registerUndo([this, old = maskLayer_->sharedAccumulator()] { setImageAccumulator(old); });
    postNotification(kUndoManagerStackChanged);
    maskLayer_->setAccumulator(std::move(accumulator));
}

bool CIZuradEriraView::isMaskCleared()
{
    const ci::Image& mask = maskLayer_->image();
    // A null mask counts as cleared. The result is also stored in blackMaskImageNumber_.
    const bool cleared =
        mask.isNull() || MaskRule::isBlack(CanvasGraph::render(mask, 8, colorSpaceRef_).toQImage());
    blackMaskImageNumber_ = cleared;
    return cleared;
}

bool CIZuradEriraView::isMaskClear()
{
    // The mask counts as clear only when it is black and the erase cache keeps no mask for the
    // current run.
    return isMaskCleared() && !erase_->results().contains(EraseResultCache::kMaskKey);
}

void CIZuradEriraView::setShowMask(bool showMask)
{
    if (showMask == showMask_)
        return;
    showMask_ = showMask;
    validateMask();
}

void CIZuradEriraView::validateMask()
{
    // An infinite dirty rectangle redraws the whole view, and then the histogram is refreshed.
    validateImageInDirtyRect(ci::Rect::infinite().toGeo());
    updateHistogram();
}

ci::Image CIZuradEriraView::accumulatedImageFromImage(const ci::Image& image)
{
    return ImageAdditional::accumulatedImageFromImage(image);
}

ci::Image CIZuradEriraView::fullSizeMask() const
{
    // Scaled by scaleFactorFromOriginal_ from working size back to the original picture's size.
    return CanvasGraph::scaledImageFromImage(maskLayer_->image(), scaleFactorFromOriginal_);
}
