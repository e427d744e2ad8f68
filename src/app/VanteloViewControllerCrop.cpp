// The crop, rotate and flip commands of the main window: entering and leaving the crop mode (its
// questions, the controls it turns off, the crop strip under the crop view), applying the crop
// as one undo step, quarter turns and flips as undo steps, the end of a rotation gesture, the
// proportions and their lock, and the crop view's reports.
//
// Applying never blocks the window: the crop is taken from the crop view once its quarter turns
// are in, rendered on a worker thread under the small spinner, and installed with its undo step
// back on the main thread, unless the window, the tool or the picture changed meanwhile.
//
// Undoing or redoing a mode switch replays it with no sender and asks nothing: the retouch
// question is skipped then, and the retouch left as it is.
#include "app/VanteloViewController.h"

#include "app/cropping/CropProportionsList.h"
#include "app/imageinfo/TLImageInfoView.h"
#include "app/imageview/TLImageView.h"
#include "app/palette/DrawingToolbarController.h"
#include "app/palette/PaletteCropStrip.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/SkinImage.h"
#include "kit/SkinImageView.h"
#include "kit/TLButton.h"
#include "kit/TLButtonController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/YFlip.h"

#include <QMessageBox>

#include <cmath>

namespace {

// The largest crop applied, in pixels.
constexpr double kMaximumCropPixels = 40'000'000.0;
// The canvas's mode while the crop tool is on.
constexpr int kCropCanvasMode = 4;
// How long the lock's stripes take to fade.
constexpr double kStripesFadeSeconds = 0.25;
// Mode buttons' tags and the canvas modes they stand for.
constexpr long kRetouchTag = 1;
// The tags come from the mode buttons' controller, and canvasModeOfSelectedButton maps them to the
// canvas modes below. Any other tag, or no controller, maps to mode 0.
constexpr long kAdjustTag = 2;
constexpr int kRetouchCanvasMode = 2;
constexpr int kAdjustCanvasMode = 3;

// Posted by askToApplyCropBeforeLeaving each time leaving the crop mode goes ahead, whether or not
// a question was asked.
const QString kCancelChangesForRotationTab = QStringLiteral("CancelChangesForRotationTab");
// Posted after a Yes to the retouch question, once the canvas state has been saved.
const QString kRetouchApplyButtonsReseted = QStringLiteral("retouchApplyButtonsReseted");
// Stores the chosen row of the proportions list as an integer. If the key is absent,
// storedProportionIndex reads -1.
const QString kCropProportionsKey = QStringLiteral("k_Crop_Proportions_Popover_Selected_Cell_Key");

// Gives the upper bound for any stored proportion index before it is used to index
// cropProportionsArray or set the view's constraint.
int proportionCount()
{
    return int(PaletteCropStrip::cropProportionsArray().size());
}

} // namespace

// ---- Set-up

void VanteloViewController::setUpCropCommands()
{
    // The list asks selectedProportionRow which row to highlight. A pick goes to
    // setCropProportionTitleForIndex, which stores the row and applies the constraint.
    cropProportionsList_ = std::make_unique<CropProportionsList>(
        [this] { return selectedProportionRow(); },
        [this](int index) { setCropProportionTitleForIndex(index); });
    // Default renderer. Each render captures cropRenderer_ when it is dispatched, so
    // setCropRenderer affects only later renders.
    cropRenderer_ = [](const CropRendering::CropRequest& request) {
        return CropRendering::croppedImage(request);
    };
    cropModeButton_->setEnabled(true);
    connect(cropModeButton_, &TLButton::clicked, this,
            [this] { cropButtonClick(cropModeButton_); });
    // The menu item is enabled only while a photo is open and the controller is not the Photoshop
    // plug-in.
    actions_[QStringLiteral("buttonCropClick")] = {
        [this] { return isPhotoOpen() && !isPhotoshopPlugin_; },
        [this](QAction* sender) { cropButtonClick(sender); }};
}

// ---- Entering and leaving the crop mode

void VanteloViewController::cropButtonClick(QObject* sender)
{
    // With no photo the tool can't be entered, so the button is put back to its off state and
    // nothing is registered.
    if (tool_ != kCropTool && !isPhotoOpen()) {
        cropModeButton_->setState(0);
        return;
    }
    if (tool_ == kCropTool) {
        // True means the user chose to apply and the strip's apply has been started. The mode
        // stays as it is and no undo step is registered here.
        if (askToApplyCropBeforeLeaving(sender))
            return;
        leaveCropMode();
    } else {
        enterCropMode();
    }
    // The replay runs with a null sender, so it asks nothing. It toggles the mode back and
    // registers again, which gives the opposite step.
    if (undoManager_)
        undoManager_->registerUndo(this, [this] { cropButtonClick(nullptr); });
}

// False when there is no undo manager.
bool VanteloViewController::isReplayingUndo() const
{
    return undoManager_ && (undoManager_->isUndoing() || undoManager_->isRedoing());
}

// Returns the alert runner's answer, or 0 without a toolbar or runner. Callers act only on 1, so
// missing UI counts as No.
int VanteloViewController::askCropQuestion(const QString& messageKey, const QString& yesKey,
                                           const QString& noKey)
{
    if (!drawingToolbar_ || !drawingToolbar_->alertRunner())
        return 0;
    return drawingToolbar_->alertRunner()(tr_key(messageKey), tr_key(yesKey), tr_key(noKey));
}

// Asks only when the apply button is enabled, a sender is given and no undo or redo is replaying.
// Returns true only on Yes. Every other path posts the cancel notification and returns false so
// the caller leaves.
bool VanteloViewController::askToApplyCropBeforeLeaving(QObject* sender)
{
    PaletteCropStrip* strip = cropStrip();
    const bool ready = strip && strip->applyCropButton() && strip->applyCropButton()->isEnabled();
    if (ready && sender && !isReplayingUndo()) {
        const int answer = askCropQuestion(QStringLiteral("CropController_ApplyCrop"),
                                           QStringLiteral("CropController_Yes"),
                                           QStringLiteral("CropController_No"));
        if (answer == 1) {
            strip->applyCropClick();
            return true;
        }
    }
    NotificationCenter::defaultCenter().post(kCancelChangesForRotationTab, this);
    return false;
}

// The steps mirror enterCropMode. Controls come back, and the canvas returns to the mode of the
// selected button (tag 1 gives 2, tag 2 gives 3, otherwise 0). The strip's rotation tool is reset
// last.
void VanteloViewController::leaveCropMode()
{
    setCropModeControlsEnabled(true);
    if (CIZuradEriraView* canvas = painterView())
        canvas->setMode(canvasModeOfSelectedButton());
    setTool(kPainterTool);
    // Not animated, so the view takes back the toolbar's height and the toolbar is detached at
    // once.
    hideCropToolbarAnimated(false);
    cropModeButton_->setState(0);
    if (PaletteCropStrip* strip = cropStrip())
        strip->resetCropRotationTool();
}

// On replay the retouch question is skipped and the retouch left as it is. Otherwise the question
// comes before the controls are turned off.
void VanteloViewController::enterCropMode()
{
    if (!isReplayingUndo())
        askToApplyRetouchBeforeCropping();
    setCropModeControlsEnabled(false);
    if (CIZuradEriraView* canvas = painterView())
        canvas->setMode(kCropCanvasMode);
    setTool(kCropTool);
    // If there is no strip, content view or crop view, the toolbar isn't shown, but the crop tool
    // and canvas mode are still on.
    showCropToolbarAnimated(false);
    cropModeButton_->setState(1);
}

// Asks only when the retouch apply button exists and is enabled. Yes saves the canvas state, posts
// the reset notification and disables the retouch apply buttons. After either answer the toolbar's
// retouch reset runs, after the save on Yes.
void VanteloViewController::askToApplyRetouchBeforeCropping()
{
    if (!drawingToolbar_ || !drawingToolbar_->applyRetouchButton() ||
        !drawingToolbar_->applyRetouchButton()->isEnabled())
        return;
    if (askCropQuestion(QStringLiteral("Apply Retouch Changes?"), QStringLiteral("Yes"),
                        QStringLiteral("No")) == 1) {
        if (CIZuradEriraView* canvas = painterView())
            canvas->fastSaveCurrentStateWithProgress(false);
        NotificationCenter::defaultCenter().post(kRetouchApplyButtonsReseted, this);
        drawingToolbar_->setEnabledStateForRetouchApplyButtons(false);
    }
    drawingToolbar_->resetButtonRetouchClick();
}

// Each control is skipped when absent, so a partly built window can still switch modes.
void VanteloViewController::setCropModeControlsEnabled(bool enabled)
{
    if (drawingToolbar_) {
        if (enabled)
            drawingToolbar_->enable();
        else
            drawingToolbar_->disable();
    }
    if (buttonController_)
        buttonController_->setEnabled(enabled);
    if (advancedCompareButton_)
        advancedCompareButton_->setEnabled(enabled);
}

// For example, tag 2 returns 3. With no button controller the tag is 0, so the result is 0.
int VanteloViewController::canvasModeOfSelectedButton() const
{
    const long tag = buttonController_ ? buttonController_->selectedButtonTag() : 0;
    if (tag == kRetouchTag)
        return kRetouchCanvasMode;
    if (tag == kAdjustTag)
        return kAdjustCanvasMode;
    return 0;
}

// Disabling the apply button first means askToApplyCropBeforeLeaving finds nothing ready. The null
// sender also keeps it from asking. Leaving through cropButtonClick registers its own undo step
// for the mode switch.
void VanteloViewController::cancelCropButtonClick()
{
    if (PaletteCropStrip* strip = cropStrip(); strip && strip->applyCropButton())
        strip->applyCropButton()->setEnabled(false);
    cropModeButton_->setState(0);
    if (tool_ == kCropTool)
        cropButtonClick(nullptr);
}

// ---- Applying the crop

void VanteloViewController::applyCropClick(QObject* /*sender*/)
{
    // Does nothing without a strip or crop view, or while a render is still running, since
    // applyingCrop_ blocks a second apply.
    PaletteCropStrip* strip = cropStrip();
    if (!strip || !responderView_ || applyingCrop_)
        return;
    // Sizes typed and not yet committed count.
    for (QKTextView* field : {strip->cropResolutionX(), strip->cropResolutionY()}) {
        if (field && field->hasFocus())
            field->endEditing();
    }
    // The button stays off until the render ends. Only a size error turns it back on here.
    strip->applyCropButton()->setEnabled(false);
    // Multiplied in double so large sizes can't overflow an int. For example, 8000 × 6000 =
    // 48,000,000 is above the 40,000,000 limit and gives the error, which re-enables the button.
    const double pixels = double(strip->cropResolutionX()->startIntValue()) *
                          double(strip->cropResolutionY()->startIntValue());
    if (pixels > kMaximumCropPixels) {
        showCropErrorWithMessage(tr_key("kCropBigSizeAlertText"), tr_key("kCropBigSizeInfoString"));
        return;
    }
    // Set before the render starts. finishCropApply clears it and stops the spinner.
    applyingCrop_ = true;
    startSmallProgress();
    renderCropWhenTurnsAreIn();
}

// Each call drops any earlier wait, so at most one imageReplaced connection exists. While the view
// still has a pending rotation, it waits for the next replaced image and tries again.
void VanteloViewController::renderCropWhenTurnsAreIn()
{
    disconnect(cropTurnsWait_);
    TLImageView* view = responderView_;
    if (!view) {
        // Without a crop view there is nothing to render, so the flag and spinner are reset at
        // once.
        finishCropApply();
        return;
    }
    if (view->hasPendingRotation()) {
        cropTurnsWait_ = connect(view, &TLImageView::imageReplaced, this,
                                 [this] { renderCropWhenTurnsAreIn(); });
        return;
    }
    // The request is built on the main thread from the view. The worker gets only the request and
    // a copy of the renderer.
    const CropRendering::CropRequest request = view->cropRequest();
    const QPointer<VanteloViewController> self(this);
    Dispatch::global().async([self, request, render = cropRenderer_] {
        // Held in a shared pointer so the main-thread closure captures only the pointer.
        auto result = std::make_shared<std::optional<CropRendering::CropResult>>(render(request));
        Dispatch::main().async([self, request, result] {
            // If the controller is gone, nothing is installed.
            if (self)
                self->installRenderedCrop(request, *result);
        });
    });
}

// Installs the crop with one undo step that puts back the picture shown before it. The crop mode
// is then left.
void VanteloViewController::installRenderedCrop(
    const CropRendering::CropRequest& request, const std::optional<CropRendering::CropResult>& crop)
{
    // Called first so the spinner stops and the flag clears on every path, stale results included.
    finishCropApply();
    TLImageView* view = responderView_;
    // The window is closing, the crop mode was left, or the picture changed: the crop is stale.
    if (closing_ || tool_ != kCropTool || !view || view->image() != request.source)
        return;
    // An empty result changes no picture, but the crop mode is still left below.
    if (crop) {
        const Picture kept = view->image();
        if (undoManager_) {
            undoManager_->beginUndoGrouping();
            undoManager_->setActionName(tr_key("Crop"));
            const QPointer<TLImageView> cropView(view);
            // Undo restores the kept picture into the view. The QPointer skips this if the view
            // has been deleted by then.
            undoManager_->registerUndo(view, [cropView, kept] {
                if (cropView)
                    cropView->setImage(kept, true);
            });
        }
        view->installCrop(*crop);
        // Keeps the controller's picture in step with the view's newly cropped one.
        _setImage(view->image(), false);
        if (PaletteCropStrip* strip = cropStrip(); strip && strip->rotationDegrees())
            strip->rotationDegrees()->setStringValue(QStringLiteral("%1°").arg(0));
        if (undoManager_)
            undoManager_->endUndoGrouping();
        // The crop already carries the quarter turns and flips, so none remain to apply.
        needApplyRotateChanges_ = false;
    }
    cancelCropButtonClick();
}

// Always drops the rotation wait. The spinner is stopped only if an apply was running, so a second
// call only disconnects.
void VanteloViewController::finishCropApply()
{
    disconnect(cropTurnsWait_);
    if (!applyingCrop_)
        return;
    applyingCrop_ = false;
    stopSmallProgress();
}

void VanteloViewController::setCropRenderer(CropRenderer renderer)
{
    cropRenderer_ = std::move(renderer);
}

// An empty message does nothing, not even re-enabling the button. Otherwise the apply button comes
// back on so another size can be tried.
void VanteloViewController::showCropErrorWithMessage(const QString& message, const QString& info)
{
    if (message.isEmpty())
        return;
    if (PaletteCropStrip* strip = cropStrip(); strip && strip->applyCropButton())
        strip->applyCropButton()->setEnabled(true);
    QMessageBox* alert = showAlertSheet(message, info, tr_key("Ok"));
    alert->setObjectName(QStringLiteral("cropAlert"));
}

// ---- Quarter turns and flips

void VanteloViewController::rotateLeftButtonClick()
{
    rotateByQuarter(&TLImageView::rotateLeft, QStringLiteral("Rotate Left"),
                    &VanteloViewController::rotateRightButtonClick);
}

void VanteloViewController::rotateRightButtonClick()
{
    rotateByQuarter(&TLImageView::rotateRight, QStringLiteral("Rotate Right"),
                    &VanteloViewController::rotateLeftButtonClick);
}

// Each quarter turn registers its opposite as the undo step. When the turn returns an angle of 0,
// no step is registered outside a replay.
void VanteloViewController::rotateByQuarter(double (TLImageView::*turn)(bool),
                                            const QString& actionKey,
                                            void (VanteloViewController::*inverse)())
{
    if (!responderView_)
        return;
    const double angle = (responderView_->*turn)(true);
    // Back upright needs no step of its own, except when replaying: Redo (or Undo) needs the
    // inverse to come back.
    if (angle == 0 && !isReplayingUndo())
        return;
    // The opposite is called through the member pointer on this controller. When it runs during
    // undo, it registers again and so gives the redo step.
    registerRotateStep(actionKey, [this, inverse] { (this->*inverse)(); });
}

// A flip is its own inverse, so the undo step repeats the same flip. The step is registered before
// the flip, even when there is no crop view.
void VanteloViewController::flipHorizontalClick()
{
    registerRotateStep(QStringLiteral("Flip Horizontal"), [this] { flipHorizontalClick(); });
    if (responderView_)
        responderView_->flipHorizontal(true);
}

void VanteloViewController::flipVerticalClick()
{
    registerRotateStep(QStringLiteral("Flip Vertical"), [this] { flipVerticalClick(); });
    if (responderView_)
        responderView_->flipVertical(true);
}

// The group wraps the name and the step as one undoable action. Without an undo manager, the
// buttons are still validated and the flag is still set.
void VanteloViewController::registerRotateStep(const QString& actionKey,
                                               std::function<void()> inverse)
{
    if (undoManager_) {
        undoManager_->beginUndoGrouping();
        undoManager_->setActionName(tr_key(actionKey));
        undoManager_->registerUndo(this, std::move(inverse));
    }
    validateUndoRedoButtonsState();
    // Cleared again only when a crop is installed.
    needApplyRotateChanges_ = true;
    if (undoManager_)
        undoManager_->endUndoGrouping();
}

// Reduces the gesture's angle to between -360 and 360, for example 450 to 90 and -400 to -40. An
// angle of exactly 360 stays 360. It then registers one step for each started 90 degrees: 135
// gives two steps, 90 gives one.
void VanteloViewController::finalizeRotationGesture()
{
    if (!responderView_)
        return;
    double angle = responderView_->currentValidatedRotationDegree();
    while (angle > 360)
        angle -= 360;
    while (angle < -360)
        angle += 360;
    if (angle != 0 && undoManager_) {
        undoManager_->beginUndoGrouping();
        undoManager_->setActionName(tr_key("Rotate"));
        // Each step replays a right quarter turn when the angle is positive and a left one when it
        // is negative.
        const bool turnedRight = angle > 0;
        for (double left = std::abs(angle); left > 0; left -= 90) {
            undoManager_->registerUndo(this, [this, turnedRight] {
                if (turnedRight)
                    rotateRightButtonClick();
                else
                    rotateLeftButtonClick();
            });
        }
        validateUndoRedoButtonsState();
        undoManager_->endUndoGrouping();
    }
    // Applied even when the angle is 0 or there is no undo manager.
    responderView_->applyRotationByAngle(angle);
}

// ---- Proportions

int VanteloViewController::storedProportionIndex() const
{
    return defaults_.contains(kCropProportionsKey) ? int(defaults_.integer(kCropProportionsKey))
                                                   : -1;
}

// The stored row counts only while the view has a proportion constraint. Otherwise, or with
// nothing stored, row 0 is highlighted.
int VanteloViewController::selectedProportionRow() const
{
    const int stored = storedProportionIndex();
    const bool locked = responderView_ && responderView_->proportionsConstrain() != 0;
    return stored >= 0 && locked ? stored : 0;
}

// A stored index other than 0 shows the lock. Only an index inside the list is applied to the
// view: with 5 entries, a stored 3 sets constraint 3, while a stored 7 shows the lock and leaves
// the constraint as it was. With no key, the constraint is cleared and the lock shown off.
void VanteloViewController::updateProportion()
{
    bool locked = false;
    if (defaults_.contains(kCropProportionsKey)) {
        const int index = storedProportionIndex();
        locked = index != 0;
        if (index >= 0 && index < proportionCount() && responderView_)
            responderView_->setProportionsConstrain(index);
    } else if (responderView_) {
        responderView_->setProportionsConstrain(0);
    }
    showLock(locked);
}

// The locked state shows lock_on with lock_off as the alternate image, and the reverse otherwise.
// The stripes fade to fully shown or hidden over 0.25 seconds.
void VanteloViewController::showLock(bool locked)
{
    PaletteCropStrip* strip = cropStrip();
    if (!strip || !strip->lockButton())
        return;
    const QString shown = locked ? QStringLiteral("lock_on") : QStringLiteral("lock_off");
    const QString alternate = locked ? QStringLiteral("lock_off") : QStringLiteral("lock_on");
    strip->lockButton()->setImage(SkinImage::named(shown));
    strip->lockButton()->setAlternateImage(SkinImage::named(alternate));
    Animation::fade(strip->lockOnStripes(), locked ? 1.0 : 0.0, kStripesFadeSeconds);
}

// Toggles the lock. Unlocking clears the constraint and titles the first entry but keeps the
// stored index, so locking again restores it.
void VanteloViewController::lockProportionsClick(QObject* /*sender*/)
{
    PaletteCropStrip* strip = cropStrip();
    if (!strip || !responderView_)
        return;
    if (responderView_->proportionsConstrain() != 0) {
        showLock(false);
        responderView_->setProportionsConstrain(0);
        strip->proportionsComboBox()->setTitle(PaletteCropStrip::cropProportionsArray().first());
        return;
    }
    showLock(true);
    // Absent (-1) or 0 would lock onto no proportion, so row 1 is stored first.
    if (storedProportionIndex() <= 0) {
        defaults_.setInteger(kCropProportionsKey, 1);
        defaults_.synchronize();
    }
    updateProportion();
    const int index = storedProportionIndex();
    if (index >= 0 && index < proportionCount())
        strip->proportionsComboBox()->setTitle(PaletteCropStrip::cropProportionsArray().at(index));
}

// The index is stored even when it is out of range. The title changes only for a valid index, and
// updateProportion then sets the constraint and lock; 0 unlocks.
void VanteloViewController::setCropProportionTitleForIndex(int index)
{
    defaults_.setInteger(kCropProportionsKey, index);
    defaults_.synchronize();
    PaletteCropStrip* strip = cropStrip();
    if (strip && strip->proportionsComboBox() && index >= 0 && index < proportionCount())
        strip->proportionsComboBox()->setTitle(PaletteCropStrip::cropProportionsArray().at(index));
    updateProportion();
}

void VanteloViewController::resetCropProportions()
{
    setCropProportionTitleForIndex(0);
}

// Shows or hides the list anchored at the sender. The flag mirrors whether the list is showing
// after the toggle.
void VanteloViewController::proportionsComboBoxDidChange(QObject* sender)
{
    cropProportionsList_->toggle(contentView(), qobject_cast<QWidget*>(sender));
    cropProportionsPopupActive_ = cropProportionsList_->isActive();
}

// ---- The crop view's reports

void VanteloViewController::cropResolutionWidth(unsigned width, unsigned height, TLImageView* view)
{
    // Reports from any view other than the crop view are ignored. These start values are what
    // applyCropClick multiplies against the pixel limit.
    PaletteCropStrip* strip = cropStrip();
    if (view != responderView_ || !strip || !strip->cropResolutionX())
        return;
    strip->cropResolutionX()->setStartIntValue(width);
    strip->cropResolutionY()->setStartIntValue(height);
}

// The info view takes the percent from any view with a picture, truncated: a scale of 0.333 shows
// 33. Resize buttons are checked only for the crop view.
void VanteloViewController::imageScaleDidChange(double scale, TLImageView* view)
{
    if (infoView_ && view && !view->image().isNull())
        infoView_->setScalePercent(int(scale * 100.0));
    if (view == responderView_)
        validateResizebleButtons();
}

// While a render runs, the apply button stays off whatever enabled says.
void VanteloViewController::setStateForCropButton(bool enabled)
{
    if (PaletteCropStrip* strip = cropStrip(); strip && strip->applyCropButton())
        strip->applyCropButton()->setEnabled(enabled && !applyingCrop_);
}

// The strip belongs to the drawing toolbar. Without a toolbar every caller gets null and skips its
// work.
PaletteCropStrip* VanteloViewController::cropStrip() const
{
    return drawingToolbar_ ? &drawingToolbar_->cropStrip() : nullptr;
}

// ---- The crop strip under the crop view

void VanteloViewController::showCropToolbarAnimated(bool animated)
{
    // Moves the strip's toolbar into the content view and shrinks the crop view by its height. For
    // example, a view at y 0 with height 800 and a 40-high toolbar becomes y 40, height 760.
    PaletteCropStrip* strip = cropStrip();
    QWidget* content = contentView();
    if (!strip || !content || !responderView_)
        return;
    QKView* toolbar = strip->cropToolbar();
    toolbar->setParent(content);
    strip->setCropProportionsButtonTitleForSelectedPropportion(0);
    const double height = toolbar->height();
    geo::Rect viewFrame = geo::frameOf(*responderView_);
    viewFrame.origin.y += height;
    viewFrame.size.height -= height;
    const geo::Rect toolbarFrame = cropToolbarFrame(*toolbar);
    // Animated: the toolbar starts a full height above its place and slides in. YFlip converts its
    // frame into the Qt position the animation targets.
    if (animated) {
        responderView_->setFrame(viewFrame, true);
        geo::setFrame(*toolbar, {toolbarFrame.origin.x, -height, toolbarFrame.size.width, height});
        toolbar->show();
        Animation::animate(
            toolbar, "pos",
            geo::YFlip::aroundFrameOf(*toolbar).toQt(toolbarFrame).topLeft().toPoint(),
            kStripesFadeSeconds);
    } else {
        geo::setFrame(*responderView_, viewFrame);
        // Not animated: the picture is re-centred and fitted to the smaller view at once.
        responderView_->centerImage(false);
        responderView_->zoomToFit(false);
        geo::setFrame(*toolbar, toolbarFrame);
        toolbar->show();
    }
    // Raised so the toolbar sits above the crop view.
    toolbar->raise();
}

geo::Rect VanteloViewController::cropToolbarFrame(const QWidget& toolbar) const
{
    // Along the bottom of the content view, from its place to the palette column.
    const QWidget* content = contentView();
    // For example, a content width of 1200 and a 250-wide palette give a toolbar 950 wide. With no
    // palette view the full width is used.
    const double paletteWidth =
        painterTools_ && painterTools_->paletteView() ? painterTools_->paletteView()->width() : 0;
    // With no content view the toolbar keeps its own width.
    const double width = content ? content->width() - paletteWidth : toolbar.width();
    return {double(geo::frameOf(toolbar).origin.x), 0, width, double(toolbar.height())};
}

// Re-lays out a toolbar that is shown. Unlike showing, it sets absolute values: with content 900
// high and a 40-high toolbar, the view gets y 40 and height 860.
void VanteloViewController::layoutCropToolbar()
{
    PaletteCropStrip* strip = cropStrip();
    QWidget* content = contentView();
    if (!strip || !content || !responderView_)
        return;
    QKView* toolbar = strip->cropToolbar();
    // A hidden or detached toolbar means the crop mode is off, so the view is left alone.
    if (toolbar->parentWidget() != content || toolbar->isHidden())
        return;
    geo::setFrame(*toolbar, cropToolbarFrame(*toolbar));
    geo::Rect viewFrame = geo::frameOf(*responderView_);
    viewFrame.origin.y = toolbar->height();
    viewFrame.size.height = content->height() - toolbar->height();
    geo::setFrame(*responderView_, viewFrame);
}

// Does nothing unless the toolbar is in the content view. A second hide therefore can't grow the
// view twice.
void VanteloViewController::hideCropToolbarAnimated(bool animated)
{
    PaletteCropStrip* strip = cropStrip();
    if (!strip || !responderView_)
        return;
    QKView* toolbar = strip->cropToolbar();
    if (toolbar->parentWidget() != contentView())
        return;
    const double height = toolbar->height();
    geo::Rect viewFrame = geo::frameOf(*responderView_);
    viewFrame.origin.y -= height;
    viewFrame.size.height += height;
    // Animated: the toolbar slides up out of view but stays attached and visible. The return skips
    // the detach below.
    if (animated) {
        responderView_->setFrame(viewFrame, true);
        geo::Rect hidden = geo::frameOf(*toolbar);
        hidden.origin.y = -height;
        Animation::animate(toolbar, "pos",
                           geo::YFlip::aroundFrameOf(*toolbar).toQt(hidden).topLeft().toPoint(),
                           kStripesFadeSeconds);
        return;
    }
    geo::setFrame(*responderView_, viewFrame);
    toolbar->hide();
    // Once detached, the toolbar no longer passes the parent check, so later hides and layouts
    // leave the view alone.
    toolbar->setParent(nullptr);
}
