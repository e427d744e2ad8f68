// The Flickr panel's creation, sign-in, token test and the pane's calls. The request object tells
// the panel of each step's end on the main thread, never from inside a call.
#include "sharing/flickr/TLFlickrViewController.h"

#include "kit/ServiceUtils.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/CallbackRouter.h"
#include "sharing/OAuthCallbackURL.h"
#include "sharing/SignInBrowser.h"
#include "sharing/flickr/FlickrServiceSettings.h"
#include "sharing/flickr/FlickrStoredToken.h"
#include "sharing/flickr/FlickrVisibility.h"
#include "sharing/flickr/OFExtractURLQueryParameter.h"

namespace {

// Rows of the visibility list, in points.
constexpr int kVisibilityRowHeight = 26;
const QString kRequestedPermission = QStringLiteral("write");

} // namespace

TLFlickrViewController::TLFlickrViewController()
    : visibilityList_(UserDefaults::standard(), FlickrVisibility::kSelectedCellKey,
                      kVisibilityRowHeight)
{
    // The view is built first: the token steps below write to the status line and spinner, and
    // while their pointers are still null those calls would show nothing.
    loadView();
    // Registered before any sign-in starts, so the browser's callback of a sign-in started just
    // below can reach this panel.
    CallbackRouter::shared().registerReceiver(this);
    loadStoredToken();
}

TLFlickrViewController::~TLFlickrViewController()
{
    // The timer must not outlive the panel, nor the request call it back.
    theTimer_.stop();
    // From here on, no browser callback can reach the panel being destroyed.
    CallbackRouter::shared().removeReceiver(this);
    // The request exists only once flickrRequest() has made it; it is cancelled and its delegate
    // cleared so that it holds no pointer back to this panel.
    if (flickrRequest_) {
        flickrRequest_->cancel();
        flickrRequest_->setDelegate(nullptr);
    }
    visibilityList_.close();
    // view_ is a QPointer: if the view was already destroyed elsewhere, data() is null and the
    // delete does nothing.
    delete view_.data();
}

QWidget* TLFlickrViewController::view()
{
    return view_;
}

OFFlickrAPIRequest& TLFlickrViewController::flickrRequest()
{
    // Made on first use, along with a context built from the service's key and secret; later calls
    // return the same request, so its sessionInfo names the one step in progress.
    if (!flickrRequest_) {
        if (!flickrCtx_)
            flickrCtx_ = std::make_shared<OFFlickrAPIContext>(
                FlickrServiceSettings::APIKey(), FlickrServiceSettings::sharedSecret());
        flickrRequest_ = std::make_unique<OFFlickrAPIRequest>(flickrCtx_);
        flickrRequest_->setDelegate(this);
        flickrRequest_->setRequestTimeoutInterval(kRequestTimeout);
    }
    return *flickrRequest_;
}

void TLFlickrViewController::loadStoredToken()
{
    // A stored token goes to the test call, and no token starts a new sign-in; the QPointer guard
    // means a result that arrives after the panel is gone touches nothing.
    FlickrStoredToken::load([self = QPointer(this)](std::optional<OAToken> token) {
        if (!self)
            return;
        if (token)
            self->testAuthToken(*token);
        else
            self->getAuthToken();
    });
}

void TLFlickrViewController::putTokenInContext(const QString& token, const QString& secret)
{
    // Called only for its side effect: it creates flickrCtx_ if it is still null, so neither
    // setter below acts on a null context.
    flickrRequest();
    flickrCtx_->setOAuthToken(token);
    flickrCtx_->setOAuthTokenSecret(secret);
}

// Sign-in -----------------------------------------------------------------------------------------

void TLFlickrViewController::getAuthToken()
{
    // canUpload stays false for the whole sign-in.
    signedIn_ = false;
    showStatus(tr_key("You still not logged in"));
    OFFlickrAPIRequest& request = flickrRequest();
    request.setSessionInfo(kGetAuthTokenStep);
    // begin() opens a new sign-in in signInCheck_ and gives the callback URL to send with the
    // request token.
    request.fetchOAuthRequestTokenWithCallbackURL(QUrl(signInCheck_.begin()));
}

void TLFlickrViewController::flickrAPIRequestDidObtainOAuthRequestToken(OFFlickrAPIRequest&,
                                                                        const QString& token,
                                                                        const QString& secret)
{
    // The request token goes into the context so the access-token call that follows is made with
    // it; signInCheck_ then refuses callbacks that carry any other token.
    putTokenInContext(token, secret);
    signInCheck_.expectRequestToken(token);
    SignInBrowser::open(
        flickrCtx_->userAuthorizationURLWithRequestToken(token, kRequestedPermission), this);
}

void TLFlickrViewController::handleIncomingURL(const QUrl& url)
{
    // A callback when no sign-in waits (a replay, a link on a page) changes nothing on screen.
    if (!signInCheck_.isWaiting())
        return;
    const auto parameters =
        OAuthCallbackURL::extract(url, OAuthCallbackURL::base, OFExtractURLQueryParameter);
    // Nothing is reset on a bad or unmatched callback, so signInCheck_ keeps waiting and the real
    // callback can still be accepted.
    if (!parameters || !signInCheck_.accept(*parameters)) {
        showStatus(tr_key("kStringFlickrLoginFailed"));
        return;
    }
    startSpinner();
    // sessionInfo still names kGetAuthTokenStep, so a failure here reaches failStep.
    flickrRequest().fetchOAuthAccessTokenWithRequestToken(parameters->requestToken,
                                                          parameters->verifier);
}

void TLFlickrViewController::flickrAPIRequestDidObtainOAuthAccessToken(
    OFFlickrAPIRequest&, const QString& token, const QString& secret, const QString&,
    const QString&, const QString&)
{
    // The access token is stored for later runs and then goes through the same test as a stored
    // one; signedIn_ is set only by that test. The user names given here go unused.
    const OAToken accessToken(token, secret);
    FlickrStoredToken::store(accessToken);
    testAuthToken(accessToken);
}

// The token test ---------------------------------------------------------------------------------

void TLFlickrViewController::testAuthToken(const OAToken& token)
{
    startSpinner();
    putTokenInContext(token.key(), token.secret());
    signedIn_ = false;
    OFFlickrAPIRequest& request = flickrRequest();
    request.setSessionInfo(kTestLoginStep);
    request.callAPIMethodWithGET(QStringLiteral("flickr.test.login"), {});
}

void TLFlickrViewController::finishTokenTest(const QVariantMap& response)
{
    // The path is user, then username, then _text. For example, {user: {username: {_text:
    // "photos42"}}} gives "photos42"; if any level is missing, the result is an empty name and the
    // shorter text.
    const QString userName = response.value(QStringLiteral("user"))
                                 .toMap()
                                 .value(QStringLiteral("username"))
                                 .toMap()
                                 .value(QStringLiteral("_text"))
                                 .toString();
    signedIn_ = true;
    // The localised text marks the name with %@, so it is filled in with replace instead of arg.
    showStatus(userName.isEmpty()
                   ? tr_key("You are logged in")
                   : tr_key("You are logged in as %@").replace(QStringLiteral("%@"), userName));
    // The delegate is told only after signedIn_ is set, so canUpload already answers true.
    if (auto* delegate = delegate_.get())
        delegate->tlFlickrControllerDidChangeAuthToken(this);
}

// Replies ---------------------------------------------------------------------------------------

void TLFlickrViewController::flickrAPIRequestDidCompleteWithResponse(OFFlickrAPIRequest& request,
                                                                     const QVariantMap& response)
{
    const QString step = request.sessionInfo();
    // sessionInfo is cleared before the delegate is told, so a step the delegate starts from
    // inside the call keeps its own name. Replies to an unnamed step are ignored.
    if (step == kUploadStep) {
        request.setSessionInfo({});
        if (auto* delegate = delegate_.get())
            delegate->tlFinishUpladingFlickrViewController(this);
    } else if (step == kTestLoginStep) {
        request.setSessionInfo({});
        finishTokenTest(response);
    }
}

void TLFlickrViewController::flickrAPIRequestDidFailWithError(OFFlickrAPIRequest& request,
                                                              const Error& error)
{
    // A failed test means the token cannot be used: no alert is shown, and it is dropped from the
    // context so the new sign-in's request-token call is made without it.
    if (request.sessionInfo() == kTestLoginStep) {
        // The stored entries stay until a new sign-in replaces them.
        request.setSessionInfo({});
        putTokenInContext({}, {});
        getAuthToken();
        return;
    }
    failStep(error.localizedDescription());
}

void TLFlickrViewController::failStep(const QString& description)
{
    // Every failure that reaches here, sign-in steps included, ends with the delegate's finish
    // call and an alert.
    flickrRequest().setSessionInfo({});
    stopSpinner();
    if (auto* delegate = delegate_.get())
        delegate->tlFinishUpladingFlickrViewController(this);
    ServiceUtils::displayDropdownAlertViewWithMessage(description);
}

// The pane's calls -------------------------------------------------------------------------------

void TLFlickrViewController::cancelRequest()
{
    // A photo still being written would otherwise start its upload once written.
    photo_.remove();
    // photo_ is removed first, so a photo that is still being written cannot start an upload after
    // the cancel.
    flickrRequest().cancel();
}

void TLFlickrViewController::quitController()
{
    // The panel does not destroy itself; releasing it is left to the delegate.
    if (auto* delegate = delegate_.get())
        delegate->tlFlickrViewControllerWantsRelease(this);
}

void TLFlickrViewController::visibilityComboBoxClick()
{
    visibilityList_.toggle();
}

void TLFlickrViewController::updateVisibilityControls()
{
    const QStringList titles = FlickrVisibility::titles();
    visibilityList_.setTitles(titles);
    // A stored index outside the list stands for the first entry, as in the upload.
    if (visibilityComboBox_)
        visibilityComboBox_->setTitle(
            titles.at(FlickrVisibility::listIndex(visibilityList_.selectedIndex())));
}
