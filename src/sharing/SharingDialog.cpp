/*
 * Builds the sharing pane, wraps its view in a style-0 dialog shown over the host and, in the
 * destructor, takes them apart in a fixed order: view out, delegate cut, pane deleted on a later
 * turn, dialog dismissed last.
 */
#include "sharing/SharingDialog.h"

#include "kit/QKDialog.h"
#include "platform/ui/YFlip.h"
#include "sharing/SharingTypeInfo.h"
#include "sharing/SharingWindowController.h"

SharingDialog::SharingDialog(int sharingType, const Picture& picture,
                             TLWindowControllerDelegate* paneDelegate,
                             QKDialogDelegate* dialogDelegate, QWidget* host,
                             SharingPanelRegistry& registry)
    : pane_(std::make_unique<SharingWindowController>(sharingType, registry)),
      dialog_(std::make_unique<QKDialog>(0))
{
    pane_->setDelegate(paneDelegate);
    pane_->setSharingImage(picture);
    dialog_->setDelegate(dialogDelegate);
    if (const SharingTypeInfo* service = SharingTypeInfo::forType(sharingType))
        dialog_->setDialogSize(service->dialogSize);
    QWidget* paneView = pane_->view();
    dialog_->addSubview(paneView);
    // Shown before the pane is placed, so the pane's width and height read below are those it has
    // inside the shown dialog.
    dialog_->showInView(host, kMessage);
    // Placed once the dialog has its size, under the dialog's close button.
    geo::setFrame(*paneView, {SharingWindowController::kOffsetInDialog,
                              {double(paneView->width()), double(paneView->height())}});
    // Put below the dialog's other subviews, so they stay above the pane.
    paneView->lower();
}

SharingDialog::~SharingDialog()
{
    if (QWidget* paneView = pane_->viewIfLoaded()) {
        paneView->hide();
        // Unparented so that dismissing the dialog does not delete the pane's view along with it.
        paneView->setParent(nullptr);
    }
    // Cut before the deferred delete, so the pane tells the main window nothing more.
    pane_->setDelegate(nullptr);
    pane_.release()->deleteLater();
    QKDialog::dismiss(std::move(dialog_));
}
