#pragma once
// The Tumblr panel of the sharing pane: a caption and a choice of blog, and the Upload that posts
// the photo with the caption to that blog.
//
// Signing in is OAuth 1.0a in the user's browser. The panel gets a request token (asking the
// service to call back "quorvel://callback?state=<random>"), opens the authorisation page, and
// waits for the browser's callback, which CallbackRouter hands to the panel registered last. Only
// the callback of the open sign-in is taken (its state and request token must match, once:
// OAuthCallbackCheck); any other is ignored without a word and the sign-in stays open. The access
// token is then kept in the secret store (provider "key", prefix "secure") and the user's blogs
// are fetched; a stored token skips the sign-in, and one the service no longer accepts (401) is
// removed and a new sign-in begins.
//
// Posts and the user information go as form requests signed with the access token (realm: the
// API site's root). A post sends the form fields "type" = "photo" and "caption" (both signed)
// and the JPEG as "data"; its progress counts the percent under way. A post refused by the
// service, or a transport failure, ends with the error shown; a cancel ends silently.
//
// Its files: TLTumblrViewController.cpp (creation, sign-in, the pane's calls),
// ...Requests.cpp (user information, post, progress and replies), ...Nib.cpp (the view).
#include "kit/QKTextView.h"
#include "kit/TLButton.h"
#include "platform/foundation/Error.h"
#include "sharing/ButtonListPopover.h"
#include "sharing/CallbackReceiver.h"
#include "sharing/OAuthCallbackCheck.h"
#include "sharing/SharingPhotoFile.h"
#include "sharing/SharingServiceProtocol.h"
#include "sharing/TLTumblrViewControllerDataSource.h"
#include "sharing/TLTumblrViewControllerDelegate.h"
#include "sharing/http/QNHTTPRequestDelegate.h"
#include "sharing/http/QNProgressDelegate.h"
#include "sharing/oauth/OADataFetcher.h"
#include "sharing/oauth/OARequestParameter.h"
#include "sharing/oauth/OAToken.h"
#include "sharing/tumblr/TumblrBlog.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QKView;
class QNFormDataRequest;

class TLTumblrViewController : public QObject,
                               public SharingServiceProtocol,
                               public CallbackReceiver,
                               public QNHTTPRequestDelegate,
                               public QNProgressDelegate {
    Q_OBJECT
public:
    // The chosen blog's index in the blog list, kept across panels and launches.
    static inline const QString kBlogsPopoverSelectedCellKey =
        QStringLiteral("kBlogsPopoverSelectedCellKey");
    // Where the access token is kept in the secret store.
    static inline const QString kTokenProvider = QStringLiteral("key");
    static inline const QString kTokenPrefix = QStringLiteral("secure");

    // Builds the view, listens for callbacks, and starts with the stored token or a sign-in.
    TLTumblrViewController();
    ~TLTumblrViewController() override;

    TLTumblrViewControllerDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TLTumblrViewControllerDataSource* dataSource) { dataSource_ = dataSource; }
    TLTumblrViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLTumblrViewControllerDelegate* delegate) { delegate_ = delegate; }

    // SharingServiceProtocol.
    QWidget* view() override;
    geo::Point viewFrameOrigin() const override;
    void cancelRequest() override;
    void quitController() override;
    void performOperation() override;
    bool canUpload() override { return true; }

    // The browser's callback (CallbackReceiver).
    void handleIncomingURL(const QUrl& url) override;

    // The blog button's action: opens or closes the blog list.
    void buttonBlogClick();

    // ---- State, for the pane and tests
    const TumblrBlogs& availableBlogs() const { return blogs_; }
    QKTextView* captionTextField() const { return captionTextField_; }
    TLButton* blogComboBox() const { return blogComboBox_; }
    const ButtonListPopover& blogList() const { return blogList_; }
    bool isSigningIn() const { return signInCheck_.isWaiting(); }

    // ---- The requests' callbacks
    void requestFinished(QNHTTPRequest& request) override;
    void requestFailed(QNHTTPRequest& request) override;
    void requestDidSendBytes(QNHTTPRequest& request, long long bytes) override;

private:
    // Creation and the view.
    void loadView();
    void loadStoredToken();

    // Sign-in.
    void startSignIn();
    void requestTokenTicketDidFinishWithData(const OAServiceTicket& ticket, const QByteArray& data);
    void fetchAccessToken(const QString& verifier);
    void accessTokenTicketDidFinishWithData(const OAServiceTicket& ticket, const QByteArray& data);
    // A token the service answered in a successful reply body.
    static std::optional<OAToken> tokenOf(const OAServiceTicket& ticket, const QByteArray& data);
    void forgetAccessToken();

    // Requests to the API.
    void requestUserInformation();
    void finishUserInformation(const QNHTTPRequest& request);
    void showBlogs(const TumblrBlogs& blogs);
    // The blog to post to, or nothing after telling the user why there is none.
    std::optional<TumblrBlog> chosenBlog();
    void refuseUpload(const QString& message);
    void postPhoto(const TumblrBlog& blog, const QString& caption);
    void sendPost(const TumblrBlog& blog, const QString& caption, const QString& photoPath);
    void finishPost(const QNHTTPRequest& request);
    // A form request to url signed with the access token and the given fields; it becomes the
    // active request, any earlier one dropped.
    std::shared_ptr<QNFormDataRequest> startSignedRequest(const QUrl& url,
                                                          const OARequestParameters& signedFields);
    void dropActiveRequest();
    // The upload has ended without success: the pane closes its progress and the user reads why.
    void failUpload(const QString& description);
    static bool isCancel(const Error& error);

    DelegatePointer<TLTumblrViewControllerDataSource> dataSource_;
    DelegatePointer<TLTumblrViewControllerDelegate> delegate_;

    QPointer<QKView> view_;
    QPointer<QKTextView> captionTextField_;
    QPointer<TLButton> blogComboBox_;
    ButtonListPopover blogList_;

    OAuthCallbackCheck signInCheck_;
    std::unique_ptr<OADataFetcher> fetcher_;
    std::optional<OAToken> requestToken_;
    std::optional<OAToken> accessToken_;

    std::shared_ptr<QNFormDataRequest> activeRequest_;
    SharingPhotoFile photo_;
    TumblrBlogs blogs_;
    long long sendedBytes_ = 0;
};
