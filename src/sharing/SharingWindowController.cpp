// The sharing pane's panels and buttons. One panel is open at a time; the slot remembers its
// sharing type, so a release request is honoured for the type that is open, whichever panel
// object sends it. Released panels are deleted on a later turn, since a panel asks for its
// release from inside its own calls.
#include "sharing/SharingWindowController.h"

#include "kit/QKDialog.h"
#include "kit/ServiceUtils.h"
#include "kit/TLButton.h"
#include "platform/foundation/DeferredDelete.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/SharingServiceProtocol.h"
#include "sharing/SharingTypeInfo.h"

#include <QDir>
#include <QLabel>

// Uses the application-wide store; the three-argument form lets a caller supply another
// UserDefaults.
SharingWindowController::SharingWindowController(int sharingType, SharingPanelRegistry& registry)
    : SharingWindowController(sharingType, registry, UserDefaults::standard())
{
}

SharingWindowController::SharingWindowController(int sharingType, SharingPanelRegistry& registry,
                                                 UserDefaults& defaults)
    : sharingType_(sharingType), registry_(registry), defaults_(defaults),
      resolutionList_(defaults, kResolutionsPopoverSelectedCellKey, kResolutionRowHeight)
{
    // What the open panel allows, not simply on: closing the list must not offer an upload the
    // panel cannot make.
    resolutionList_.setOnClosed([this] { updateControls(); });
}

SharingWindowController::~SharingWindowController()
{
    // Hiding the progress dialog and releasing the panel come before deleting view_. Releasing the
    // panel unparents its view from view_, so deleting view_ does not also delete the panel's
    // widget.
    hideProgressDialog();
    dismissViewControllers();
    resolutionList_.close();
    // The JPEGs the panels wrote for their uploads.
    QDir(QDir(ServiceUtils::applicationCashesDirrectory())
             .filePath(ServiceUtils::sharingPhotosFolderName))
        .removeRecursively();
    // view_ is a QPointer, so this is nullptr, and does nothing, if the view was never built or
    // its dialog already deleted it.
    delete view_.data();
}

TLButton* SharingWindowController::serviceButton(int sharingType) const
{
    const auto button = serviceButtons_.find(sharingType);
    // Gives nullptr for a type without a button, including before loadView has run.
    return button != serviceButtons_.end() ? button->second.data() : nullptr;
}

// Service buttons ---------------------------------------------------------------------------------

void SharingWindowController::buttonFacebookClick()
{
    openPanel(kSharingTypeFacebook);
}

void SharingWindowController::buttonTwitterClick()
{
    openPanel(kSharingTypeTwitter);
}

void SharingWindowController::buttonTumblrClick()
{
    openPanel(kSharingTypeTumblr);
}

void SharingWindowController::buttonFlickrClick()
{
    openPanel(kSharingTypeFlickr);
}

void SharingWindowController::buttonEmailClick()
{
    openPanel(kSharingTypeMail);
}

void SharingWindowController::openPanel(int sharingType)
{
    if (!mayOpenPanel(sharingType))
        return;
    // The old panel is released and its button turned off before the new panel is made. Otherwise
    // two panels would briefly share the pane and both buttons would show "on".
    dismissViewControllers();
    turnOffButtons();
    switchOnButton(sharingType);
    // When makePanel returns null, currentPanelType_ is still set. currentPanelType() reads 0 all
    // the same, because it also checks currentPanel_.
    currentPanel_ = registry_.makePanel(sharingType, *this);
    currentPanelType_ = sharingType;
    // Runs before showPanel, so Upload and Log Out already match the new panel's canUpload.
    updateControls();
    if (currentPanel_)
        showPanel(sharingType);
}

bool SharingWindowController::mayOpenPanel(int sharingType) const
{
    const SharingTypeInfo* service = SharingTypeInfo::forType(sharingType);
    // The network alert shows only for a type that has a panel. Example: with no network, a
    // Twitter click alerts and keeps the open panel. A Mail click never checks the network.
    if (service == nullptr || !registry_.hasPanel(sharingType))
        return false;
    if (service->needsNetwork && !ServiceUtils::connectedToNetwork()) {
        ServiceUtils::displayDropdownAlertViewWithMessage(
            QStringLiteral("kStringNoInternetConnectionAlertText"));
        return false;
    }
    // Clicking the open type's button again does nothing, rather than reopening the panel.
    return currentPanelType() != sharingType;
}

void SharingWindowController::showPanel(int sharingType)
{
    QWidget* panelView = currentPanel_->view();
    // The panel's view is attached only when both it and the pane exist. The title and the
    // registry's step run either way.
    if (panelView != nullptr && view_) {
        framePanelView(*panelView);
        panelView->setParent(view_);
        panelView->show();
    }
    showPanelTitle(sharingType);
    registry_.panelViewAdded(sharingType, *currentPanel_);
}

void SharingWindowController::turnOffButtons()
{
    for (const auto& [type, button] : serviceButtons_) {
        if (button)
            button->setImage(SkinImage::named(SharingTypeInfo::forType(type)->offImageName()));
    }
}

void SharingWindowController::switchOnButton(int sharingType)
{
    TLButton* button = serviceButton(sharingType);
    if (button == nullptr)
        return;
    const SkinImage on = SkinImage::named(SharingTypeInfo::forType(sharingType)->onImageName());
    button->setImage(on);
    button->setAlternateImage(on);
}

void SharingWindowController::showPanelTitle(int sharingType)
{
    const SharingTypeInfo* service = SharingTypeInfo::forType(sharingType);
    if (sharingTitleLabel_)
        sharingTitleLabel_->setText(service->titleIsLocalised ? tr_key(service->title)
                                                              : service->title);
}

void SharingWindowController::dismissViewControllers()
{
    if (currentPanel_)
        currentPanel_->quitController();
    // A panel that did not answer with its release request goes all the same.
    releasePanel(currentPanelType_);
    updateControls();
    if (infoTextField_)
        infoTextField_->hide();
}

void SharingWindowController::releasePanel(int sharingType)
{
    // A request for a type that is not open is ignored, so it cannot drop the panel of another
    // type.
    if (!currentPanel_ || sharingType != currentPanelType_)
        return;
    if (QWidget* panelView = currentPanel_->view()) {
        panelView->hide();
        panelView->setParent(nullptr);
    }
    // Deleted once the call that asked for the release has returned.
    deferredDelete(std::move(currentPanel_));
    currentPanelType_ = 0;
}

// The panels' release requests
// ---------------------------------------------------------------------

void SharingWindowController::tlFacebookViewControllerWantsRelease(TLFacebookViewController*)
{
    panelWantsRelease(kSharingTypeFacebook);
}

void SharingWindowController::tlTwitterViewControllerWantsRelease(TLTwitterViewController*)
{
    panelWantsRelease(kSharingTypeTwitter);
}

void SharingWindowController::tlTumblrViewControllerWantsRelease(TLTumblrViewController*)
{
    panelWantsRelease(kSharingTypeTumblr);
}

void SharingWindowController::tlFlickrViewControllerWantsRelease(TLFlickrViewController*)
{
    panelWantsRelease(kSharingTypeFlickr);
}

void SharingWindowController::tlMailViewControllerWantsRelease(TLMailViewController*)
{
    if (buttonUpload_)
        buttonUpload_->setEnabled(true);
    panelWantsRelease(kSharingTypeMail);
}

void SharingWindowController::panelWantsRelease(int sharingType)
{
    // Unlike dismissViewControllers, this turns every service button off and shows the hint again.
    // Only the type matters; the sending controller is not used.
    turnOffButtons();
    releasePanel(sharingType);
    updateControls();
    if (infoTextField_)
        infoTextField_->show();
}

void SharingWindowController::tlMailViewControllerWantsCloseSharingDialog(TLMailViewController*)
{
    closeSharingDialog();
}

// Buttons -----------------------------------------------------------------------------------------

void SharingWindowController::updateControls()
{
    // Does nothing until loadView has made the buttons. This also covers the list's close
    // callback, which is set in the constructor.
    if (!buttonUpload_ || !buttonLogOut_)
        return;
    const int type = currentPanelType();
    const bool canUpload = currentPanel_ && currentPanel_->canUpload();
    // Example: Flickr with canUpload false hides Upload and Log Out. Twitter with canUpload false
    // shows Upload, but it is disabled.
    switch (type) {
    case kSharingTypeFacebook:
        buttonUpload_->setHidden(!canUpload);
        buttonLogOut_->setHidden(!canUpload);
        break;
    case kSharingTypeFlickr:
        buttonUpload_->setHidden(!canUpload);
        buttonLogOut_->hide();
        break;
    case kSharingTypeTwitter:
    case kSharingTypeTumblr:
        buttonUpload_->show();
        buttonLogOut_->hide();
        break;
    default: // none, or Mail
        buttonUpload_->hide();
        buttonLogOut_->hide();
        // Returns before setEnabled, so the hidden Upload keeps its last enabled state.
        return;
    }
    buttonUpload_->setEnabled(canUpload);
}

void SharingWindowController::buttonUploadClick()
{
    if (buttonUpload_)
        buttonUpload_->setEnabled(false);
    if (currentPanel_)
        currentPanel_->performOperation();
}

void SharingWindowController::buttonBackClick()
{
    if (currentPanel_)
        currentPanel_->quitController();
    updateControls();
}

void SharingWindowController::buttonLogOutClick()
{
    // Panels that do not respond to logOut are left alone, and the dialog stays open.
    if (!currentPanel_ || !currentPanel_->respondsToLogOut())
        return;
    currentPanel_->logOut();
    updateControls();
    // Logging out also closes the whole sharing dialog through the delegate.
    closeSharingDialog();
}

void SharingWindowController::closeSharingDialog()
{
    if (auto* delegate = delegate_.get())
        delegate->destructiveButtonClickInDialog(nullptr);
}

// What the panels ask
// -------------------------------------------------------------------------------

QVariantMap SharingWindowController::sharedImageProperties()
{
    auto* delegate = delegate_.get();
    // Gives an empty map when the delegate is gone.
    return delegate != nullptr ? delegate->sharedImageProperties() : QVariantMap();
}

QString SharingWindowController::textToTwit()
{
    // Always the same localised text, whatever picture is shared.
    return tr_key("kStringTwitterImageUploadText");
}
