#pragma once
// The sharing pane: the view the main window shows in an in-window dialog when the user shares
// the edited photo. It offers a row of service buttons (Facebook, Twitter, Tumblr, Flickr, Mail),
// a choice of output resolution, Upload, Log Out and Back, and hosts one service panel at a time,
// made by the panel registry (SharingPanelRegistry). It hands the panels the picture at the
// chosen resolution and the photo's image properties, and shows their upload progress in a
// dialog of its own.
//
// The opener makes the pane with the sharing type, sets the delegate (the main window) and the
// picture, then takes view(): building it runs the set-up, which opens the type's panel. The view
// is as large as the type's dialog plus kOffsetInDialog turned round: moved by kOffsetInDialog
// inside the dialog's panel, its visible part fills the panel. Destroying the pane releases its
// panel and empties "SharingPhotos" of the caches folder.
//
// Its files: SharingWindowController.cpp (panels, buttons, the panels' calls), ...Nib.cpp (the
// view and its set-up), ...Resolutions.cpp (the resolution list, the picture for the panels),
// ...Progress.cpp (the upload progress dialog), ...Mail.cpp (the mail without a pane).
#include "kit/ProgressViewController.h"
#include "kit/QKDialogDelegate.h"
#include "kit/QKView.h"
#include "kit/TLButton.h"
#include "kit/TLPopoverView.h"
#include "kit/services/TLWindowControllerDelegate.h"
#include "platform/image/Picture.h"
#include "platform/ui/Geometry.h"
#include "sharing/ButtonListPopover.h"
#include "sharing/SharingImage.h"
#include "sharing/SharingPanelRegistry.h"
#include "sharing/TLFacebookViewControllerDataSource.h"
#include "sharing/TLFacebookViewControllerDelegate.h"
#include "sharing/TLFlickrViewControllerDataSource.h"
#include "sharing/TLFlickrViewControllerDelegate.h"
#include "sharing/TLMailViewControllerDataSource.h"
#include "sharing/TLMailViewControllerDelegate.h"
#include "sharing/TLTumblrViewControllerDataSource.h"
#include "sharing/TLTumblrViewControllerDelegate.h"
#include "sharing/TLTwitterViewControllerDataSource.h"
#include "sharing/TLTwitterViewControllerDelegate.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QKDialog;
class SharingServiceProtocol;
class UserDefaults;

class SharingWindowController : public QObject,
                                public TLFacebookViewControllerDelegate,
                                public TLFacebookViewControllerDataSource,
                                public TLTwitterViewControllerDelegate,
                                public TLTwitterViewControllerDataSource,
                                public TLTumblrViewControllerDelegate,
                                public TLTumblrViewControllerDataSource,
                                public TLFlickrViewControllerDelegate,
                                public TLFlickrViewControllerDataSource,
                                public TLMailViewControllerDelegate,
                                public TLMailViewControllerDataSource,
                                public QKDialogDelegate,
                                public ProgressViewControllerControllerDelegate {
    Q_OBJECT
public:
    // The chosen row of the resolution list; removed each time a pane is set up.
    static inline const QString kResolutionsPopoverSelectedCellKey =
        QStringLiteral("kResolutionsPopoverSelectedCellKey");
    // Rows of the resolution list, in points.
    static constexpr int kResolutionRowHeight = 20;
    // Where the opener puts the view in the sharing dialog's panel (y-up).
    static constexpr geo::Point kOffsetInDialog{-77.0, -100.0};
    // The upload progress title when no web-service panel is open.
    static inline const QString kNoPanelProgressTitle = QStringLiteral("Check one");

    explicit SharingWindowController(
        int sharingType, SharingPanelRegistry& registry = SharingPanelRegistry::shared());
    SharingWindowController(int sharingType, SharingPanelRegistry& registry,
                            UserDefaults& defaults);
    ~SharingWindowController() override;

    int sharingType() const { return sharingType_; }
    TLWindowControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLWindowControllerDelegate* delegate) { delegate_ = delegate; }
    const Picture& sharingImage() const { return sharingImage_; }
    void setSharingImage(const Picture& image) { sharingImage_ = image; }

    // The pane, built and set up on first use. The opener frames it and adds it to its dialog,
    // which then owns it.
    QWidget* view();
    // The view when it has been built, without building it.
    QWidget* viewIfLoaded() const { return view_; }
    // The size view() has for a sharing type: its dialog's size less kOffsetInDialog.
    static geo::Size viewSizeForType(int sharingType);

    // Composes a new mail with the picture attached, without a pane (the main window's Mail).
    static void sendEmailImage(const Picture& image, const QVariantMap& imageProperties);

    // ---- Actions of the pane's buttons
    void buttonFacebookClick();
    void buttonTwitterClick();
    void buttonTumblrClick();
    void buttonFlickrClick();
    void buttonEmailClick();
    void buttonUploadClick();
    void buttonLogOutClick();
    void buttonBackClick();
    void buttonResolutionClick();

    // ---- The pane's own operations
    // Shows and enables Upload and Log Out for the open panel.
    void updateControls() override;
    // The picture at the chosen resolution: the shared picture itself at its own size.
    SharingImage imageForSharing() const;
    void turnOffButtons();
    // Asks the open panel to quit, which releases it.
    void dismissViewControllers();
    // Shows the upload progress dialog, a new one in place of any shown (at the percent that one
    // showed: the main window shows it again over the sharing dialog it brought back).
    void showUploadProgress();
    // A panel's upload starts: its progress from 0.
    void startUploadProgress();
    // The percent the upload progress shows; 0 without one.
    double uploadedPercent() const;
    QString getUploadingProgressTitle() const;
    ProgressViewController* uploadProgressViewController() const
    {
        return uploadProgressViewController_.get();
    }
    QKDialog* progressDialog() const { return currentDialog_.get(); }

    // ---- State, for the opener and tests
    const std::vector<geo::Size>& possibleResolutions() const { return possibleResolutions_; }
    SharingServiceProtocol* currentViewController() const { return currentPanel_.get(); }
    // The sharing type of the open panel; 0 for none.
    int currentPanelType() const { return currentPanel_ ? currentPanelType_ : 0; }
    TLButton* serviceButton(int sharingType) const;
    TLButton* buttonUpload() const { return buttonUpload_; }
    TLButton* buttonLogOut() const { return buttonLogOut_; }
    TLButton* buttonCancel() const { return buttonCancel_; }
    TLButton* resolutionComboBox() const { return resolutionComboBox_; }
    QLabel* infoTextField() const { return infoTextField_; }
    QLabel* sharingTitleLabel() const { return sharingTitleLabel_; }
    TLPopoverView* resolutionPopoverView() const { return resolutionList_.popoverView(); }
    bool isResolutionPopUpActive() const { return resolutionList_.isActive(); }
    const ButtonListPopover& resolutionList() const { return resolutionList_; }

    // ---- What the panels ask and tell
    QVariantMap sharedImageProperties() override;
    SharingImage imageForFacebookUpload() override { return imageForSharing(); }
    SharingImage imageForTwitPicUpload() override { return imageForSharing(); }
    SharingImage imageForTumblrUpload() override { return imageForSharing(); }
    SharingImage imageForFlickrUpload() override { return imageForSharing(); }
    SharingImage imageForMailUpload() override { return imageForSharing(); }
    QString textToTwit() override;

    void tlFacebookViewControllerWantsRelease(TLFacebookViewController* controller) override;
    void tlTwitterViewControllerWantsRelease(TLTwitterViewController* controller) override;
    void tlTumblrViewControllerWantsRelease(TLTumblrViewController* controller) override;
    void tlFlickrViewControllerWantsRelease(TLFlickrViewController* controller) override;
    void tlMailViewControllerWantsRelease(TLMailViewController* controller) override;
    void tlMailViewControllerWantsCloseSharingDialog(TLMailViewController* controller) override;

    void tlStartUpladingFacebookViewController(TLFacebookViewController*) override
    {
        startUploadProgress();
    }
    void tlStartUpladingTwitterViewController(TLTwitterViewController*) override
    {
        startUploadProgress();
    }
    void tlStartUpladingTumblrViewController(TLTumblrViewController*) override
    {
        startUploadProgress();
    }
    void tlStartUpladingFlickrViewController(TLFlickrViewController*) override
    {
        startUploadProgress();
    }
    void tlFinishUpladingFacebookViewController(TLFacebookViewController*) override
    {
        finishUploading();
    }
    void tlFinishUpladingTwitterViewController(TLTwitterViewController*) override
    {
        finishUploading();
    }
    void tlFinishUpladingTumblrViewController(TLTumblrViewController*) override
    {
        finishUploading();
    }
    void tlFinishUpladingFlickrViewController(TLFlickrViewController*) override
    {
        finishUploading();
    }
    void tlUpladingFacebookViewControllerUploadPercents(TLFacebookViewController*,
                                                        unsigned percent) override;
    void tlUpladingTwitterViewControllerUploadPercents(TLTwitterViewController*,
                                                       unsigned percent) override;
    void tlUpladingTumblrViewControllerUploadPercents(TLTumblrViewController*,
                                                      unsigned percent) override;
    void tlUpladingFlickrViewControllerUploadPercents(TLFlickrViewController*,
                                                      unsigned percent) override;
    void tlFacebookControllerDidChangeAccessToken(TLFacebookViewController*) override
    {
        updateControls();
    }
    void tlTwitterControllerDidChangePassword(TLTwitterViewController*) override
    {
        updateControls();
    }
    void tlTumblrControllerDidChangePassword(TLTumblrViewController*) override { updateControls(); }
    void tlFlickrControllerDidChangeAuthToken(TLFlickrViewController*) override
    {
        updateControls();
    }

    // ---- The progress pane
    void modalViewControllerDidFinish(ProgressViewController* controller, bool isCanceled) override;

private:
    // The view and its set-up.
    void loadView();
    void makeServiceButtons();
    void makeBottomControls();
    void awakeFromNib();
    void placeButtonsForType();
    geo::Rect visibleArea() const;

    // Panels.
    void openPanel(int sharingType);
    // False for a type without a panel, without the network it needs (after the alert), or
    // whose panel is open.
    bool mayOpenPanel(int sharingType) const;
    // Adds the new panel's view and runs the type's step after it.
    void showPanel(int sharingType);
    void framePanelView(QWidget& panelView);
    void showPanelTitle(int sharingType);
    void releasePanel(int sharingType);
    // A panel's release request: the panel goes and the hint comes back.
    void panelWantsRelease(int sharingType);
    void switchOnButton(int sharingType);

    // The resolution list.
    void setUpResolutions();
    void showResolutionTitle(geo::Size size);

    // Upload progress.
    void finishUploading();
    void updateUploadProgress(unsigned percent);
    void hideProgressDialog();
    // Closes the whole sharing dialog through the delegate.
    void closeSharingDialog();

    int sharingType_;
    SharingPanelRegistry& registry_;
    UserDefaults& defaults_;
    DelegatePointer<TLWindowControllerDelegate> delegate_;
    Picture sharingImage_;
    std::vector<geo::Size> possibleResolutions_;

    std::unique_ptr<SharingServiceProtocol> currentPanel_;
    int currentPanelType_ = 0;

    QPointer<QKView> view_;
    std::map<int, QPointer<TLButton>> serviceButtons_;
    QPointer<TLButton> buttonUpload_;
    QPointer<TLButton> buttonLogOut_;
    QPointer<TLButton> buttonCancel_;
    QPointer<TLButton> resolutionComboBox_;
    QPointer<QLabel> infoTextField_;
    QPointer<QLabel> sharingTitleLabel_;
    ButtonListPopover resolutionList_;

    std::unique_ptr<ProgressViewController> uploadProgressViewController_;
    std::unique_ptr<QKDialog> currentDialog_;
};
