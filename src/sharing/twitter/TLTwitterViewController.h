#pragma once
// The Twitter panel of the sharing pane. The user types a Twitter user name and password, a
// description of the photo and the tweet's text, and presses the pane's Upload. Each Upload signs
// in afresh by name and password (xAuth, BXTwitterEngine), uploads the photo to the image host with
// OAuth echo headers (TwitterImageHost), then tweets the text followed by the link the host gave.
//
// After a sign-in the account is remembered (TwitterAccount): the user name in the settings, the
// password and the token in the secret store. A new panel fills its fields from there; the stored
// password arrives a little later, and the panel then tells its delegate that the credentials
// changed, so the pane can enable Upload.
//
// Every failure that leaves Upload pressed sends the same change notice, so the pane gives Upload
// back. A cancelled upload is passed over silently.
//
// Its files: TLTwitterViewController.cpp (set-up, sign-in, the engine's reports, log-out),
// ...Nib.cpp (the view), ...Upload.cpp (the photo's upload and the tweet).
#include "kit/QKTextView.h"
#include "kit/QKView.h"
#include "kit/TLButton.h"
#include "sharing/SharingPhotoFile.h"
#include "sharing/SharingServiceProtocol.h"
#include "sharing/TLTwitterViewControllerDataSource.h"
#include "sharing/TLTwitterViewControllerDelegate.h"
#include "sharing/http/QNHTTPRequestDelegate.h"
#include "sharing/http/QNProgressDelegate.h"
#include "sharing/twitter/BXTwitterEngineDelegate.h"
#include "sharing/twitter/TwitterAccount.h"

#include <QLabel>
#include <QObject>
#include <QPointer>

#include <memory>

class BXTwitterEngine;
class QNFormDataRequest;

class TLTwitterViewController : public QObject,
                                public SharingServiceProtocol,
                                public QKTextViewTextDelegate,
                                public BXTwitterEngineDelegate,
                                public QNHTTPRequestDelegate,
                                public QNProgressDelegate {
    Q_OBJECT
public:
    // What Upload does: upload the photo and tweet its link, or post the data source's preset code.
    enum Operation { UploadImage = 0, PostPreset = 1 };

    explicit TLTwitterViewController(int operationType = UploadImage);
    // Stops the upload and every request of the engine; the JPEG goes.
    ~TLTwitterViewController() override;

    int operation() const { return operation_; }
    TLTwitterViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLTwitterViewControllerDelegate* delegate) { delegate_ = delegate; }
    TLTwitterViewControllerDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TLTwitterViewControllerDataSource* dataSource) { dataSource_ = dataSource; }
    BXTwitterEngine* twitterEngine() const { return twitterEngine_.get(); }

    QKTextView* usernameTextField() const { return usernameTextField_; }
    QKTextView* passwordTextField() const { return passwordTextField_; }
    QKTextView* customMessageTextField() const { return customMessageTextField_; }
    QKTextView* tweetTextField() const { return tweetTextField_; }
    QLabel* yourMessageTextField() const { return yourMessageTextField_; }
    QLabel* tweetMessageTextField() const { return tweetMessageTextField_; }
    TLButton* logoutButton() const { return logoutButton_; }

    // SharingServiceProtocol.
    QWidget* view() override;
    void cancelRequest() override;
    void quitController() override;
    // Signs in; the upload (or the preset post) follows the token.
    void performOperation() override;
    // Whether a password has been typed or read from the secret store.
    bool canUpload() override;

    // Runs the operation with the engine's token.
    void buttonUploadClick();
    // Forgets the account: the API host's cookies, the fields, the settings and the secrets.
    void logout();

    // The percent shown when sentBytes of a JPEG of totalBytes have gone: one more than the
    // whole percents done, at most 100. Form fields around the JPEG count as JPEG bytes.
    static unsigned uploadPercent(double sentBytes, double totalBytes);

    // The credential fields' changes.
    void textDidChangeInTextView(QKTextView* textView) override;

    // The engine's reports.
    void accessTokenReceived(const OAToken& token, const QString& connectionIdentifier) override;
    void requestSucceeded(const QString& connectionIdentifier) override;
    void requestFailed(const QString& connectionIdentifier, const Error& error) override;

    // The upload's reports.
    void requestFinished(QNHTTPRequest& request) override;
    void requestFailed(QNHTTPRequest& request) override;
    void requestDidSendBytes(QNHTTPRequest& request, long long bytes) override;

protected:
    // Gives the user-name field the cursor when the view first shows, unless a sign-in succeeded
    // before (a field cannot take the cursor before it is in a window).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The view (TLTwitterViewControllerNib.cpp).
    void loadView();
    void makeCredentialFields();
    void makeMessageFields();
    void fillFields();

    // Sign-in and reports (TLTwitterViewController.cpp).
    void setUpEngine();
    void notifyCredentialsChanged();
    // Tells the user and gives Upload back.
    void failBeforeUpload(const QString& message);
    void postPreset();
    void deleteAPIHostCookies() const;

    // The upload (TLTwitterViewControllerUpload.cpp).
    void uploadImage();
    void sendPhoto(const QString& jpegPath, const Error& writeError);
    void finishUpload();
    void failUpload(const QString& message);
    void tweetLink(const QString& link);
    bool isActiveRequest(const QNHTTPRequest& request) const;
    void stopUpload();

    int operation_;
    TwitterAccount account_;
    std::unique_ptr<BXTwitterEngine> twitterEngine_;
    DelegatePointer<TLTwitterViewControllerDelegate> delegate_;
    DelegatePointer<TLTwitterViewControllerDataSource> dataSource_;

    QPointer<QKView> view_;
    QPointer<QKTextView> usernameTextField_;
    QPointer<QKTextView> passwordTextField_;
    QPointer<QKTextView> customMessageTextField_;
    QPointer<QKTextView> tweetTextField_;
    QPointer<QLabel> yourMessageTextField_;
    QPointer<QLabel> tweetMessageTextField_;
    QPointer<TLButton> logoutButton_;
    bool focusUsernameWhenShown_ = false;

    SharingPhotoFile photo_;
    std::shared_ptr<QNFormDataRequest> activeRequest_;
    double sendedBytes_ = 0;
    double uploadingDataLength_ = 0;
    // The preset post's request, whose success is worth a message.
    QString presetPostIdentifier_;
};
