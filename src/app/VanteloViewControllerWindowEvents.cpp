// What the window's size and visibility changes do: every resize closes the open lists (posting
// "kWindowDidResize"), lays out compare, and keeps the share popover and the crop strip's
// proportions popover at their buttons; a burst of resizes counts as one live resize. Minimising
// and the application being hidden take compare, quick help and the sharing dialog down, and
// bring compare and the dialog back afterwards, with the upload progress on top when an upload
// runs. Only X11 reports minimising; application hide and unhide happen on no Linux desktop, but
// their handlers stay on their notifications.
#include "app/VanteloViewController.h"

#include "app/imageview/TLImageView.h"
#include "app/palette/PaletteCropStrip.h"
#include "kit/QKDialog.h"
#include "kit/TLButton.h"
#include "kit/TLPopoverWindow.h"
#include "kit/TLPopoverWindowController.h"
#include "kit/TLWindow.h"
#include "platform/foundation/Localisation.h"
#include "sharing/SharingDialog.h"
#include "sharing/SharingWindowController.h"

namespace {

// A resize burst ends after this long without a resize.
constexpr std::chrono::milliseconds kLiveResizeQuiet(200);
// The share popover hangs this far below its button.
constexpr double kSharePopoverGap = 10.0;
const QString kSharingMessage = QStringLiteral("VanteloSharing");

} // namespace

void VanteloViewController::windowDidResize(QWidget* /*window*/)
{
    if (!isLiveResize_)
        windowWillStartLiveResize();
    liveResizeEndCall_.start(kLiveResizeQuiet, [this] { windowDidEndLiveResize(); });
    // The canvas and its scrollers follow the content view (layoutContentView).
    if (tool_ != kPainterTool && responderView_)
        responderView_->centerImage(false);
    layoutCompareView(true);
    validateResizebleButtons();
    removePopovers();
    if (PaletteCropStrip* strip = cropStrip())
        strip->validateCropPopoverPosition();
    moveSharePopover();
}

void VanteloViewController::moveSharePopover()
{
    TLPopoverWindow* popover = sharingPopoverWindow();
    auto* share = window_ ? window_->findChild<TLButton*>(QStringLiteral("shareButton")) : nullptr;
    QWidget* content = contentView();
    if (!popover || !popover->isVisible() || !share || !content)
        return;
    // The button's frame in the content view, y-up: the popover's point is below its bottom edge.
    const QPoint topLeft =
        share->mapTo(window_.get(), QPoint()) - content->mapTo(window_.get(), QPoint());
    const double bottom = content->height() - (topLeft.y() + share->height());
    sharingPopoverController_->movePopoverToPoint(
        {topLeft.x() + share->width() / 2.0, bottom - kSharePopoverGap});
}

void VanteloViewController::windowWillStartLiveResize()
{
    // The resize that starts the burst closes the open lists itself (removePopovers posts
    // "kWindowDidResize").
    isLiveResize_ = true;
}

void VanteloViewController::windowDidEndLiveResize()
{
    isLiveResize_ = false;
}

void VanteloViewController::windowDidMiniaturize(QWidget* /*window*/)
{
    leaveCompareForWindowChange();
    exitFromHelp();
    takeSharingDialogDown(true);
    removePopovers();
}

void VanteloViewController::windowDidDeminiaturize(QWidget* /*window*/)
{
    if (isDisabledInteraction_ && !qkDialogSharing_)
        rearrangeTopView();
    restoreAfterWindowChange();
}

void VanteloViewController::applicationWillHide()
{
    leaveCompareForWindowChange();
    exitFromHelp();
    takeSharingDialogDown(false);
}

void VanteloViewController::applicationDidUnhide()
{
    windowDidDeminiaturize(window_.get());
}

void VanteloViewController::leaveCompareForWindowChange()
{
    if (!compareView_)
        return;
    buttonCompareClick();
    needBackToCompare_ = true;
}

void VanteloViewController::takeSharingDialogDown(bool keepView)
{
    if (!qkDialogSharing_)
        return;
    isSharingShowed_ = true;
    if (keepView)
        qkDialogSharing_->hideView();
    else
        qkDialogSharing_->view()->setParent(nullptr);
}

void VanteloViewController::restoreAfterWindowChange()
{
    returnToCompare();
    restoreSharingDialog();
}

void VanteloViewController::returnToCompare()
{
    if (!needBackToCompare_)
        return;
    needBackToCompare_ = false;
    buttonCompareClick();
}

void VanteloViewController::restoreSharingDialog()
{
    if (!qkDialogSharing_ || !isSharingShowed_)
        return;
    setWindowResizable(false);
    qkDialogSharing_->setDelegate(this);
    qkDialogSharing_->showInView(contentView(), tr_key(kSharingMessage));
    // The dialog came back over the upload's progress: the progress goes on top again.
    if (sharingController_ && sharingController_->pane().uploadProgressViewController())
        sharingController_->pane().showUploadProgress();
    isSharingShowed_ = false;
}

void VanteloViewController::rearrangeTopView()
{
    QWidget* content = contentView();
    if (!content)
        return;
    const QList<QWidget*> views = content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The last child is the one on top.
    if (!views.isEmpty())
        views.last()->raise();
}
