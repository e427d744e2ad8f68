// The Twitter panel's view: 435 x 110 points, of which the pane cuts the lowest 50 off, so the
// controls sit in two rows in the top 60 (y-up): the user name, the password and Log Out, then the
// photo's description and the tweet, each after its label. The preset operation has no
// description and no tweet.
#include "sharing/twitter/TLTwitterViewController.h"

#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/SkinControls.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"
#include "platform/ui/YFlip.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>

#include <utility>

namespace {

const QSize kViewSize(435, 110);
// The text fields' styles: short text for the credentials, long text for the messages.
constexpr int kShortTextStyle = 0;
constexpr int kLongTextStyle = 3;
// The credential fields' hints: light enough to read on the dark field.
const QColor kPlaceholderColor(0x8c, 0x8c, 0x8c);
// The credentials row.
const geo::Rect kUsernameFrame{0.0, 84.0, 150.0, 23.0};
const geo::Rect kPasswordFrame{160.0, 84.0, 150.0, 23.0};
const geo::Rect kLogoutFrame{335.0, 82.0, 100.0, 28.0};
// The messages row.
const geo::Rect kDescriptionLabelFrame{0.0, 54.0, 58.0, 23.0};
const geo::Rect kDescriptionFrame{60.0, 54.0, 150.0, 23.0};
const geo::Rect kTweetLabelFrame{222.0, 54.0, 48.0, 23.0};
const geo::Rect kTweetFrame{272.0, 54.0, 163.0, 23.0};

QKTextView* makeField(QWidget* parent, int style, const geo::Rect& frame, const QString& name)
{
    auto* field = new QKTextView(parent);
    field->setObjectName(name);
    field->setStyle(style);
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, kPlaceholderColor);
    field->setPalette(palette);
    geo::setFrame(*field, frame);
    return field;
}

// Fills a field with a text, showing its beginning.
void fillField(QKTextView& field, const QString& text)
{
    field.setString(text);
    field.setCursorPosition(0);
}

} // namespace

void TLTwitterViewController::loadView()
{
    view_ = new QKView;
    view_->setObjectName(QStringLiteral("TLTwitterViewController"));
    view_->setBackgroundColor(Qt::transparent);
    view_->resize(kViewSize);
    view_->installEventFilter(this);
    makeCredentialFields();
    makeMessageFields();
    fillFields();
}

bool TLTwitterViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_ && event->type() == QEvent::Show &&
        std::exchange(focusUsernameWhenShown_, false))
        usernameTextField_->setFocus();
    return QObject::eventFilter(watched, event);
}

void TLTwitterViewController::makeCredentialFields()
{
    usernameTextField_ =
        makeField(view_, kShortTextStyle, kUsernameFrame, QStringLiteral("usernameTextField"));
    usernameTextField_->setPlaceholderText(tr_key("kStringTwitterUserNamePlaceholder"));
    usernameTextField_->setTextDelegate(this);
    passwordTextField_ =
        makeField(view_, kShortTextStyle, kPasswordFrame, QStringLiteral("passwordTextField"));
    passwordTextField_->setSequired(true);
    passwordTextField_->setPasswordStoreKey(TwitterAccount::passwordEntry);
    passwordTextField_->setPlaceholderText(tr_key("kStringTwitterPasswordPlaceholder"));
    passwordTextField_->setTextDelegate(this);
    logoutButton_ = SkinControls::makeButton(view_, QStringLiteral("Log Out"), kLogoutFrame);
    connect(logoutButton_, &TLButton::clicked, this, [this] { logout(); });
}

void TLTwitterViewController::makeMessageFields()
{
    yourMessageTextField_ = SkinControls::makeLabel(
        view_, QStringLiteral("kStringTwitterDescriptionLabel"), kDescriptionLabelFrame);
    customMessageTextField_ = makeField(view_, kLongTextStyle, kDescriptionFrame,
                                        QStringLiteral("customMessageTextField"));
    tweetMessageTextField_ = SkinControls::makeLabel(
        view_, QStringLiteral("kStringTwitterTweetLabel"), kTweetLabelFrame);
    tweetTextField_ =
        makeField(view_, kLongTextStyle, kTweetFrame, QStringLiteral("tweetTextField"));
    if (operation_ != PostPreset)
        return;
    for (QWidget* message :
         std::initializer_list<QWidget*>{yourMessageTextField_, customMessageTextField_,
                                         tweetMessageTextField_, tweetTextField_})
        message->hide();
}

void TLTwitterViewController::fillFields()
{
    usernameTextField_->setString(account_.userName());
    // The secret store may answer later; the pane then re-evaluates Upload.
    passwordTextField_->setCryptedPassword(account_.rememberedPasswordEntry(),
                                           [this] { notifyCredentialsChanged(); });
    fillField(*tweetTextField_, tr_key("kStringTwitterImageUploadText"));
    fillField(*customMessageTextField_, tr_key("kStringTwitterImageDescriptionUploadText"));
}
