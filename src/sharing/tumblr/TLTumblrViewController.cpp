// The Tumblr panel's creation, sign-in and the pane's calls. The sign-in's fetches and the token
// store answer later, on the main thread; each answer checks that the panel still lives.
#include "sharing/tumblr/TLTumblrViewController.h"

#include "kit/QKView.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/CallbackRouter.h"
#include "sharing/OAuthCallbackURL.h"
#include "sharing/SignInBrowser.h"
#include "sharing/TumblrCallback.h"
#include "sharing/http/QNFormDataRequest.h"
#include "sharing/oauth/OAMutableURLRequest.h"
#include "sharing/oauth/OATokenStore.h"
#include "sharing/tumblr/TumblrServiceSettings.h"

namespace {

// Rows of the blog list, in points.
constexpr int kBlogRowHeight = 26;

} // namespace

TLTumblrViewController::TLTumblrViewController()
    : blogList_(UserDefaults::standard(), kBlogsPopoverSelectedCellKey, kBlogRowHeight)
{
    // The view is built before the token is loaded, because the answer may start sign-in or ask
    // for user information at once.
    loadView();
    CallbackRouter::shared().registerReceiver(this);
    loadStoredToken();
}

TLTumblrViewController::~TLTumblrViewController()
{
    // The receiver is removed first, so no callback address reaches a panel being torn down; the
    // active request is dropped before the view goes.
    CallbackRouter::shared().removeReceiver(this);
    dropActiveRequest();
    blogList_.close();
    delete view_.data();
}

QWidget* TLTumblrViewController::view()
{
    return view_;
}

void TLTumblrViewController::loadStoredToken()
{
    OATokenStore().load(kTokenProvider, kTokenPrefix,
                        [self = QPointer(this)](std::optional<OAToken> token) {
                            if (!self)
                                return;
                            self->accessToken_ = std::move(token);
                            if (self->accessToken_)
                                self->requestUserInformation();
                            else
                                self->startSignIn();
                        });
}

// Sign-in -----------------------------------------------------------------------------------------

void TLTumblrViewController::startSignIn()
{
    // Dropping the old request token makes handleIncomingURL ignore callbacks until the new token
    // arrives.
    requestToken_.reset();
    const QString callback = signInCheck_.begin();
    auto request = std::make_shared<OAMutableURLRequest>(
        TumblrServiceSettings::requestTokenURL(), TumblrServiceSettings::consumer(), std::nullopt);
    request->setHTTPMethod(QStringLiteral("POST"));
    // oauth_callback goes in the Authorization header and is signed; the POST body stays empty.
    request->setAdditionalOAuthParameters({{QStringLiteral("oauth_callback"), callback}});
    // Replacing the fetcher destroys the old one, which cancels its request with no callback.
    fetcher_ = std::make_unique<OADataFetcher>();
    // A failed step leaves the user on the panel; Back and the Tumblr button start again.
    fetcher_->fetchDataWithRequest(request,
                                   [this](const OAServiceTicket& ticket, const QByteArray& data) {
                                       // Capturing a raw this works because fetcher_ belongs to
                                       // the panel; destroying the panel cancels the request
                                       // before any callback.
                                       requestTokenTicketDidFinishWithData(ticket, data);
                                   },
                                   {});
}

std::optional<OAToken> TLTumblrViewController::tokenOf(const OAServiceTicket& ticket,
                                                       const QByteArray& data)
{
    // A reply that is not 2xx gives no token, even when its body looks like one.
    if (!ticket.didSucceed())
        return std::nullopt;
    return OAToken::fromHTTPResponseBody(QString::fromUtf8(data));
}

void TLTumblrViewController::requestTokenTicketDidFinishWithData(const OAServiceTicket& ticket,
                                                                 const QByteArray& data)
{
    requestToken_ = tokenOf(ticket, data);
    if (!requestToken_)
        return;
    // The key is recorded so that signInCheck_ can match the token named in the callback.
    signInCheck_.expectRequestToken(requestToken_->key());
    SignInBrowser::open(TumblrServiceSettings::authorizeURL(requestToken_->key()), this);
}

void TLTumblrViewController::handleIncomingURL(const QUrl& url)
{
    const auto parameters = OAuthCallbackURL::extract(url, OAuthCallbackURL::base,
                                                      TumblrCallback::ExtractURLQueryParameter);
    // Ignored: an address that is no callback, a callback with no pending request token, and one
    // that signInCheck_ refuses.
    if (!parameters || !requestToken_ || !signInCheck_.accept(*parameters))
        return;
    fetchAccessToken(parameters->verifier);
}

void TLTumblrViewController::fetchAccessToken(const QString& verifier)
{
    auto request = std::make_shared<OAMutableURLRequest>(
        TumblrServiceSettings::accessTokenURL(), TumblrServiceSettings::consumer(), requestToken_);
    request->setHTTPMethod(QStringLiteral("POST"));
    // With POST the verifier goes into the form body, and hasFormBody brings it into the
    // signature.
    request->setParameters({{QStringLiteral("oauth_verifier"), verifier}});
    fetcher_ = std::make_unique<OADataFetcher>();
    fetcher_->fetchDataWithRequest(request,
                                   [this](const OAServiceTicket& ticket, const QByteArray& data) {
                                       accessTokenTicketDidFinishWithData(ticket, data);
                                   },
                                   {});
}

void TLTumblrViewController::accessTokenTicketDidFinishWithData(const OAServiceTicket& ticket,
                                                                const QByteArray& data)
{
    // A failed exchange leaves accessToken_ empty, keeps requestToken_ and stores nothing.
    accessToken_ = tokenOf(ticket, data);
    if (!accessToken_)
        return;
    // A request token is spent once it has been exchanged; clearing it makes a repeated callback
    // be ignored.
    requestToken_.reset();
    // The write has no completion, so user information is requested without waiting for the store.
    OATokenStore().store(*accessToken_, kTokenProvider, kTokenPrefix);
    requestUserInformation();
}

void TLTumblrViewController::forgetAccessToken()
{
    // The token is dropped from memory at once; the store's removal finishes later and reports to
    // no one.
    accessToken_.reset();
    OATokenStore().remove(kTokenProvider, kTokenPrefix);
}

// The pane's calls
// ---------------------------------------------------------------------------------

void TLTumblrViewController::cancelRequest()
{
    // A photo still being written would otherwise start its post once written.
    photo_.remove();
    // The request reports the cancel from inside cancel(), where the panel lets go of it; held
    // here, it lives until cancel() has returned.
    if (const std::shared_ptr<QNFormDataRequest> cancelled = activeRequest_)
        cancelled->cancel();
}

void TLTumblrViewController::quitController()
{
    // Detaching the active request means none of its reports reach the panel after it asks to be
    // released.
    if (activeRequest_)
        activeRequest_->setDelegate(nullptr);
    // The release is asked for only when a delegate is present.
    if (auto* delegate = delegate_.get())
        delegate->tlTumblrViewControllerWantsRelease(this);
}

void TLTumblrViewController::buttonBlogClick()
{
    blogList_.toggle();
}
