#pragma once
// The Flickr panel of the sharing pane: a title, a description, tags and a visibility for the
// photo, a status line with a spinner, and the Upload that sends the photo to Flickr, capped at
// 2048 pixels on either side with its proportions kept.
//
// Signing in is OAuth in the user's browser through OFFlickrAPIRequest: a request token for the
// callback "quorvel://callback?state=<random>", the authorisation page (permission "write"), the
// browser's callback (handed over by CallbackRouter to the panel registered last), the access
// token, then a test call ("flickr.test.login") that names the user. Only the callback of the
// open sign-in is taken (OAuthCallbackCheck); any other shows "kStringFlickrLoginFailed" and the
// sign-in stays open for the real one. The token is kept in the secret store
// (FlickrStoredToken); a stored token is tested first, and one that fails the test leads to a new
// sign-in.
//
// The panel's one request names the step in progress in its sessionInfo: kGetAuthTokenStep,
// kTestLoginStep or kUploadStep. Uploads report the percent done; a failed upload or sign-in
// step ends with its error shown; a cancel ends silently.
//
// Its files: TLFlickrViewController.cpp (creation, sign-in, the token test, the pane's calls),
// ...Upload.cpp (the upload and its progress), ...Nib.cpp (the view and the spinner).
#include "kit/IndeterminateProgressControl.h"
#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/TLButton.h"
#include "sharing/ButtonListPopover.h"
#include "sharing/CallbackReceiver.h"
#include "sharing/OAuthCallbackCheck.h"
#include "sharing/SharingPhotoFile.h"
#include "sharing/SharingServiceProtocol.h"
#include "sharing/TLFlickrViewControllerDataSource.h"
#include "sharing/TLFlickrViewControllerDelegate.h"
#include "sharing/flickr/OFFlickrAPIContext.h"
#include "sharing/flickr/OFFlickrAPIRequest.h"
#include "sharing/flickr/OFFlickrAPIRequestDelegate.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class TLFlickrViewController : public QObject,
                               public SharingServiceProtocol,
                               public CallbackReceiver,
                               public OFFlickrAPIRequestDelegate {
    Q_OBJECT
public:
    static inline const QString kGetAuthTokenStep = QStringLiteral("kGetAuthTokenStep");
    static inline const QString kTestLoginStep = QStringLiteral("kTestLoginStep");
    static inline const QString kUploadStep = QStringLiteral("kUploadStep");
    // The longest side of an uploaded photo, in pixels.
    static constexpr int kMaximumUploadSide = 2048;
    // Seconds without progress after which a request fails.
    static constexpr double kRequestTimeout = 10.0;
    static inline const QString kUploadFileName = QStringLiteral("Lumivex_image.jpg");

    // Builds the view, listens for callbacks, and tests the stored token or starts a sign-in.
    TLFlickrViewController();
    ~TLFlickrViewController() override;

    TLFlickrViewControllerDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TLFlickrViewControllerDataSource* dataSource) { dataSource_ = dataSource; }
    TLFlickrViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLFlickrViewControllerDelegate* delegate) { delegate_ = delegate; }

    // The size a photo of pixelSize is uploaded at: itself up to kMaximumUploadSide on both
    // sides, else scaled down to fit a square of that side.
    static QSize uploadPixelSize(QSize pixelSize);

    // SharingServiceProtocol.
    QWidget* view() override;
    geo::Point viewFrameOrigin() const override;
    void cancelRequest() override;
    void quitController() override;
    void performOperation() override;
    // True once the token test has named the user: never with a request token, nor with a stored
    // token the service may no longer take.
    bool canUpload() override { return signedIn_; }

    // The browser's callback (CallbackReceiver).
    void handleIncomingURL(const QUrl& url) override;

    void getAuthToken();
    void testAuthToken(const OAToken& token);
    void updateVisibilityControls();
    // The visibility button's action: opens or closes the visibility list.
    void visibilityComboBoxClick();

    // ---- State, for the pane and tests
    OFFlickrAPIRequest& flickrRequest();
    const std::shared_ptr<OFFlickrAPIContext>& flickrCtx() const { return flickrCtx_; }
    QKTextView* titleTextField() const { return titleTextField_; }
    QKTextView* descriptionTextField() const { return descriptionTextField_; }
    QKTextView* tagsTextField() const { return tagsTextField_; }
    TLButton* visibilityComboBox() const { return visibilityComboBox_; }
    QLabel* infoString() const { return infoString_; }
    IndeterminateProgressControl* progressIndicator() const { return progressIndicator_; }
    const ButtonListPopover& visibilityList() const { return visibilityList_; }
    bool isSpinning() const;

    // ---- OFFlickrAPIRequestDelegate
    void flickrAPIRequestDidObtainOAuthRequestToken(OFFlickrAPIRequest& request,
                                                    const QString& token,
                                                    const QString& secret) override;
    void flickrAPIRequestDidObtainOAuthAccessToken(OFFlickrAPIRequest& request,
                                                   const QString& token, const QString& secret,
                                                   const QString& userFullName,
                                                   const QString& userName,
                                                   const QString& userNSID) override;
    void flickrAPIRequestDidCompleteWithResponse(OFFlickrAPIRequest& request,
                                                 const QVariantMap& response) override;
    void flickrAPIRequestDidFailWithError(OFFlickrAPIRequest& request, const Error& error) override;
    void flickrAPIRequestImageUploadSentBytes(OFFlickrAPIRequest& request, qint64 sent,
                                              qint64 total) override;

private:
    // The view and the spinner.
    void loadView();
    void makeStatusRow();
    void makeFields();
    // The spinner turns (its background shown, the status hidden), or stops and the status shows.
    void startSpinner();
    void stopSpinner();
    void spinnerAnimation();
    void showStatus(const QString& text);

    void loadStoredToken();
    void putTokenInContext(const QString& token, const QString& secret);
    void finishTokenTest(const QVariantMap& response);
    // The upload's arguments from the fields and the visibility, as they are now.
    OFFlickrAPIRequest::Arguments uploadArguments() const;
    void uploadPhoto(const QString& photoPath, const OFFlickrAPIRequest::Arguments& arguments);
    void failStep(const QString& description);

    DelegatePointer<TLFlickrViewControllerDataSource> dataSource_;
    DelegatePointer<TLFlickrViewControllerDelegate> delegate_;

    std::shared_ptr<OFFlickrAPIContext> flickrCtx_;
    std::unique_ptr<OFFlickrAPIRequest> flickrRequest_;
    OAuthCallbackCheck signInCheck_;
    bool signedIn_ = false;
    SharingPhotoFile photo_;

    QPointer<QKView> view_;
    QPointer<QKTextView> titleTextField_;
    QPointer<QKTextView> descriptionTextField_;
    QPointer<QKTextView> tagsTextField_;
    QPointer<TLButton> visibilityComboBox_;
    QPointer<QLabel> infoString_;
    QPointer<IndeterminateProgressControl> progressIndicator_;
    QPointer<QKView> spinnerBackground_;
    QTimer theTimer_;
    ButtonListPopover visibilityList_;
};
