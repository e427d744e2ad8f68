// The Facebook panel's life, the pane's calls, and signing in and out. A token counts only when
// the dialog sends it to the application's own address (FacebookURLs::accessTokenFromRedirect);
// a token that reached the secret store is used at once, any other is checked first.
#include "sharing/facebook/TLFacebookViewController.h"

#include "kit/ServiceUtils.h"
#include "kit/TLPopoverView.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieJar.h"
#include "sharing/FacebookSignInView.h"
#include "sharing/facebook/FacebookServiceSettings.h"
#include "sharing/facebook/FacebookSpinner.h"
#include "sharing/facebook/TLFacebookAccessTokenValidator.h"
#include "sharing/facebook/TLFacebookAlbumHandler.h"
#include "sharing/http/QNFormDataRequest.h"

namespace {

// Cookies of the service's domains, which signing out forgets.
const QString kServiceCookieDomain = QStringLiteral("facebook");

} // namespace

TLFacebookViewController::TLFacebookViewController(int operationType)
    : TLFacebookViewController(operationType, UserDefaults::standard())
{
}

TLFacebookViewController::TLFacebookViewController(int operationType, UserDefaults& defaults)
    : operation_(operationType), defaults_(defaults)
{
    loadView();
    tokenStore_.read([this] {
        if (!runWaitsForToken_)
            return;
        runWaitsForToken_ = false;
        chooseSignInOrValidation();
    });
}

TLFacebookViewController::~TLFacebookViewController()
{
    cancelOperationRequest();
    cancelTokenRequests();
    closeAlbumList();
    delete view_.data();
}

QWidget* TLFacebookViewController::view()
{
    return view_;
}

void TLFacebookViewController::run()
{
    spinner_->start();
    if (!tokenStore_.hasRead()) {
        runWaitsForToken_ = true;
        return;
    }
    chooseSignInOrValidation();
}

void TLFacebookViewController::chooseSignInOrValidation()
{
    if (accessToken().isEmpty()) {
        runAuthorization();
        return;
    }
    validateAccessToken();
}

// The pane's calls
// ----------------------------------------------------------------------------------

void TLFacebookViewController::quitController()
{
    if (auto* delegate = delegate_.get())
        delegate->tlFacebookViewControllerWantsRelease(this);
    delegate_ = nullptr;
}

void TLFacebookViewController::logOut()
{
    spinner_->start();
    showSignInView();
    if (webView_) {
        webView_->show();
        webView_->load(FacebookURLs::logOutURL(accessToken()));
    }
    removeServiceCookies();
    forgetSession();
    if (auto* delegate = delegate_.get())
        delegate->tlFacebookControllerDidChangeAccessToken(this);
}

void TLFacebookViewController::removeServiceCookies()
{
    CookieJar& jar = CookieJar::shared();
    for (const Cookie& cookie : jar.cookies()) {
        if (cookie.domain().contains(kServiceCookieDomain, Qt::CaseInsensitive))
            jar.deleteCookie(cookie);
    }
    if (webView_)
        webView_->deleteAllCookies();
}

// The token, the albums and the choice go with the session; so do the look-ups made for it, whose
// answers would otherwise fill the list again or start an upload after the sign-out.
void TLFacebookViewController::forgetSession()
{
    cancelTokenRequests();
    uploadWaitsForAlbum_ = false;
    setAccessToken({});
    possibleAlbums_.clear();
    albumIDs_.clear();
    defaults_.removeObject(kAlbumsPopoverSelectedCellKey);
    defaults_.synchronize();
    updateAlbumControls();
}

void TLFacebookViewController::setAccessToken(const QString& token)
{
    tokenStore_.setToken(token);
}

// Signing in
// ----------------------------------------------------------------------------------------

void TLFacebookViewController::runAuthorization()
{
    showSignInView();
    if (!webView_)
        return;
    webView_->show();
    webView_->load(FacebookURLs::signInURL());
}

void TLFacebookViewController::authorizationRedirect(const QUrl& url)
{
    const QUrl callback = FacebookServiceSettings::redirectURL();
    if (FacebookURLs::isUserDenial(url, callback)) {
        logOut();
        run();
        return;
    }
    const std::optional<QString> token = FacebookURLs::accessTokenFromRedirect(url, callback);
    if (!token) {
        if (accessToken().isEmpty())
            userNameLabel_->setText(tr_key("You logged in"));
        return;
    }
    if (webView_)
        webView_->hide();
    tokenStore_.setToken(*token, [this](bool stored) { tokenArrived(stored); });
}

void TLFacebookViewController::tokenArrived(bool stored)
{
    if (stored)
        signInWithStoredToken();
    else
        validateAccessToken();
}

void TLFacebookViewController::signInWithStoredToken()
{
    spinner_->stop();
    showSecondView();
    if (auto* delegate = delegate_.get())
        delegate->updateControls();
    reloadAlbums();
    updateName();
}

// A page that ends while the sign-in page is hidden (the dialog's answer, refused) changes nothing.
void TLFacebookViewController::signInPageLoaded(const QUrl& url)
{
    if (!webView_ || webView_->isHidden())
        return;
    spinner_->stop();
    if (!FacebookURLs::isHomePage(url))
        return;
    setAccessToken({});
    runAuthorization();
}

// A new validator for each check, so that it checks the token of the moment.
void TLFacebookViewController::validateAccessToken()
{
    if (webView_)
        webView_->hide();
    accessTokenValidator_ = std::make_unique<TLFacebookAccessTokenValidator>(accessToken());
    accessTokenValidator_->setDelegate(this);
    accessTokenValidator_->validate();
}

void TLFacebookViewController::accessTokenValidatorDidFinishRequest(
    TLFacebookAccessTokenValidator& validator)
{
    if (!validator.isValid()) {
        setAccessToken({});
        runAuthorization();
        return;
    }
    spinner_->stop();
    showSecondView();
    showUserName(validator.userName());
    if (auto* delegate = delegate_.get())
        delegate->tlFacebookControllerDidChangeAccessToken(this);
    reloadAlbums();
    if (auto* delegate = delegate_.get())
        delegate->updateControls();
}

void TLFacebookViewController::showUserName(const QString& name)
{
    userNameLabel_->setText(tr_key("You are logged in as %@").replace(QStringLiteral("%@"), name));
}

void TLFacebookViewController::cancelTokenRequests()
{
    accessTokenValidator_.reset();
    albumsHandler_.reset();
    if (const std::shared_ptr<QNFormDataRequest> request = std::move(nameRequest_)) {
        request->setDelegate(nullptr);
        request->cancel();
    }
}

void TLFacebookViewController::failBeforeUpload(const QString& message)
{
    ServiceUtils::displayDropdownAlertViewWithMessage(message);
    if (auto* delegate = delegate_.get())
        delegate->tlFacebookControllerDidChangeAccessToken(this);
}
