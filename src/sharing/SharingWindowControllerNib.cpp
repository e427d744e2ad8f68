// The sharing pane's view and its set-up. Frames are y-up in the pane. Only the part from
// (77, 100) up shows in the sharing dialog (the opener moves the view by kOffsetInDialog), so
// everything is placed within that visible area: the title and the service buttons at its top,
// the panel in the middle, the resolution choice, Upload, Log Out and Back at its bottom.
#include "sharing/SharingWindowController.h"

#include "kit/QKDialog.h"
#include "kit/QKView.h"
#include "kit/SkinControls.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/YFlip.h"
#include "sharing/SharingServiceProtocol.h"
#include "sharing/SharingTypeInfo.h"

#include <QLabel>

namespace {

// The title: its distance below the visible area's top, and its height and size in points.
constexpr double kTitleTopDistance = 40.0;
constexpr double kTitleHeight = 24.0;
constexpr double kTitlePointSize = 15.0;
// The service buttons: their side, the space between them and their distance below the top.
constexpr double kServiceButtonSide = 32.0;
constexpr double kServiceButtonSpacing = 14.0;
constexpr double kServiceRowTopDistance = 80.0;
// Where panels begin (after the pane raised them), and the room kept free above them.
constexpr double kPanelAreaBottom = 190.0;
constexpr double kPanelAreaTopMargin = 90.0;
// The bottom rows: the resolution choice, and the buttons as the nib places them (Upload and
// Log Out move down by kUploadDrop when a service places them).
const geo::Rect kResolutionLabelFrame{97.0, 152.0, 56.0, 24.0};
const geo::Rect kResolutionButtonFrame{157.0, 152.0, 130.0, 24.0};
const geo::Rect kUploadButtonFrame{98.0, 136.0, 90.0, 28.0};
constexpr double kUploadDrop = 20.0;
constexpr double kFacebookLogOutX = 140.0;
constexpr double kBackButtonRightDistance = 110.0;
constexpr double kBackButtonY = 116.0;
// How far a panel's view is raised, and how much lower it is made.
constexpr double kPanelRaise = 78.0;
constexpr double kPanelHeightReduction = 50.0;

} // namespace

QWidget* SharingWindowController::view()
{
    if (!view_) {
        loadView();
        awakeFromNib();
    }
    return view_;
}

geo::Size SharingWindowController::viewSizeForType(int sharingType)
{
    const SharingTypeInfo* service = SharingTypeInfo::forType(sharingType);
    const geo::Size dialog = service != nullptr ? service->dialogSize : QKDialog::kDefaultPanelSize;
    return {dialog.width - kOffsetInDialog.x, dialog.height - kOffsetInDialog.y};
}

geo::Rect SharingWindowController::visibleArea() const
{
    const geo::Size size = viewSizeForType(sharingType_);
    return {-kOffsetInDialog.x, -kOffsetInDialog.y, size.width + kOffsetInDialog.x,
            size.height + kOffsetInDialog.y};
}

void SharingWindowController::loadView()
{
    const geo::Size size = viewSizeForType(sharingType_);
    view_ = new QKView;
    view_->setObjectName(QStringLiteral("SharingViewController"));
    view_->resize(int(size.width), int(size.height));
    const geo::Rect visible = visibleArea();
    sharingTitleLabel_ = SkinControls::makeLabel(
        view_, QString(),
        {visible.minX(), visible.maxY() - kTitleTopDistance, visible.width(), kTitleHeight},
        kTitlePointSize);
    sharingTitleLabel_->setAlignment(Qt::AlignCenter);
    makeServiceButtons();
    const double infoHeight =
        std::max(kTitleHeight, visible.maxY() - kPanelAreaTopMargin - kPanelAreaBottom);
    infoTextField_ = SkinControls::makeLabel(
        view_, QStringLiteral("kStringSharingPaneHint"),
        {visible.minX() + 20.0, kPanelAreaBottom, visible.width() - 40.0, infoHeight});
    infoTextField_->setAlignment(Qt::AlignCenter);
    infoTextField_->hide();
    makeBottomControls();
    // Set up now, so that the enabling done from here on is not undone by a later set-up.
    for (TLButton* button : view_->findChildren<TLButton*>())
        button->initialize();
    for (const auto& [type, button] : serviceButtons_)
        button->setEnabled(registry_.hasPanel(type));
}

void SharingWindowController::makeServiceButtons()
{
    const geo::Rect visible = visibleArea();
    const int count = SharingTypeInfo::kLastType - SharingTypeInfo::kFirstType + 1;
    const double rowWidth = count * kServiceButtonSide + (count - 1) * kServiceButtonSpacing;
    double x = std::round(visible.midX() - rowWidth / 2.0);
    for (int type = SharingTypeInfo::kFirstType; type <= SharingTypeInfo::kLastType; ++type) {
        const SharingTypeInfo* service = SharingTypeInfo::forType(type);
        auto* button = new TLButton(view_);
        button->setObjectName(QStringLiteral("button_") + service->imageBase);
        button->setAccessibleName(tr_key(service->name));
        button->setToolTip(tr_key(service->name));
        button->setImage(SkinImage::named(service->offImageName()));
        geo::setFrame(*button, {x, visible.maxY() - kServiceRowTopDistance, kServiceButtonSide,
                                kServiceButtonSide});
        connect(button, &TLButton::clicked, this, [this, type] { openPanel(type); });
        serviceButtons_[type] = button;
        x += kServiceButtonSide + kServiceButtonSpacing;
    }
}

void SharingWindowController::makeBottomControls()
{
    SkinControls::makeLabel(view_, QStringLiteral("kStringSharingResolution"),
                            kResolutionLabelFrame);
    resolutionComboBox_ = SkinControls::makeButton(view_, QString(), kResolutionButtonFrame);
    resolutionComboBox_->setObjectName(QStringLiteral("resolutionComboBox"));
    resolutionComboBox_->setDropDown(true);
    connect(resolutionComboBox_, &TLButton::clicked, this, [this] { buttonResolutionClick(); });
    buttonUpload_ = SkinControls::makeButton(view_, QStringLiteral("Upload"), kUploadButtonFrame);
    connect(buttonUpload_, &TLButton::clicked, this, [this] { buttonUploadClick(); });
    buttonLogOut_ = SkinControls::makeButton(view_, QStringLiteral("Log Out"), kUploadButtonFrame);
    connect(buttonLogOut_, &TLButton::clicked, this, [this] { buttonLogOutClick(); });
    const geo::Rect back{visibleArea().maxX() - kBackButtonRightDistance, kBackButtonY,
                         kUploadButtonFrame.size.width, kUploadButtonFrame.size.height};
    buttonCancel_ = SkinControls::makeButton(view_, QStringLiteral("Back"), back);
    connect(buttonCancel_, &TLButton::clicked, this, [this] { buttonBackClick(); });
}

void SharingWindowController::awakeFromNib()
{
    setUpResolutions();
    resolutionList_.close();
    defaults_.removeObject(kResolutionsPopoverSelectedCellKey);
    updateControls();
    view_->setCursor(Qt::ArrowCursor);
    placeButtonsForType();
    openPanel(sharingType_);
    if (currentPanelType() == 0) {
        sharingTitleLabel_->setText(tr_key("kStringSharingPaneTitle"));
        infoTextField_->show();
    }
}

void SharingWindowController::placeButtonsForType()
{
    const SharingTypeInfo* service = SharingTypeInfo::forType(sharingType_);
    if (service == nullptr || !service->uploadButtonX)
        return;
    geo::Rect upload = geo::frameOf(*buttonUpload_);
    upload.origin = {*service->uploadButtonX, upload.origin.y - kUploadDrop};
    geo::setFrame(*buttonUpload_, upload);
    if (sharingType_ == kSharingTypeFacebook)
        geo::setFrame(*buttonLogOut_, {{kFacebookLogOutX, upload.origin.y}, upload.size});
}

void SharingWindowController::framePanelView(QWidget& panelView)
{
    const geo::Point origin = currentPanel_->viewFrameOrigin();
    const geo::Rect frame{origin.x, origin.y + kPanelRaise, double(panelView.width()),
                          double(panelView.height()) - kPanelHeightReduction};
    panelView.setGeometry(geo::YFlip(view_->height()).toQt(frame).toRect());
}
