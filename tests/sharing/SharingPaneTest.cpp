// The sharing pane with fake service panels from a registry of its own: which panel opens and how
// it is placed, switching and releasing panels, the buttons each panel allows, the network check,
// the upload progress dialog, the resolution list, log-out and teardown.
#include "sharing/RequestTestSupport.h"
#include "sharing/SharingTestSupport.h"

#include "kit/QKDialog.h"
#include "kit/ServiceUtils.h"
#include "kit/SkinImage.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/YFlip.h"
#include "sharing/SharingDialog.h"
#include "sharing/SharingPanelRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using sharingtest::FakeSharingPanel;

// A single-colour picture whose pixel size drives the resolution list: 1000 x 600 gives the rows
// 1000 x 600, 800 x 480 and 640 x 384.
Picture photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(Qt::darkCyan);
    return Picture::fromQImage(image);
}

class SharingPaneTest : public ::testing::Test {
protected:
    // Facebook, Twitter, Flickr and Mail have panels; Tumblr has none.
    void SetUp() override
    {
        // Tumblr is left unregistered so its button exercises the path with no panel.
        for (const int type :
             {kSharingTypeFacebook, kSharingTypeTwitter, kSharingTypeFlickr, kSharingTypeMail})
            registry.registerPanel(type, factory(type), viewAddedStep(type));
    }

    // Panels released by a test go before the log they write to.
    void TearDown() override
    {
        // Runs pending deleteLater deletions now, so each released panel writes its "deleted"
        // entry while the fixture's log still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SharingPanelRegistry::Factory factory(int type)
    {
        // Captures this, so the panels write into this fixture's log; the raw pointer kept in
        // panels lets a test change what an open panel allows, as the resolution test does.
        return [this, type](SharingWindowController& pane) {
            auto panel = std::make_unique<FakeSharingPanel>(type, pane, log);
            // A type never set in uploads reads as false through operator[], so by default a panel
            // does not allow upload.
            panel->uploads = uploads[type];
            // Only the Facebook panel signs out, which is why the log-out button appears only for
            // it.
            panel->logsOut = type == kSharingTypeFacebook;
            panels[type] = panel.get();
            return std::unique_ptr<SharingServiceProtocol>(std::move(panel));
        };
    }

    SharingPanelRegistry::ViewAddedStep viewAddedStep(int type)
    {
        // An empty step runs nothing after the view is added, so only Facebook writes "1:run".
        if (type != kSharingTypeFacebook)
            return {};
        return [this](SharingServiceProtocol&) { log.push_back("1:run"); };
    }

    // A pane for the type over a 1000 x 600 photo, its view in the main window as the sharing
    // dialog would hold it.
    std::unique_ptr<SharingWindowController> makePane(int type)
    {
        // The pane finds panels only through this registry, so only the four types registered in
        // SetUp open.
        auto pane = std::make_unique<SharingWindowController>(type, registry);
        pane->setDelegate(&delegate);
        pane->setSharingImage(photo(1000, 600));
        QWidget* view = pane->view();
        // The resolution list later appears under this same content view.
        view->setParent(mainWindow.contentView());
        view->show();
        return pane;
    }

    bool logHas(const std::string& entry) const
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    sharingtest::FakeMainWindow mainWindow;
    sharingtest::RecordingWindowDelegate delegate;
    // Every test starts with the network check answering yes; a test that declares its own
    // NetworkAnswer(false) gets the offline path.
    sharingtest::NetworkAnswer network{true};
    SharingPanelRegistry registry;
    std::vector<std::string> log;
    std::map<int, bool> uploads;
    // Not owning: the panel goes to the pane through the factory's unique_ptr, so an entry points
    // to a live panel only while that panel is open.
    std::map<int, FakeSharingPanel*> panels;
};

TEST_F(SharingPaneTest, SetUpOpensTheTypesPanelAndPlacesItsButtons)
{
    struct Case {
        int type;
        geo::Rect upload;
        QString title;
        bool runsAfterAdding;
    };
    // Facebook's Upload sits at x 260 because its log-out button takes 140; the others sit at 98,
    // and Mail's is 20 points lower. Only Mail's title is plain text instead of a translation key.
    const std::vector<Case> cases{
        {kSharingTypeFacebook, {260, 116, 90, 28}, tr_key("Share to Facebook"), true},
        {kSharingTypeTwitter, {98, 116, 90, 28}, tr_key("Share to Twitter"), false},
        {kSharingTypeFlickr, {98, 116, 90, 28}, tr_key("Share to Flickr"), false},
        {kSharingTypeMail, {98, 136, 90, 28}, QStringLiteral("Share with Mail"), false},
    };
    for (const Case& c : cases) {
        log.clear();
        auto pane = makePane(c.type);
        EXPECT_EQ(pane->currentPanelType(), c.type);
        EXPECT_EQ(pane->sharingTitleLabel()->text(), c.title);
        EXPECT_EQ(geo::frameOf(*pane->buttonUpload()), c.upload) << c.type;
        EXPECT_EQ(logHas(std::to_string(c.type) + ":run"), c.runsAfterAdding) << c.type;
        // The panel's view: its own size at the usual place, raised by 78 and 50 points lower.
        QWidget* panelView = pane->currentViewController()->view();
        EXPECT_EQ(panelView->parentWidget(), pane->view());
        // Every panel's view gets the same frame, whatever the service.
        EXPECT_EQ(geo::frameOf(*panelView), geo::Rect(97, 190, 300, 100)) << c.type;
        const SharingTypeInfo* service = SharingTypeInfo::forType(c.type);
        EXPECT_TRUE(pane->serviceButton(c.type)->image() ==
                    SkinImage::named(service->onImageName()))
            << c.type;
        // Pane size is the service's dialog size plus 77 in width and 100 in height; in the dialog
        // test 475 x 240 becomes 552 x 340.
        const geo::Size size = SharingWindowController::viewSizeForType(c.type);
        EXPECT_EQ(geo::Size(pane->view()->width(), pane->view()->height()),
                  geo::Size(service->dialogSize.width + 77, service->dialogSize.height + 100));
        EXPECT_EQ(size,
                  geo::Size(service->dialogSize.width + 77, service->dialogSize.height + 100));
    }
    auto facebook = makePane(kSharingTypeFacebook);
    // With a Facebook panel open, the log-out button sits left of Upload.
    EXPECT_EQ(geo::frameOf(*facebook->buttonLogOut()), geo::Rect(140, 116, 90, 28));
}

TEST_F(SharingPaneTest, ASecondOpenDoesNothingAndASwitchReleasesTheOldPanelFirst)
{
    auto pane = makePane(kSharingTypeTwitter);
    QPointer<QWidget> twitterView = pane->currentViewController()->view();
    log.clear();
    // Clicking the open service again neither releases nor remakes its panel.
    pane->buttonTwitterClick();
    EXPECT_TRUE(log.empty()) << "the open panel stays";

    pane->buttonFlickrClick();
    ASSERT_GE(log.size(), 2u);
    // The old panel quits before the new one is made, so the two never exist together.
    EXPECT_EQ(log[0], "2:quit");
    EXPECT_EQ(log[1], "4:made")
        << "the Twitter panel was released before the Flickr panel was made";
    EXPECT_EQ(pane->currentPanelType(), kSharingTypeFlickr);
    EXPECT_TRUE(twitterView.isNull() || twitterView->parentWidget() == nullptr)
        << "out of the pane";
    EXPECT_TRUE(pane->serviceButton(kSharingTypeTwitter)->image() ==
                SkinImage::named("twitter_off"));
    EXPECT_TRUE(pane->serviceButton(kSharingTypeFlickr)->image() == SkinImage::named("flickr_on"));
    // The old panel's deletion is deferred and arrives only once events run; the new panel must
    // not be deleted with it.
    EXPECT_TRUE(waitUntil([&] { return logHas("2:deleted"); }));
    EXPECT_FALSE(logHas("4:deleted")) << ::testing::PrintToString(log);

    pane->buttonBackClick();
    // Back leaves no panel; type 0 means none is open.
    EXPECT_EQ(pane->currentPanelType(), 0);
    EXPECT_EQ(pane->currentViewController(), nullptr);
    EXPECT_FALSE(pane->infoTextField()->isHidden()) << "the hint comes back without a panel";
    EXPECT_TRUE(pane->buttonUpload()->isHidden());
}

TEST_F(SharingPaneTest, UploadAndLogOutFollowThePanelAndWhatItAllows)
{
    struct Case {
        int type;
        bool canUpload;
        bool uploadShown;
        bool uploadEnabled;
        bool logOutShown;
    };
    // When a panel does not allow upload, Facebook and Flickr hide Upload and Twitter shows it
    // disabled. Mail hides it, so its enabled value is never checked.
    const std::vector<Case> cases{
        {kSharingTypeFacebook, false, false, false, false},
        {kSharingTypeFacebook, true, true, true, true},
        {kSharingTypeFlickr, false, false, false, false},
        {kSharingTypeFlickr, true, true, true, false},
        {kSharingTypeTwitter, false, true, false, false},
        {kSharingTypeTwitter, true, true, true, false},
        {kSharingTypeMail, true, false, true, false},
    };
    for (const Case& c : cases) {
        // Set before the pane is made, since the factory copies the flag into the panel as it is
        // made.
        uploads[c.type] = c.canUpload;
        auto pane = makePane(c.type);
        const std::string name =
            std::to_string(c.type) + (c.canUpload ? " can upload" : " cannot upload");
        EXPECT_EQ(!pane->buttonUpload()->isHidden(), c.uploadShown) << name;
        if (c.uploadShown) {
            EXPECT_EQ(pane->buttonUpload()->isEnabled(), c.uploadEnabled) << name;
        }
        EXPECT_EQ(!pane->buttonLogOut()->isHidden(), c.logOutShown) << name;
    }
}

TEST_F(SharingPaneTest, ATypeWithoutAPanelIsDisabledAndOpensNothing)
{
    auto pane = makePane(kSharingTypeTumblr);
    EXPECT_EQ(pane->currentPanelType(), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(pane->serviceButton(kSharingTypeTumblr)->isEnabled());
    for (const int type :
         {kSharingTypeFacebook, kSharingTypeTwitter, kSharingTypeFlickr, kSharingTypeMail})
        EXPECT_TRUE(pane->serviceButton(type)->isEnabled()) << type;
    // Once Twitter is open, a click on Tumblr changes nothing.
    pane->buttonTwitterClick();
    pane->buttonTumblrClick();
    EXPECT_EQ(pane->currentPanelType(), kSharingTypeTwitter);
}

TEST_F(SharingPaneTest, WithoutNetworkWebServicesAlertAndMailStillOpens)
{
    sharingtest::NetworkAnswer offline(false);
    auto pane = makePane(kSharingTypeTwitter);
    // Instead of a panel the pane raises one alert; the empty log shows the factory was never
    // called.
    EXPECT_EQ(pane->currentPanelType(), 0);
    ASSERT_EQ(mainWindow.alerts().size(), 1);
    EXPECT_EQ(mainWindow.alerts().first()->text(), tr_key("kStringNoInternetConnectionAlertText"));
    EXPECT_TRUE(log.empty());

    pane->buttonEmailClick();
    EXPECT_EQ(pane->currentPanelType(), kSharingTypeMail) << "Mail needs no network";
    pane->buttonFacebookClick();
    // Facebook raises a second alert and Mail stays open.
    EXPECT_EQ(pane->currentPanelType(), kSharingTypeMail) << "nothing changes after the alert";
    EXPECT_EQ(mainWindow.alerts().size(), 2);
}

TEST_F(SharingPaneTest, UploadProgressIsReplacedByASecondStartAndCancelReachesThePanel)
{
    uploads[kSharingTypeTwitter] = true;
    auto pane = makePane(kSharingTypeTwitter);
    // Upload is disabled at the click and the panel is asked to perform.
    pane->buttonUploadClick();
    EXPECT_FALSE(pane->buttonUpload()->isEnabled()) << "no second upload while one runs";
    EXPECT_TRUE(logHas("2:perform"));

    // These callbacks ignore their controller argument here, so nullptr is enough.
    pane->tlStartUpladingTwitterViewController(nullptr);
    QPointer<QKDialog> first = pane->progressDialog();
    QPointer<ProgressViewController> firstPane = pane->uploadProgressViewController();
    ASSERT_TRUE(first && firstPane);
    EXPECT_TRUE(first->isShown());
    // Style 1 tells the progress dialog from the sharing dialog, which has style 0.
    EXPECT_EQ(first->style(), 1);
    EXPECT_EQ(firstPane->title(), tr_key("kStringTwitterImageUploadProgressTitle"));

    // A second start replaces both the dialog and its controller; the old ones are deleted later,
    // hence the wait.
    pane->tlStartUpladingTwitterViewController(nullptr);
    ProgressViewController* second = pane->uploadProgressViewController();
    EXPECT_NE(pane->progressDialog(), first.data());
    EXPECT_NE(second, firstPane.data());
    EXPECT_TRUE(waitUntil([&] { return first.isNull() && firstPane.isNull(); }))
        << "the old ones go";
    pane->tlUpladingTwitterViewControllerUploadPercents(nullptr, 42);
    // Compared through percentText, so the test does not depend on how percentages are written.
    EXPECT_EQ(second->progressTextField()->stringValue(), ProgressViewController::percentText(42));

    // Cancel reaches the panel and closes the progress; Upload comes back because the Twitter
    // panel still allows upload.
    second->cancelButton()->click();
    EXPECT_TRUE(logHas("2:cancel"));
    EXPECT_EQ(pane->progressDialog(), nullptr);
    EXPECT_TRUE(pane->buttonUpload()->isEnabled()) << "what the panel allows after the cancel";

    // Upload clicked during a running upload still ends enabled once the finish closes the
    // progress.
    pane->tlStartUpladingTwitterViewController(nullptr);
    pane->buttonUploadClick();
    pane->tlFinishUpladingTwitterViewController(nullptr);
    EXPECT_EQ(pane->progressDialog(), nullptr) << "the finish closes the progress";
    EXPECT_TRUE(pane->buttonUpload()->isEnabled());
}

TEST_F(SharingPaneTest, ProgressTitleNamesTheOpenWebService)
{
    // Types without an open web service, Mail and Tumblr, get "Check one".
    const std::vector<std::pair<int, QString>> cases{
        {kSharingTypeFacebook, tr_key("kStringFacebookImageUploadProgressTitle")},
        {kSharingTypeTwitter, tr_key("kStringTwitterImageUploadProgressTitle")},
        {kSharingTypeFlickr, tr_key("kStringFlickrImageUploadProgressTitle")},
        {kSharingTypeMail, QStringLiteral("Check one")},
        {kSharingTypeTumblr, QStringLiteral("Check one")}, // no panel opens
    };
    for (const auto& [type, title] : cases)
        EXPECT_EQ(makePane(type)->getUploadingProgressTitle(), title) << type;
}

TEST_F(SharingPaneTest, TheResolutionListChoosesThePictureAndClosingItAsksThePanel)
{
    uploads[kSharingTypeTwitter] = true;
    auto pane = makePane(kSharingTypeTwitter);
    // Before any choice the combo shows the photo's own size and sharing uses the photo unscaled.
    EXPECT_EQ(pane->resolutionComboBox()->title(), "1000 x 600");
    EXPECT_TRUE(pane->imageForSharing().picture() == pane->sharingImage())
        << "no choice: the photo itself";

    pane->buttonResolutionClick();
    TLPopoverView* list = pane->resolutionPopoverView();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), mainWindow.contentView());
    // Rows keep the photo's proportions: 1000 x 600 scaled by 0.8 gives 800 x 480, and by 0.64
    // gives 640 x 384.
    EXPECT_EQ(list->dataSource()->tlPopoverViewTableViewCellsArray(),
              QStringList({"1000 x 600", "800 x 480", "640 x 384"}));
    EXPECT_EQ(list->dataSource()->tlPopoverViewTableCellHeight(), 20);
    EXPECT_EQ(list->dataSource()->tlPopoverViewSelectedCellIndex(), 0);

    // Picking row 1 stores 1 in the user defaults and scales both the sharing image and the
    // TwitPic image to 800 x 480.
    list->delegate()->tlPopoverViewDidSelectCellAtIndex(list, 1);
    EXPECT_EQ(UserDefaults::standard().integer(
                  SharingWindowController::kResolutionsPopoverSelectedCellKey),
              1);
    EXPECT_EQ(pane->resolutionComboBox()->title(), "800 x 480");
    EXPECT_EQ(pane->imageForSharing().pixelSize(), QSize(800, 480));
    EXPECT_EQ(pane->imageForTwitPicUpload().pixelSize(), QSize(800, 480));

    pane->buttonUploadClick();
    // Turning uploads off after the click shows that closing the list asks the panel again instead
    // of restoring the earlier state.
    panels[kSharingTypeTwitter]->uploads = false;
    list->delegate()->tlPopoverViewWantsRelease(list, true);
    EXPECT_EQ(pane->resolutionPopoverView(), nullptr);
    EXPECT_FALSE(pane->isResolutionPopUpActive());
    EXPECT_FALSE(pane->buttonUpload()->isEnabled())
        << "closing the list gives Upload only if the panel allows it";

    // An index past the three rows falls back to the full-size photo instead of reading beyond the
    // list.
    UserDefaults::standard().setInteger(SharingWindowController::kResolutionsPopoverSelectedCellKey,
                                        9);
    EXPECT_TRUE(pane->imageForSharing().picture() == pane->sharingImage())
        << "a row beyond the list: own size";
    auto next = makePane(kSharingTypeTwitter);
    // Making a new pane removes the stored choice.
    EXPECT_FALSE(UserDefaults::standard().contains(
        SharingWindowController::kResolutionsPopoverSelectedCellKey))
        << "a choice lasts for one pane";
}

TEST_F(SharingPaneTest, LogOutReachesOnlyPanelsThatSignOutAndClosesTheDialog)
{
    uploads[kSharingTypeFacebook] = true;
    auto pane = makePane(kSharingTypeTwitter);
    // The Twitter panel does not sign out, so log-out neither reaches it nor closes the dialog.
    pane->buttonLogOutClick();
    EXPECT_EQ(delegate.dialogCloses, 0);
    EXPECT_FALSE(logHas("2:logOut"));

    pane->buttonFacebookClick();
    pane->buttonLogOutClick();
    // Facebook signs out, and the delegate is asked once to close the dialog.
    EXPECT_TRUE(logHas("1:logOut"));
    EXPECT_EQ(delegate.dialogCloses, 1);
}

TEST_F(SharingPaneTest, PanelsReadThePropertiesOfTheMainWindow)
{
    delegate.properties = {{"{TIFF}", QVariantMap{{"Artist", "Pane"}}}};
    auto pane = makePane(kSharingTypeMail);
    // Properties come from the delegate each time they are asked for; with no delegate they are
    // empty.
    EXPECT_EQ(pane->sharedImageProperties(), delegate.properties);
    pane->setDelegate(nullptr);
    EXPECT_TRUE(pane->sharedImageProperties().isEmpty());
}

TEST_F(SharingPaneTest, TeardownReleasesThePanelAndEmptiesSharingPhotos)
{
    const QString folder = QDir(ServiceUtils::applicationCashesDirrectory())
                               .filePath(ServiceUtils::sharingPhotosFolderName);
    ASSERT_TRUE(QDir().mkpath(folder));
    // A file in the folder makes the teardown remove a folder that still has content.
    QFile leftover(QDir(folder).filePath("QuorvelExportedImage.jpg"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    auto pane = makePane(kSharingTypeMail);
    // Teardown is checked with an upload progress still open.
    pane->tlStartUpladingTwitterViewController(nullptr);
    QPointer<QWidget> view = pane->view();
    // Destroying the pane makes the Mail panel quit, removes the folder and destroys the pane's
    // view at once; only the panel's own deletion is deferred.
    pane.reset();
    EXPECT_TRUE(logHas("5:quit"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(waitUntil([&] { return logHas("5:deleted"); }));
}

class RecordingDialogDelegate : public QKDialogDelegate {
public:
    // Closing the dialog reports through this callback, so the vector records which dialog asked.
    void destructiveButtonClickInDialog(QKDialog* dialog) override { closed.push_back(dialog); }
    std::vector<QKDialog*> closed;
};

TEST_F(SharingPaneTest, TheSharingDialogHoldsThePaneAtItsOffsetAndLetsItGoWhenClosed)
{
    RecordingDialogDelegate dialogDelegate;
    // The dialog builds its pane over the fixture's registry and delegate, so the same fake panels
    // open.
    auto sharing =
        std::make_unique<SharingDialog>(kSharingTypeTwitter, photo(1000, 600), &delegate,
                                        &dialogDelegate, mainWindow.contentView(), registry);
    QKDialog& dialog = sharing->dialog();
    EXPECT_TRUE(dialog.isShown());
    EXPECT_EQ(dialog.style(), 0);
    EXPECT_EQ(dialog.dialogSize(), geo::Size(475, 240));
    EXPECT_EQ(dialog.view()->parentWidget(), mainWindow.contentView());
    QPointer<QWidget> paneView = sharing->pane().view();
    EXPECT_EQ(paneView->parentWidget(), dialog.dialogCenterView());
    // 552 x 340 is the 475 x 240 dialog plus 77 by 100; placed at x -77, the pane's first 77
    // points lie left of the dialog's center view.
    EXPECT_EQ(paneView->geometry(), QRect(-77, 0, 552, 340))
        << "its visible part fills the dialog's panel";
    EXPECT_EQ(sharing->pane().currentPanelType(), kSharingTypeTwitter);
    EXPECT_EQ(sharing->pane().delegate(), &delegate);

    // The close button only tells the dialog delegate; the sharing dialog lives on until it is
    // reset.
    dialog.closeButton()->click();
    ASSERT_EQ(dialogDelegate.closed.size(), 1u);
    EXPECT_EQ(dialogDelegate.closed.front(), &dialog);

    QPointer<QKView> dialogView = dialog.view();
    // Reset detaches the pane's view at once; the pane view, the dialog view and the Twitter panel
    // are deleted later, once events run.
    sharing.reset();
    EXPECT_TRUE(paneView.isNull() || paneView->parentWidget() == nullptr)
        << "the pane leaves at once";
    EXPECT_TRUE(
        waitUntil([&] { return paneView.isNull() && dialogView.isNull() && logHas("2:deleted"); }));
}

} // namespace
