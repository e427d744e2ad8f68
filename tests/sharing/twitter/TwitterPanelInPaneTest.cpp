// The Twitter panel as the sharing pane opens it for the Twitter button: Upload follows the stored
// password when the secret store answers, a press shares the pane's picture with the progress
// dialog up meanwhile, and a refused sign-in gives Upload back.
#include "StdText.h"
#include "TwitterPanelTest.h"

#include "kit/QKTextView.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/DeferredSecretStore.h"
#include "sharing/SharingPanels.h"
#include "sharing/SharingWindowController.h"
#include "sharing/twitter/TwitterAccount.h"

#include <QImage>

using testsupport::TwitterFake;

namespace {

class TwitterPanelInPaneTest : public TwitterPanelTest {
protected:
    // The remembered account of an earlier run, in a store that answers later as the keyring does.
    void rememberAccount()
    {
        // This store replaces SetUp's in-memory one. The password lives only in the store; the
        // settings below just name its entry, so the panel must read it back through the store.
        auto store = std::make_unique<DeferredSecretStore>();
        store->writeSecret(TwitterAccount::passwordEntry, q(TwitterFake::password));
        SecretStore::setShared(std::move(store));
        UserDefaults::standard().setString(TwitterAccount::userNameKey, q(TwitterFake::username));
        UserDefaults::standard().setString(TwitterAccount::passwordKey,
                                           TwitterAccount::passwordEntry);
    }

    std::unique_ptr<SharingWindowController> openPane()
    {
        // The registry is filled before the pane is built, because the pane takes the Twitter
        // button's panel from it.
        registerSharingPanels(registry);
        auto pane = std::make_unique<SharingWindowController>(kSharingTypeTwitter, registry);
        pane->setDelegate(&windowDelegate);
        QImage photo(1000, 600, QImage::Format_RGBA8888);
        photo.fill(Qt::darkYellow);
        // This 1000 by 600 picture is what the upload check later expects back, decoded from JPEG
        // at the same size.
        pane->setSharingImage(Picture::fromQImage(photo));
        QWidget* view = pane->view();
        view->setParent(mainWindow.contentView());
        view->show();
        return pane;
    }

    sharingtest::NetworkAnswer network{true};
    sharingtest::RecordingWindowDelegate windowDelegate;
    SharingPanelRegistry registry;
};

TEST_F(TwitterPanelInPaneTest, ThePaneSharesThroughTheTwitterPanel)
{
    rememberAccount();
    auto pane = openPane();
    auto* panel = dynamic_cast<TLTwitterViewController*>(pane->currentViewController());
    ASSERT_NE(panel, nullptr) << "the Twitter button's panel";
    EXPECT_EQ(panel->view()->parentWidget(), pane->view());
    EXPECT_FALSE(pane->buttonUpload()->isEnabled()) << "until the stored password arrives";
    ASSERT_TRUE(waitUntil([&] { return pane->buttonUpload()->isEnabled(); }));

    pane->buttonUploadClick();
    EXPECT_FALSE(pane->buttonUpload()->isEnabled());
    bool progressShown = false;
    // The progress dialog is sampled on every poll and remembered once seen, since it is only
    // present while the share runs. The wait ends when a tweet has reached the fake and the engine
    // has no connections left.
    ASSERT_TRUE(waitUntilQuiet(*panel, [&] {
        progressShown = progressShown || pane->progressDialog() != nullptr;
        return !twitterRequestsFor(updatePath).empty();
    }));
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(pane->buttonUpload()->isEnabled());
    EXPECT_TRUE(takeAlerts().isEmpty());
    const auto uploads = imageHost.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    const testsupport::FormPart* media = uploads.front().part("media");
    ASSERT_NE(media, nullptr);
    // Matching 1000 by 600 shows the pane's own picture was sent, not the recorder's 64 by 48
    // photo.
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(media->bytes), "JPEG").size(),
              QSize(1000, 600));

    // The wrong password makes the next sign-in fail. The test expects the image upload failure
    // alert, not a sign-in message.
    panel->passwordTextField()->setOriginalPassword("wrong");
    pane->buttonUploadClick();
    ASSERT_TRUE(waitUntilQuiet(*panel, [&] { return !mainWindow.alerts().isEmpty(); }));
    EXPECT_EQ(takeAlerts(), QStringList{tr_key("kStringTwitterImageUploadFailed")});
    EXPECT_TRUE(pane->buttonUpload()->isEnabled()) << "a refused sign-in gives Upload back";
}

} // namespace
