// The sharing pane's upload progress: a plain progress pane (no facts) in a style-1 in-window
// dialog over the main window's content view, from a panel's start notice to its finish notice
// or the user's cancel. A second start notice replaces dialog and pane with new ones from 0; the
// main window shows the progress again, at its percent, over the sharing dialog it brought back
// after a window change.
#include "sharing/SharingWindowController.h"

#include "kit/QKDialog.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"
#include "sharing/SharingListPopover.h"
#include "sharing/SharingServiceProtocol.h"
#include "sharing/SharingTypeInfo.h"

void SharingWindowController::showUploadProgress()
{
    // Shown again over a dialog that came back on top of it: the upload goes on from where it was.
    const double uploaded = uploadedPercent();
    hideProgressDialog();
    uploadProgressViewController_ = std::make_unique<ProgressViewController>(false);
    uploadProgressViewController_->setDelegate(this);
    uploadProgressViewController_->setTitle(getUploadingProgressTitle());
    QWidget* pane = uploadProgressViewController_->view();
    if (uploaded > 0)
        uploadProgressViewController_->updateProgress(uploaded);
    currentDialog_ = std::make_unique<QKDialog>(1);
    currentDialog_->setDelegate(this);
    currentDialog_->setDialogSize({double(pane->width()), double(pane->height())});
    currentDialog_->addSubview(pane);
    if (QWidget* host = SharingListPopover::hostContentView(view_))
        currentDialog_->showInView(host);
}

void SharingWindowController::startUploadProgress()
{
    hideProgressDialog();
    showUploadProgress();
}

double SharingWindowController::uploadedPercent() const
{
    const QKProgressBar* bar = uploadProgressViewController_
                                   ? uploadProgressViewController_->progressIndicator()
                                   : nullptr;
    return bar ? bar->doubleValue() : 0.0;
}

QString SharingWindowController::getUploadingProgressTitle() const
{
    const SharingTypeInfo* service = SharingTypeInfo::forType(currentPanelType());
    if (service == nullptr || service->progressTitleKey.isEmpty())
        return kNoPanelProgressTitle;
    return tr_key(service->progressTitleKey);
}

void SharingWindowController::finishUploading()
{
    if (uploadProgressViewController_)
        uploadProgressViewController_->processFinish();
    if (buttonUpload_)
        buttonUpload_->setEnabled(true);
}

void SharingWindowController::updateUploadProgress(unsigned percent)
{
    if (uploadProgressViewController_)
        uploadProgressViewController_->updateProgress(double(percent));
}

void SharingWindowController::tlUpladingFacebookViewControllerUploadPercents(
    TLFacebookViewController*, unsigned percent)
{
    updateUploadProgress(percent);
}

void SharingWindowController::tlUpladingTwitterViewControllerUploadPercents(
    TLTwitterViewController*, unsigned percent)
{
    updateUploadProgress(percent);
}

void SharingWindowController::tlUpladingTumblrViewControllerUploadPercents(TLTumblrViewController*,
                                                                           unsigned percent)
{
    updateUploadProgress(percent);
}

void SharingWindowController::tlUpladingFlickrViewControllerUploadPercents(TLFlickrViewController*,
                                                                           unsigned percent)
{
    updateUploadProgress(percent);
}

void SharingWindowController::modalViewControllerDidFinish(ProgressViewController* controller,
                                                           bool isCanceled)
{
    if (isCanceled && currentPanel_)
        currentPanel_->cancelRequest();
    if (controller != nullptr && controller == uploadProgressViewController_.get())
        hideProgressDialog();
    updateControls();
}

void SharingWindowController::hideProgressDialog()
{
    // The progress pane may be the caller (its Cancel button, its finish), so it goes on the next
    // turn; its view sits in the dialog and goes with it, before the faded dialog is deleted.
    if (uploadProgressViewController_) {
        uploadProgressViewController_->setDelegate(nullptr);
        uploadProgressViewController_.release()->deleteLater();
    }
    QKDialog::dismiss(std::move(currentDialog_));
}
