// The Mail panel: a view of 342 x 150 points at the pane's usual place, of which the pane cuts
// the lowest 50 points off.
#include "sharing/mail/TLMailViewController.h"

#include "kit/QKView.h"
#include "kit/SkinControls.h"
#include "kit/TLButton.h"
#include "kit/services/DocumentControllerServices.h"
#include "kit/services/MainWindowServices.h"
#include "platform/foundation/Dispatch.h"
#include "sharing/mail/MailPhotoMessage.h"

#include <QLabel>

namespace {

const QSize kViewSize(342, 150);
// Inside the view at its own height of 150 (y-up); the pane takes the lowest 50 points off.
const geo::Rect kNoteFrame{0.0, 90.0, 342.0, 40.0};
// Centred across the width, (342 - 100) / 2 = 121, with its lower edge at 52, just above the 50
// points the pane cuts off.
const geo::Rect kSendButtonFrame{121.0, 52.0, 100.0, 28.0};

} // namespace

TLMailViewController::TLMailViewController()
{
    loadView();
}

TLMailViewController::~TLMailViewController()
{
    // view_ is a guarded pointer: if the view was already destroyed with a parent, data() is null
    // and the delete does nothing.
    delete view_.data();
}

QWidget* TLMailViewController::view()
{
    return view_;
}

void TLMailViewController::loadView()
{
    view_ = new QKView;
    view_->setObjectName(QStringLiteral("TLMailViewController"));
    view_->setBackgroundColor(Qt::transparent);
    view_->resize(kViewSize);
    QLabel* note =
        SkinControls::makeLabel(view_, QStringLiteral("kStringMailPanelNote"), kNoteFrame);
    note->setAlignment(Qt::AlignCenter);
    sendMailButton_ = SkinControls::makeButton(view_, QStringLiteral("Send"), kSendButtonFrame);
    connect(sendMailButton_, &TLButton::clicked, this, [this] { sendMailButtonClick(); });
}

void TLMailViewController::quitController()
{
    // Without a delegate, nothing happens.
    if (auto* delegate = delegate_.get())
        delegate->tlMailViewControllerWantsRelease(this);
}

void TLMailViewController::performOperation()
{
    sendMailButtonClick();
}

void TLMailViewController::sendMailButtonClick()
{
    // A zero delay runs the send on a later turn of the event loop, after the click has been fully
    // handled.
    Dispatch::after(std::chrono::milliseconds(0), this, [this] { _delayedSendEmailHandler(); });
}

void TLMailViewController::_delayedSendEmailHandler()
{
    _sendEmail();
    MainWindowServices* mainWindow = DocumentControllerServices::currentMainWindow();
    // Outside full-screen mode, or with no current main window, opening the message is all that
    // happens.
    if (mainWindow == nullptr || !mainWindow->isFullScreen())
        return;
    mainWindow->enterFullScreenMode();
    // The dialog is closed only in the full-screen case, and only when a delegate is set.
    if (auto* delegate = delegate_.get())
        delegate->tlMailViewControllerWantsCloseSharingDialog(this);
}

void TLMailViewController::_sendEmail()
{
    // Without a data source or a delegate, an empty image or empty properties are passed on, and
    // MailPhotoMessage still starts the message.
    const SharingImage image =
        dataSource_ ? dataSource_.get()->imageForMailUpload() : SharingImage();
    const QVariantMap properties =
        delegate_ ? delegate_.get()->sharedImageProperties() : QVariantMap();
    MailPhotoMessage::send(image, properties);
}
