// The Facebook panel's views: one widget of 342 x 370 points for the pane, of which the pane cuts
// the lowest 50 points off, so both views fill the part above. Frames are y-up. The sign-in view
// holds the web page; the signed-in view holds the user's name, the caption and the album
// controls, which only the photo upload shows.
#include "sharing/facebook/TLFacebookViewController.h"

#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/SkinControls.h"
#include "kit/TLButton.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/YFlip.h"
#include "sharing/FacebookSignInView.h"
#include "sharing/facebook/FacebookServiceSettings.h"
#include "sharing/facebook/FacebookSpinner.h"

namespace {

const QSize kViewSize(342, 370);
// Where both views go in the panel's widget: all of it that the pane shows.
const geo::Rect kPageFrame{0.0, 50.0, 342.0, 320.0};
// Inside the signed-in view (320 points high).
const geo::Rect kUserNameFrame{10.0, 282.0, 322.0, 24.0};
const geo::Rect kCaptionLabelFrame{10.0, 250.0, 322.0, 20.0};
const geo::Rect kCaptionFieldFrame{10.0, 220.0, 322.0, 26.0};
const geo::Rect kAlbumLabelFrame{10.0, 184.0, 322.0, 20.0};
const geo::Rect kAlbumButtonFrame{10.0, 154.0, 220.0, 26.0};
const geo::Rect kAlbumNameFieldFrame{10.0, 120.0, 322.0, 26.0};
// The style of the caption and album-name fields: long text.
constexpr int kLongTextStyle = 3;

QKTextView* makeTextField(QWidget* parent, const QString& objectName, const geo::Rect& frame)
{
    auto* field = new QKTextView(parent);
    field->setObjectName(objectName);
    field->setStyle(kLongTextStyle);
    geo::setFrame(*field, frame);
    return field;
}

QKView* makePage(QWidget* parent, const QString& objectName)
{
    auto* page = new QKView(parent);
    page->setObjectName(objectName);
    page->setBackgroundColor(Qt::transparent);
    geo::setFrame(*page, kPageFrame);
    return page;
}

} // namespace

void TLFacebookViewController::loadView()
{
    view_ = new QKView;
    view_->setObjectName(QStringLiteral("TLFacebookViewController"));
    view_->setBackgroundColor(Qt::transparent);
    view_->resize(kViewSize);
    makeSignInView();
    makeSecondView();
    const bool uploads = operation_ == kUploadPhoto;
    showAlbumControls(uploads);
    if (uploads) {
        customMessageTextField_->setString(tr_key("kStringFacebookImageUploadText"));
        customAlbumNameTextField_->setString(tr_key("kStringFacebookDefaultAlbumName"));
        isAlbumPopUpActive_ = false;
        defaults_.removeObject(kAlbumsPopoverSelectedCellKey);
        updateAlbumControls();
    }
    spinner_ = new FacebookSpinner(*view_, kPageFrame.center());
}

void TLFacebookViewController::makeSignInView()
{
    signInView_ = makePage(view_, QStringLiteral("signInView"));
    std::unique_ptr<FacebookSignInView> page =
        FacebookSignInView::create(FacebookServiceSettings::redirectURL(), signInView_);
    if (!page)
        return;
    webView_ = page.release(); // the sign-in view owns it
    webView_->setGeometry(signInView_->rect());
    connect(webView_, &FacebookSignInView::authorizationRedirect, this,
            [this](const QUrl& url) { authorizationRedirect(url); });
    connect(webView_, &FacebookSignInView::loadFinished, this,
            [this](const QUrl& url) { signInPageLoaded(url); });
}

void TLFacebookViewController::makeSecondView()
{
    secondView_ = makePage(view_, QStringLiteral("secondView"));
    secondView_->hide();
    userNameLabel_ = SkinControls::makeLabel(secondView_, QString(), kUserNameFrame, 13.0);
    userNameLabel_->setObjectName(QStringLiteral("userNameLabel"));
    makeCaptionControls();
    makeAlbumControls();
}

void TLFacebookViewController::makeCaptionControls()
{
    customMessageLabel_ = SkinControls::makeLabel(
        secondView_, QStringLiteral("kStringFacebookCaptionLabel"), kCaptionLabelFrame);
    customMessageTextField_ =
        makeTextField(secondView_, QStringLiteral("customMessageTextField"), kCaptionFieldFrame);
}

void TLFacebookViewController::makeAlbumControls()
{
    albumLabel_ = SkinControls::makeLabel(secondView_, QStringLiteral("kStringFacebookAlbumLabel"),
                                          kAlbumLabelFrame);
    albumComboBox_ = SkinControls::makeButton(secondView_, QString(), kAlbumButtonFrame);
    albumComboBox_->setObjectName(QStringLiteral("albumComboBox"));
    albumComboBox_->setDropDown(true);
    connect(albumComboBox_, &TLButton::clicked, this, [this] { buttonAlbumClick(); });
    customAlbumNameTextField_ = makeTextField(
        secondView_, QStringLiteral("customAlbumNameTextField"), kAlbumNameFieldFrame);
    customAlbumNameTextField_->hide();
}

void TLFacebookViewController::showAlbumControls(bool shown)
{
    for (QWidget* control :
         {static_cast<QWidget*>(customMessageTextField_),
          static_cast<QWidget*>(customMessageLabel_), static_cast<QWidget*>(albumLabel_),
          static_cast<QWidget*>(albumComboBox_)})
        control->setVisible(shown);
    if (!shown)
        customAlbumNameTextField_->hide();
}

void TLFacebookViewController::showSignInView()
{
    secondView_->hide();
    signInView_->show();
}

void TLFacebookViewController::showSecondView()
{
    signInView_->hide();
    secondView_->show();
}
