// Waiting in the main window: the erase progress dialog (a progress pane with photo facts in an
// in-window dialog, whose Cancel stops the engine) and the small spinner that covers the window
// while the canvas finishes a full-size picture; and the end of the review request, which shares
// the pane's callback.
//
// The dialog of a run stays until the canvas reports the run's end, also after Cancel; closing
// it touches only the dialog the run opened. The cancel byte is the canvas's, set through it.
#include "app/VanteloViewController.h"

#include "app/LaunchDefaults.h"
#include "app/palette/DrawingToolbarController.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "kit/IndeterminateProgressControl.h"
#include "kit/QKDialog.h"
#include "kit/QKView.h"
#include "kit/TLButton.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/YFlip.h"

namespace {

// Where the pane sits in the dialog's panel (y-up), below the panel's own top strip.
constexpr double kPaneY = -100.0;
// An erase's first result is kept with its source picture and mask: three cache entries.
constexpr int kEntriesBeforeFirstResult = 2;

} // namespace

void VanteloViewController::startProgress()
{
    CIZuradEriraView* canvas = painterView();
    if (canvas)
        canvas->setEnabled(false);
    // The old pane goes first, taking its view out of the old dialog.
    progressViewController_ = std::make_unique<ProgressViewController>(true);
    progressViewController_->setDelegate(this);
    hideCurrentDialog(nullptr);
    currentDialog_ = std::make_unique<QKDialog>(1);
    currentDialog_->setDelegate(this);
    progressDialog_ = currentDialog_.get();
    QWidget* pane = progressViewController_->view();
    currentDialog_->setDialogSize({double(pane->width()), double(pane->height())});
    currentDialog_->addSubview(pane);
    geo::setFrame(*pane, {0.0, kPaneY, double(pane->width()), double(pane->height())});
    QPointer<QKDialog> dialog = currentDialog_.get();
    Dispatch::main().async([this, dialog] {
        if (dialog && contentView())
            dialog->showInView(contentView());
    });
}

void VanteloViewController::stopProgress()
{
    // A cached result shows without a run: there is no pane, and no dialog of its own to close.
    if (!progressViewController_) {
        enableCanvasAfterModalView();
        return;
    }
    modalViewControllerDidFinish(progressViewController_.get(), false);
}

void VanteloViewController::updateProgress(double percent)
{
    if (progressViewController_)
        progressViewController_->updateProgress(percent);
}

void VanteloViewController::modalViewControllerDidFinish(ProgressViewController* controller,
                                                         bool isCanceled)
{
    const bool fromPane = controller && controller == progressViewController_.get();
    if (fromPane && isCanceled) {
        cancelErase();
        return;
    }
    if (fromPane)
        closeProgressDialog();
    enableCanvasAfterModalView();
}

void VanteloViewController::cancelErase()
{
    CIZuradEriraView* canvas = painterView();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    if (!canvas || canvas->eraseImagesDictionary().count() <= kEntriesBeforeFirstResult)
        center.post(CanvasNotifications::kUnselectMethodButtons);
    center.post(DrawingToolbarController::kValidateMethodButtons);
    // The engine stops at its next step; the canvas then calls stopProgress, which closes the
    // pane. The flag is the canvas's: this side keeps no copy of it.
    if (canvas)
        canvas->setCancelInpaintFlag(1);
}

void VanteloViewController::closeProgressDialog()
{
    std::unique_ptr<ProgressViewController> pane = std::move(progressViewController_);
    if (TLButton* cancel = pane->cancelButton())
        cancel->setEnabled(false);
    // Only the dialog this run opened: another may have taken the window's dialog meanwhile.
    if (progressDialog_ && progressDialog_ == currentDialog_.get())
        hideCurrentDialog(std::move(pane));
    progressDialog_ = nullptr;
}

void VanteloViewController::enableCanvasAfterModalView()
{
    if (CIZuradEriraView* canvas = painterView())
        canvas->setEnabled(true);
    if (drawingToolbar_)
        drawingToolbar_->validateEraseButtons();
}

void VanteloViewController::modalViewControllerDidFinish(QWidget* reviewView, bool isCanceled)
{
    if (reviewView && reviewView == reviewAppViewController_) {
        // Declined for good: the request never comes back.
        if (isCanceled) {
            defaults_.setBool(LaunchDefaults::kNeverShowReviewKey, true);
            defaults_.synchronize();
        }
        reviewView->hide();
        reviewView->deleteLater();
        reviewAppViewController_ = nullptr;
        setDisabledInteractions(false);
    }
    enableCanvasAfterModalView();
}

void VanteloViewController::hideCurrentDialog(std::unique_ptr<ProgressViewController> pane)
{
    // The pane owns its view, which sits in the dialog: it goes first, so the dialog never
    // deletes the view under it.
    pane.reset();
    if (!currentDialog_)
        return;
    QPointer<QKDialog> dialog = currentDialog_.release();
    dialog->setDelegate(nullptr);
    dialog->hideDialogWithEndHandler([dialog] {
        if (dialog)
            dialog->deleteLater();
    });
}

void VanteloViewController::startSmallProgress()
{
    if (!smallProgressView_ || !contentView())
        return;
    setDisabledInteractions(true);
    smallProgressView_->setGeometry(contentView()->rect());
    if (!isShowedSmallProgress()) {
        effectCenterProgress_->cell().setSpinning(true);
        smallProgressView_->show();
        smallProgressView_->raise();
    }
}

void VanteloViewController::stopSmallProgress()
{
    setDisabledInteractions(false);
    if (effectCenterProgress_)
        effectCenterProgress_->cell().setSpinning(false);
    if (smallProgressView_)
        smallProgressView_->hide();
}

bool VanteloViewController::isShowedSmallProgress() const
{
    return smallProgressView_ && !smallProgressView_->isHidden() && effectCenterProgress_ &&
           effectCenterProgress_->cell().isSpinning();
}
