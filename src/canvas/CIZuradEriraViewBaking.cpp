// The canvas's pictures: a new base picture with its undo snapshot, the working-resolution copy,
// and the full-size bakes of the display chain (CanvasBaker) with what their return means.
//
// Each bake is matched to the picture it was started on, so a new picture while one is queued
// neither wraps the count nor leaves it stuck; a bake that comes back during a stroke is held for
// the stroke's release, since the display chain already shows its changes.
#include "canvas/CIZuradEriraView.h"

#include "canvas/CanvasGraph.h"
#include "canvas/CanvasMask.h"
#include "canvas/CanvasOwner.h"
#include "canvas/CanvasSurface.h"
#include "platform/foundation/UndoSteps.h"

#include <QWidget>

using namespace CanvasNotifications;

// ---------------------------------------------------------------------------------------------
// New pictures and snapshots

void CIZuradEriraView::rebuildWorkingImage()
{
    const WorkingResolution rule(lastModifyedImage_.size());
    scaleFactorFromOriginal_ = rule.scaleFactorFromOriginal();
    workingCopy_->cancel();
    if (!rule.isReduced()) {
        imageA_ = originA_;
    } else {
        // Rendered into pixels, so painting works on pixels and not on a scaled graph; off the
        // main thread, with a quick stand-in of the same size meanwhile.
        imageA_ = workingCopy_->start(lastModifyedImage_,
                                      CanvasGraph::workingCopy(originA_, scaleFactorFromOriginal_),
                                      [this](const ci::Image& standIn, const ci::Image& filtered) {
                                          takeFilteredWorkingImage(standIn, filtered);
                                      });
    }
    originalImageSize_ = imageA_.isNull() ? geo::Size() : imageA_.extent().toGeo().size;
}

void CIZuradEriraView::takeFilteredWorkingImage(const ci::Image& standIn, const ci::Image& filtered)
{
    // A bake put its own working image in place meanwhile: that one stays.
    if (imageA_ != standIn)
        return;
    imageA_ = filtered;
    validateMask();
}

void CIZuradEriraView::takePicture(const Picture& picture)
{
    lastModifyedImage_ = picture;
    bitsPerComponent_ = picture.isNull() ? 8 : picture.bitsPerComponent();
    colorSpaceRef_ = picture.colorSpace();
    originA_ = ci::Image::fromPicture(picture);
    originAOfPicture_ = originA_;
    rebuildWorkingImage();
}

void CIZuradEriraView::resetForNewSize()
{
    // The mask cannot survive a size change; the zoom fits the new picture.
    applyMask({});
    setImageAccumulator(nullptr);
    setScale(0);
    if (!lastModifyedImage_.isNull())
        viewBoundsDidChange(surface_->widget()->rect());
}

void CIZuradEriraView::registerPreparedPathForUndo()
{
    if (const SnapshotHandle snapshot = baker_->takePreparedPathForUndo())
        registerUndo([this, snapshot] { applyNewImageFromPath(snapshot); });
}

void CIZuradEriraView::applyNewImage(const Picture& picture)
{
    if (picture == lastModifyedImage_)
        return;
    const Picture old = lastModifyedImage_;
    const bool replaying = isUndoingOrRedoing();
    const bool resized = picture.size() != old.size() && !replaying;
    // Marks are cleared before the picture's step is registered, so that Undo brings the old
    // picture back first and then its marks, at the size they were made for.
    if (resized && !old.isNull())
        applyMask({});
    if (!replaying)
        registerPreparedPathForUndo();
    if (!baker_->preparedPathForUndo() && !picture.isNull())
        baker_->saveSnapshot(picture);
    takePicture(picture);
    validateMask();
    if (resized)
        resetForNewSize();
    if (!old.isNull()) {
        maskLayer_->markForResync();
        undoMask();
    }
    validateMask();
    postNotification(kUndoManagerStackChanged);
    baker_->newPicture();
}

void CIZuradEriraView::applyNewImageFromPath(const SnapshotHandle& snapshot)
{
    const Picture picture = baker_->loadSnapshot(snapshot);
    if (picture.isNull() || !baker_->preparedPathForUndo())
        return;
    registerUndo(
        [this, current = baker_->preparedPathForUndo()] { applyNewImageFromPath(current); });
    baker_->setPreparedPathForUndo(snapshot);
    applyNewImage(picture);
}

void CIZuradEriraView::updateCurrentImageWithImageA(const ci::Image& working, const ci::Image& full)
{
    if (working == imageA_ && full == originA_)
        return;
    imageA_ = working;
    originA_ = full;
    setHaveChanges(true);
    validateMask();
}

// ---------------------------------------------------------------------------------------------
// Bakes

void CIZuradEriraView::fastSaveCurrentStateWithProgress(bool progress, bool needUndo)
{
    if (baker_->isPending()) {
        // The running bake sees these changes when it comes back.
        if (owner_)
            owner_->startSmallProgress();
        return;
    }
    const ci::Image small = currentZoomedCIImage(false);
    const ci::Image full = currentFullSizeCIImageForDisplay(false);
    const ci::Rect extent = full.isNull() ? ci::Rect() : full.extent();
    if (!full.isNull() && !extent.isEmpty() && !extent.isInfinite() && haveChanges_)
        startBake(small, full, progress, needUndo);
    clearMaskOutsideUndo();
}

void CIZuradEriraView::startBake(const ci::Image& small, const ci::Image& full, bool progress,
                                 bool needUndo)
{
    setHaveChanges(false);
    UndoSteps::withoutRegistration(undoManager_,
                                   [&] { updateCurrentImageWithImageA(small, full); });
    if (needUndo) {
        registerPreparedPathForUndo();
        undoMask();
        applyMask({});
    }
    baker_->bake(full, bitsPerComponent_, colorSpaceRef_, [this](const CanvasBaker::Bake& bake) {
        finishSavingCurrentStateInBackground(bake);
    });
    if (progress && owner_)
        owner_->startSmallProgress();
    setHaveChanges(false);
}

void CIZuradEriraView::clearMaskOutsideUndo()
{
    UndoSteps::withoutRegistration(undoManager_, [this] {
        undoMask();
        applyMask({});
    });
}

void CIZuradEriraView::finishSavingCurrentStateInBackground(const CanvasBaker::Bake& bake)
{
    const CanvasBaker::Outcome outcome = baker_->finish(bake.ticket, isDrawing(), haveChanges_);
    if (outcome == CanvasBaker::Outcome::DropDuringStroke) {
        needProgressAfterUndo_ = true;
        // The display graph already holds the baked changes; dropping the picture for good would
        // leave erase and export on the picture before them, and undo blocked.
        baker_->holdDuringStroke(bake);
        return;
    }
    actOnBakeOutcome(outcome, bake.picture);
}

void CIZuradEriraView::settleBakeHeldDuringStroke()
{
    if (!baker_->hasBakeHeldDuringStroke() || isDrawing())
        return;
    const CanvasBaker::Bake held = *baker_->takeBakeHeldDuringStroke();
    // A bake started since then decides instead.
    if (baker_->isPending())
        return;
    using Outcome = CanvasBaker::Outcome;
    actOnBakeOutcome(!baker_->isCurrent(held.ticket) ? Outcome::DropStaleAndSettle
                     : haveChanges_                  ? Outcome::Rebake
                                                     : Outcome::Apply,
                     held.picture);
}

void CIZuradEriraView::actOnBakeOutcome(CanvasBaker::Outcome outcome, const Picture& picture)
{
    using Outcome = CanvasBaker::Outcome;
    if (outcome == Outcome::DropStaleAndSettle && haveChanges_)
        outcome = Outcome::Rebake;
    switch (outcome) {
    case Outcome::DropDuringStroke:
    case Outcome::DropSuperseded:
    case Outcome::DropStale:
        break;
    case Outcome::Rebake:
        if (owner_)
            owner_->startSmallProgress();
        setHaveChanges(true);
        rebakeKeepingEraseMarks();
        break;
    case Outcome::DropStaleAndSettle:
    case Outcome::Apply:
        if (owner_)
            owner_->stopSmallProgress();
        if (outcome == Outcome::Apply)
            applyNewImage(picture);
        postNotification(kDidFinishGenerating);
        break;
    }
}

void CIZuradEriraView::rebakeKeepingEraseMarks()
{
    // Erase marks do not change the baked picture, and a bake clears the mask: marks painted
    // while the previous bake ran are put back, so a deferred erase still finds them.
    const ci::Image marks = mode_ == MarkForErase ? maskLayer_->image() : ci::Image();
    fastSaveCurrentStateWithProgress(false);
    if (marks.isNull())
        return;
    maskLayer_->setImage(marks);
    maskLayer_->markForResync();
    undoMask();
    validateMask();
}

// ---------------------------------------------------------------------------------------------
// Results

Picture CIZuradEriraView::resultImageFullSize(bool fullSize)
{
    if (!haveChanges_)
        return lastModifyedImage_;
    const ci::Image chain = fullSize ? resultGraphFullSize() : currentZoomedCIImage(false);
    if (chain.isNull())
        return lastModifyedImage_;
    return CanvasGraph::render(chain, bitsPerComponent_, colorSpaceRef_);
}

ci::Image CIZuradEriraView::resultGraphFullSize() const
{
    if (!haveChanges_)
        return {};
    const ci::Image chain = currentFullSizeCIImageForDisplay(false);
    // A chain that leaves the baked picture as it is (erase marks alone) needs no render.
    return chain == originAOfPicture_ ? ci::Image() : chain;
}

Picture CIZuradEriraView::fastResultImageFullSize(bool fullSize)
{
    if (baker_->isPending())
        return {};
    return haveChanges_ ? resultImageFullSize(fullSize) : lastModifyedImage_;
}
