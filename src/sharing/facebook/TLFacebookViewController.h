#pragma once
// The Facebook panel of the sharing pane. The user signs in on the service's own dialog page,
// shown inside the panel by a FacebookSignInView; the access token it answers with is kept in the
// secret store (FacebookAccessTokenStore) and checked with the token validator when the panel
// opens again. Signed in, the panel shows who is signed in, a caption and the album list: the
// default album, the user's albums that take uploads, and "Create New Album" with a free name.
// Upload sends the pane's picture as a JPEG with the caption to the chosen album, creating the
// album first when asked, with progress; Log Out ends the session and forgets its cookies.
//
// The pane hosts one widget, view(), which holds both of the panel's views: the sign-in view
// (with the web page) and, once signed in, the signed-in view in its place; a spinner shows over
// them while the panel waits. The pane sends run() once the view is in place.
//
// Operation codes: 0 uploads the photo (the only one the pane asks for); 1 posts a preset code to
// the user's wall; 2 posts a "like" message and then likes the new post, which is code 3;
// operation() answers 4 while the user-name request runs. The user-name request runs beside the
// operation's own request, so an upload asked for meanwhile is not lost.
//
// Its files: TLFacebookViewController.cpp (the pane's calls, signing in and out), ...Nib.cpp (the
// views), ...Albums.cpp (the album list and new albums), ...Requests.cpp (the upload, the user
// name and the wall posts).
#include "kit/DelegatePointer.h"
#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/TLButton.h"
#include "kit/TLPopoverView.h"
#include "kit/TLPopoverViewDataSource.h"
#include "kit/TLPopoverViewDelegate.h"
#include "sharing/FacebookSignInView.h"
#include "sharing/SharingPhotoFile.h"
#include "sharing/SharingServiceProtocol.h"
#include "sharing/TLFacebookViewControllerDataSource.h"
#include "sharing/TLFacebookViewControllerDelegate.h"
#include "sharing/facebook/FacebookAccessTokenStore.h"
#include "sharing/facebook/FacebookSpinner.h"
#include "sharing/facebook/FacebookURLs.h"
#include "sharing/facebook/TLFacebookAccessTokenValidatorDelegate.h"
#include "sharing/facebook/TLFacebookAlbumHandlerDelegate.h"
#include "sharing/http/QNHTTPRequestDelegate.h"
#include "sharing/http/QNProgressDelegate.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class QNFormDataRequest;
class TLFacebookAccessTokenValidator;
class TLFacebookAlbumHandler;
class UserDefaults;

class TLFacebookViewController : public QObject,
                                 public SharingServiceProtocol,
                                 public TLPopoverViewDataSource,
                                 public TLPopoverViewDelegate,
                                 public TLFacebookAlbumHandlerDelegate,
                                 public TLFacebookAccessTokenValidatorDelegate,
                                 public QNHTTPRequestDelegate,
                                 public QNProgressDelegate {
    Q_OBJECT
public:
    enum Operation : int {
        kUploadPhoto = 0,
        kPostPresetCode = 1,
        kPostLikeMessage = 2,
        kLikePost = 3,
        kUserNameRequest = 4,
    };

    // The chosen row of the album list.
    static inline const QString kAlbumsPopoverSelectedCellKey =
        QStringLiteral("kAlbumsPopoverSelectedCellKey");

    explicit TLFacebookViewController(int operationType);
    TLFacebookViewController(int operationType, UserDefaults& defaults);
    ~TLFacebookViewController() override;

    TLFacebookViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLFacebookViewControllerDelegate* delegate) { delegate_ = delegate; }
    TLFacebookViewControllerDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TLFacebookViewControllerDataSource* dataSource) { dataSource_ = dataSource; }

    // Starts the spinner, waits for the stored token, then shows the sign-in page (no token) or
    // checks the token.
    void run();

    // ---- SharingServiceProtocol
    QWidget* view() override;
    // Stops the upload in flight (also while its JPEG is being written), silently.
    void cancelRequest() override;
    void quitController() override;
    void performOperation() override;
    bool canUpload() override { return !accessToken().isEmpty(); }
    bool respondsToLogOut() const override { return true; }
    void logOut() override;

    // ---- The token
    const QString& accessToken() const { return tokenStore_.token(); }
    // Replaces the token and stores it (an empty one is removed); the same token changes nothing.
    void setAccessToken(const QString& token);

    // ---- Albums
    // The rows of the album list (see FacebookAlbumList::rows).
    QStringList possibleAlbums() const;
    // The album button's action: opens or closes the album list.
    void buttonAlbumClick();

    int operation() const { return nameRequest_ ? int(kUserNameRequest) : operation_; }

    // ---- Views and controls
    QWidget* signInView() const { return signInView_; }
    QWidget* secondView() const { return secondView_; }
    FacebookSignInView* webView() const { return webView_; }
    QLabel* userNameLabel() const { return userNameLabel_; }
    QKTextView* customMessageTextField() const { return customMessageTextField_; }
    QLabel* customMessageLabel() const { return customMessageLabel_; }
    TLButton* albumComboBox() const { return albumComboBox_; }
    QLabel* albumLabel() const { return albumLabel_; }
    QKTextView* customAlbumNameTextField() const { return customAlbumNameTextField_; }
    TLPopoverView* albumPopoverView() const { return albumPopoverView_; }
    bool isAlbumPopUpActive() const { return isAlbumPopUpActive_; }
    FacebookSpinner* spinner() const { return spinner_; }

    // ---- What the validator, the album handler, the requests and the album list tell
    void accessTokenValidatorDidFinishRequest(TLFacebookAccessTokenValidator& validator) override;
    void albumHandlerDelegateDidFinishRequest(TLFacebookAlbumHandler& handler) override;
    void albumHandlerDelegateDidFailRequest(TLFacebookAlbumHandler& handler) override;
    void requestFinished(QNHTTPRequest& request) override;
    void requestFailed(QNHTTPRequest& request) override;
    void requestDidSendBytes(QNHTTPRequest& request, long long bytes) override;

    int tlPopoverViewTableCellHeight() override;
    int tlPopoverViewTableViewWidth() override;
    QStringList tlPopoverViewTableViewCellsArray() override;
    int tlPopoverViewSelectedCellIndex() override;
    int tlPopoverViewMaxPopoverHeight() override;
    QFont tlPopoverViewFont() override;
    void tlPopoverViewDidSelectCellAtIndex(TLPopoverView* popover, int index) override;
    void tlPopoverViewWantsRelease(TLPopoverView* popover, bool release) override;
    bool tlPopoverViewHasBottomSeparatorAtIndex(TLPopoverView* popover, int index) override;

private:
    // The views (Nib).
    void loadView();
    void makeSignInView();
    void makeSecondView();
    void makeCaptionControls();
    void makeAlbumControls();
    void showAlbumControls(bool shown);
    void showSignInView();
    void showSecondView();

    // Signing in and out.
    void chooseSignInOrValidation();
    void runAuthorization();
    void authorizationRedirect(const QUrl& url);
    void tokenArrived(bool stored);
    void signInWithStoredToken();
    void signInPageLoaded(const QUrl& url);
    void validateAccessToken();
    void showUserName(const QString& name);
    void forgetSession();
    void removeServiceCookies();

    // Albums.
    void reloadAlbums();
    void updateAlbumControls();
    qsizetype storedAlbumRow() const;
    bool isCreateAlbumRow(qsizetype row) const;
    void openAlbumList();
    void closeAlbumList();
    void createNewAlbum();
    std::optional<QString> refusedAlbumName(const QString& name) const;
    void uploadIntoCreatedAlbum(const QString& albumID);

    // Requests.
    void _uploadImage();
    void photoWritten(const QString& path, const Error& error, const QUrl& target,
                      const QString& caption);
    void uploadEnded(const QNHTTPRequest& request);
    void finishUploading();
    void updateName();
    void nameRequestEnded(const QNHTTPRequest& request);
    void postPresetCode();
    void postLikeMessage();
    void startOperationRequest(const QString& path, const FacebookURLs::Parameters& fields);
    void operationRequestEnded(const QNHTTPRequest& request);
    void presetCodePosted(const QNHTTPRequest& request);
    void likeMessagePosted(const QNHTTPRequest& request);
    void requestEnded(QNHTTPRequest& request);
    void cancelOperationRequest();
    void cancelTokenRequests();
    // An operation that cannot go on: the message, and the change notice that gives the pane's
    // Upload button back.
    void failBeforeUpload(const QString& message);

    int operation_;
    UserDefaults& defaults_;
    DelegatePointer<TLFacebookViewControllerDelegate> delegate_;
    DelegatePointer<TLFacebookViewControllerDataSource> dataSource_;
    FacebookAccessTokenStore tokenStore_;
    bool runWaitsForToken_ = false;

    QPointer<QKView> view_;
    QPointer<QKView> signInView_;
    QPointer<FacebookSignInView> webView_;
    QPointer<QKView> secondView_;
    QPointer<QLabel> userNameLabel_;
    QPointer<QLabel> customMessageLabel_;
    QPointer<QKTextView> customMessageTextField_;
    QPointer<QLabel> albumLabel_;
    QPointer<TLButton> albumComboBox_;
    QPointer<QKTextView> customAlbumNameTextField_;
    QPointer<TLPopoverView> albumPopoverView_;
    bool isAlbumPopUpActive_ = false;
    QPointer<FacebookSpinner> spinner_;

    // The albums that take uploads: names and Graph ids, index for index.
    QStringList possibleAlbums_;
    QStringList albumIDs_;
    // An upload waits for the album being created.
    bool uploadWaitsForAlbum_ = false;

    std::unique_ptr<TLFacebookAccessTokenValidator> accessTokenValidator_;
    std::unique_ptr<TLFacebookAlbumHandler> albumsHandler_;
    std::shared_ptr<QNFormDataRequest> activeRequest_;
    std::shared_ptr<QNFormDataRequest> nameRequest_;
    SharingPhotoFile photo_;
    double sendedBytes_ = 0;
    double uploadingDataLength_ = 0;
};
