// The main window's sharing: the share button's popover with its six destinations, the actions
// behind them, and the sharing pane in its in-window dialog.
//
// There is no system sharing service here: Facebook, Twitter, Tumblr and Flickr open the program's
// own pane, Mail hands the picture straight to the mail client, and Print prints the document.
// Every destination but Print needs the network. The picture is the crop view's in the crop
// tools, else the canvas's full-size result; while the canvas is still making that, the action
// waits under the small spinner and runs again once the result is there.
//
// The popover closes on any press outside it and when the application goes inactive. A share
// action sent while the popover is closed never opens it.
#include "app/VanteloViewController.h"

#include "app/MyDocument.h"
#include "app/SharePopoverMonitor.h"
#include "app/SharePopoverView.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "kit/ServiceUtils.h"
#include "kit/TLButton.h"
#include "kit/TLPopoverWindow.h"
#include "kit/TLPopoverWindowController.h"
#include "kit/TLWindow.h"
#include "kit/WindowResizeGrips.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Workspace.h"
#include "platform/ui/YFlip.h"
#include "sharing/SharingDialog.h"
#include "sharing/SharingPanelRegistry.h"
#include "sharing/SharingTypeInfo.h"
#include "sharing/SharingWindowController.h"

#include <map>

namespace {

// The popover's arrow: on its top edge near the right, since the share button ends the top bar.
constexpr int kPopoverArrowPosition = 10;
// How far below the share button the arrow's tip lies, in points.
constexpr double kPopoverDistanceBelowButton = 10.0;
const QString kNoInternetConnectionAlertText =
    QStringLiteral("kStringNoInternetConnectionAlertText");
const QString kDefaultFacebookPageURL = QStringLiteral("https://www.facebook.com/quorvel");

// Where the popover's arrow points, y-up in the window: half-way along the button and a little
// below it.
geo::Point popoverAnchor(const QWidget& button, const QWidget& window)
{
    const QPoint bottomLeft = button.mapTo(&window, QPoint(0, button.height()));
    const geo::Point origin = geo::YFlip::inside(window).fromQt(bottomLeft);
    return {origin.x + button.width() / 2.0, origin.y - kPopoverDistanceBelowButton};
}

// The action of each popover button.
const std::map<int, void (VanteloViewController::*)()>& destinationActions()
{
    static const std::map<int, void (VanteloViewController::*)()> actions{
        {kSharingTypeFacebook, &VanteloViewController::shareToFacebookClick},
        {kSharingTypeTwitter, &VanteloViewController::shareToTwitterClick},
        {kSharingTypeTumblr, &VanteloViewController::shareToTumblrClick},
        {kSharingTypeFlickr, &VanteloViewController::shareToFlikrClick},
        {kSharingTypeMail, &VanteloViewController::shareToMailClick},
        {SharePopoverView::kPrint, &VanteloViewController::shareToPrintClick},
    };
    return actions;
}

// Mail and Print need no pane; a web service needs its panel.
bool isDestinationAvailable(int destination)
{
    const bool usesPane =
        SharingTypeInfo::forType(destination) != nullptr && destination != kSharingTypeMail;
    return !usesPane || SharingPanelRegistry::shared().hasPanel(destination);
}

} // namespace

void VanteloViewController::setUpSharing()
{
    sharePopoverMonitor_ = std::make_unique<SharePopoverMonitor>();
    TLPopoverWindow* popover = sharingPopoverWindow();
    popover->setPopoverPosition(kPopoverArrowPosition);
    auto* content = new SharePopoverView;
    popover->setContentView(content);
    connect(content, &SharePopoverView::destinationClicked, this,
            [this](int destination) { (this->*destinationActions().at(destination))(); });
    shareButton_->setEnabled(true);
    connect(shareButton_, &TLButton::clicked, this, [this] { buttonShareClick(); });
    // The print command goes through the popover's Print, which closes the popover first.
    actions_[QStringLiteral("printDocument")] = {[this] { return isPhotoOpen(); },
                                                 [this](QAction*) { shareToPrintClick(); }};
    registerExportMenuActions();
}

SharePopoverView* VanteloViewController::sharePopoverView() const
{
    TLPopoverWindow* popover = sharingPopoverWindow();
    return popover ? qobject_cast<SharePopoverView*>(popover->contentView()) : nullptr;
}

// ---- The popover

void VanteloViewController::buttonShareClick()
{
    if (sharingController_)
        return;
    showSharingPane(shareButton_);
}

void VanteloViewController::showSharingPane(QWidget* sender)
{
    TLPopoverWindow* popover = sharingPopoverWindow();
    if (!popover || !window_)
        return;
    if (popover->isVisible()) {
        closeSharingPopover();
        return;
    }
    if (!sender)
        return;
    for (const int destination : SharePopoverView::destinations())
        sharePopoverView()->button(destination)->setEnabled(isDestinationAvailable(destination));
    setCropViewDisabled(true);
    sharePopoverMonitor_->start(popover, sender, [this] { closeSharingPopover(); });
    shareButton_->setState(1);
    popover->setPopoverPosition(kPopoverArrowPosition);
    sharingPopoverController_->displayPopoverInWindow(window_.get(),
                                                      popoverAnchor(*sender, *window_), false);
}

void VanteloViewController::closeSharingPopover()
{
    TLPopoverWindow* popover = sharingPopoverWindow();
    if (!popover || !popover->isVisible())
        return;
    sharePopoverMonitor_->stop();
    shareButton_->setState(0);
    sharingPopoverController_->closePopover();
    setCropViewDisabled(false);
}

void VanteloViewController::setCropViewDisabled(bool disabled)
{
    if (responderView_)
        responderView_->setDisabled(disabled);
}

// ---- The share actions

void VanteloViewController::shareToFacebookClick()
{
    shareToService(kSharingTypeFacebook);
}

void VanteloViewController::shareToTwitterClick()
{
    shareToService(kSharingTypeTwitter);
}

void VanteloViewController::shareToTumblrClick()
{
    if (shareButton_ && shareButton_->state() == 1)
        shareToService(kSharingTypeTumblr);
}

void VanteloViewController::shareToFlikrClick()
{
    shareToService(kSharingTypeFlickr);
}

void VanteloViewController::shareToMailClick()
{
    shareToService(kSharingTypeMail);
}

void VanteloViewController::shareToPrintClick()
{
    closeSharingPopover();
    setCropViewDisabled(false);
    document_.printDocument();
}

void VanteloViewController::shareToService(int sharingType)
{
    closeSharingPopover();
    setCropViewDisabled(false);
    if (!ServiceUtils::connectedToNetwork()) {
        ServiceUtils::displayDropdownAlertViewWithMessage(kNoInternetConnectionAlertText);
        return;
    }
    if (sharingType != kSharingTypeMail) {
        showSharingWindowService(sharingType);
        return;
    }
    const Picture picture = sharingImageOrContinuation([this] { shareToMailClick(); });
    if (!picture.isNull())
        SharingWindowController::sendEmailImage(picture, imageProperties_);
}

void VanteloViewController::likeToFacebookButtonClick()
{
    const QString configured = defaults_.string(kFacebookPageURLKey);
    Workspace::openURL(QUrl(configured.isEmpty() ? kDefaultFacebookPageURL : configured));
}

// ---- The picture

Picture VanteloViewController::sharingImageOrContinuation(std::function<void()> retry)
{
    if ((tool_ == kCropViewTool || tool_ == kCropTool) && responderView_)
        return responderView_->image();
    return resultImageOrContinuation(std::move(retry));
}

Picture VanteloViewController::resultImageOrContinuation(std::function<void()> retry)
{
    CIZuradEriraView* canvas = painterView();
    const Picture picture = canvas ? canvas->fastResultImageFullSize(true) : image_;
    if (!picture.isNull() || !isPhotoOpen())
        return picture;
    setContinueAfterApplyingBlock(std::move(retry));
    startSmallProgress();
    return {};
}

// ---- The sharing dialog

void VanteloViewController::showSharingWindowService(int sharingType)
{
    if (sharingController_ || !isPhotoOpen())
        return;
    setCropViewDisabled(true);
    shareButton_->setState(0);
    const Picture picture =
        sharingImageOrContinuation([this, sharingType] { showSharingWindowService(sharingType); });
    if (picture.isNull())
        return;
    if (CIZuradEriraView* canvas = painterView())
        canvas->setEnabled(false);
    setWindowResizable(false);
    sharingController_ =
        std::make_unique<SharingDialog>(sharingType, picture, this, this, contentView());
}

void VanteloViewController::destructiveButtonClickInDialog(QKDialog* dialog)
{
    // The pane's log-out and the Mail panel name no dialog; any other dialog is not this one's.
    if (!sharingController_ || (dialog && dialog != &sharingController_->dialog()))
        return;
    if (CIZuradEriraView* canvas = painterView())
        canvas->setEnabled(true);
    setCropViewDisabled(false);
    setWindowResizable(true);
    sharingController_.reset();
}

void VanteloViewController::setWindowResizable(bool resizable)
{
    if (window_ && window_->resizeGrips())
        window_->resizeGrips()->setResizable(resizable);
}
