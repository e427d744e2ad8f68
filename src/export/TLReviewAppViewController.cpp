// The review request: a cover of black at half alpha over the whole content view with a dialog
// panel centred in it (its frames are y-up within the 440 x 190 panel).
#include "export/TLReviewAppViewController.h"

#include "export/AuxiliaryWindowViews.h"
#include "kit/ServiceUtils.h"
#include "kit/TLButton.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Workspace.h"
#include "platform/ui/Animation.h"
#include "platform/ui/YFlip.h"

#include <QEvent>
#include <QLabel>

namespace {

const QSize kPanelSize(440, 190);
constexpr int kDialogSkin = 2;
const geo::Rect kTextFrame{30.0, 80.0, 380.0, 80.0};
const geo::Rect kReviewFrame{20.0, 25.0, 130.0, 28.0};
const geo::Rect kLaterFrame{160.0, 25.0, 130.0, 28.0};
const geo::Rect kNoFrame{300.0, 25.0, 120.0, 28.0};

} // namespace

TLReviewAppViewController::TLReviewAppViewController(UserDefaults& defaults) : defaults_(defaults)
{
    makeView();
    // The cover is made fully transparent at once and then faded to opaque over kFadeInSeconds, so
    // it is never seen at full strength before the animation starts.
    Animation::fade(view_, 0.0, 0.0);
    Animation::fade(view_, 1.0, kFadeInSeconds);
}

TLReviewAppViewController::~TLReviewAppViewController()
{
    // Once the content view owns the cover, the content view deletes it, so a parented cover is
    // left alone. A cover that has already been deleted leaves view_ empty through the QPointer.
    if (view_ && view_->parent() == nullptr)
        delete view_;
}

QKView* TLReviewAppViewController::view() const
{
    return view_;
}

void TLReviewAppViewController::makeView()
{
    view_ = new QKView;
    view_->setObjectName(QStringLiteral("reviewAppView"));
    // Black at alpha 128 of 255 dims whatever lies behind the cover by about half.
    view_->setBackgroundColor(QColor(0, 0, 0, 128));
    // Watches the cover's resizes so the panel stays centred whatever size the caller gives the
    // cover.
    view_->installEventFilter(this);
    panel_ = new QKView(view_);
    panel_->setType(kDialogSkin);
    panel_->resize(kPanelSize);
    QLabel* text = AuxiliaryWindowViews::makeLabel(panel_, QStringLiteral("kStringReviewRequest"),
                                                   kTextFrame, 13.0);
    text->setAlignment(Qt::AlignCenter);
    reviewButton_ =
        AuxiliaryWindowViews::makeButton(panel_, QStringLiteral("Write a Review"), kReviewFrame);
    remindMeLaterButton_ =
        AuxiliaryWindowViews::makeButton(panel_, QStringLiteral("Remind Me Later"), kLaterFrame);
    noButton_ = AuxiliaryWindowViews::makeButton(panel_, QStringLiteral("No, Thanks"), kNoFrame);
    connect(reviewButton_, &TLButton::clicked, this, [this] { reviewButtonClick(); });
    connect(remindMeLaterButton_, &TLButton::clicked, this, [this] { remindMeLaterButtonClick(); });
    connect(noButton_, &TLButton::clicked, this, [this] { noButtonClick(); });
    // Centres the panel once now; eventFilter repeats this on every later resize.
    layoutPanel();
}

void TLReviewAppViewController::layoutPanel()
{
    const QSize room = view_->size();
    // Uses integer halves of the leftover room, e.g. a 1000 x 600 cover puts the 440 x 190 panel
    // at (280, 205).
    panel_->move((room.width() - panel_->width()) / 2, (room.height() - panel_->height()) / 2);
}

bool TLReviewAppViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::Resize)
        layoutPanel();
    // The event is passed on, not consumed.
    return QObject::eventFilter(watched, event);
}

QUrl TLReviewAppViewController::reviewPageUrl() const
{
    const QString configured = defaults_.string(kReviewPageURLKey);
    // An empty or unset setting falls back to kDefaultReviewPageURL.
    return QUrl(configured.isEmpty() ? kDefaultReviewPageURL : configured);
}

void TLReviewAppViewController::reviewButtonClick()
{
    // After the first answer, a click no longer opens the page.
    if (answered_)
        return;
    // A failure to open the page still counts as an answer, so the request closes either way.
    if (!Workspace::openURL(reviewPageUrl()))
        ServiceUtils::displayDropdownAlertViewWithMessage(
            QStringLiteral("kStringReviewPageCannotOpen"));
    finish(false);
}

void TLReviewAppViewController::remindMeLaterButtonClick()
{
    finish(false);
}

void TLReviewAppViewController::noButtonClick()
{
    finish(true);
}

void TLReviewAppViewController::finish(bool isCanceled)
{
    if (answered_)
        return;
    // Set before the post, so every later click is ignored while the delegate call is still
    // queued.
    answered_ = true;
    // Delivered on a later pass of the main loop, after the click handler has returned. The
    // QPointer skips the call if the controller has been destroyed, and nothing is sent when there
    // is no delegate.
    Dispatch::main().async([self = QPointer<TLReviewAppViewController>(this), isCanceled] {
        if (self && self->delegate())
            self->delegate()->modalViewControllerDidFinish(self, isCanceled);
    });
}
