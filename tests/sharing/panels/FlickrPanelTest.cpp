// The Flickr panel against the Flickr fake (every signature checked by oauthlib): the sign-in in
// the browser and the callbacks it refuses, the token test of a stored token, the upload as the
// service reads it (fields, visibility, the photo capped at 2048 pixels), and every way an upload
// ends without success; the visibility and size rules as tables.
#include "sharing/panels/PanelTest.h"

#include "platform/foundation/Localisation.h"
#include "platform/foundation/SecretStore.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/fakes/FlickrFake.h"
#include "sharing/flickr/FlickrServiceSettings.h"
#include "sharing/flickr/FlickrStoredToken.h"
#include "sharing/flickr/FlickrVisibility.h"
#include "sharing/flickr/TLFlickrViewController.h"
#include "support/QtPrinters.h"

#include <algorithm>

using testsupport::FlickrFake;
using testsupport::FormPart;
using testsupport::ServerScript;

namespace sharingtest {
namespace {

// Paths on the fake that requests are counted against.
const std::string kAccessTokenPath = "/services/oauth/access_token";
const std::string kRequestTokenPath = "/services/oauth/request_token";
const std::string kUploadPath = "/services/upload/";

class FlickrPanelTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // Every service address, and the consumer key and secret, point at the fake; setSetting
        // records each key so TearDown removes it again.
        setSetting(FlickrServiceSettings::OAuthKey, q(fake.OAuthURL()));
        setSetting(FlickrServiceSettings::RESTKey, q(fake.RESTURL()));
        setSetting(FlickrServiceSettings::uploadKey, q(fake.uploadURL()));
        setSetting(FlickrServiceSettings::APIKeyKey, q(FlickrFake::consumerKey));
        setSetting(FlickrServiceSettings::sharedSecretKey, q(FlickrFake::consumerSecret));
        // No visibility is stored, so a new panel starts at "Only Me".
        setSetting(FlickrVisibility::kSelectedCellKey, QVariant());
        // A small default photo; tests replace it to exercise the size cap.
        recorder.image = SharingImage(photo(64, 48));
    }

    void makePanel() { panel = PanelTest::makePanel<TLFlickrViewController>(); }

    static void storeAccessToken(const std::string& key)
    {
        FlickrStoredToken::store(OAToken(q(key), q(FlickrFake::accessSecret)));
    }

    // The in-memory store answers at once.
    static std::optional<OAToken> storedToken()
    {
        std::optional<OAToken> stored;
        FlickrStoredToken::load([&](std::optional<OAToken> token) { stored = std::move(token); });
        return stored;
    }

    QString signedInStatus() const
    {
        return tr_key("You are logged in as %@").replace("%@", q(FlickrFake::userName));
    }

    // Signed in means exactly one "changed" notice and a status naming the fake's user.
    bool waitForSignIn()
    {
        return waitUntil([&] {
            return recorder.count("changed") == 1 &&
                   panel->infoString()->text() == signedInStatus();
        });
    }

    std::size_t requestsTo(const std::string& path) const { return fake.requestsFor(path).size(); }

    FlickrFake fake;
    std::unique_ptr<TLFlickrViewController> panel;
};

// Keyed by part name; a repeated name keeps the last part.
std::map<std::string, FormPart> partsByName(const std::vector<FormPart>& parts)
{
    std::map<std::string, FormPart> byName;
    for (const FormPart& part : parts)
        byName[part.name] = part;
    return byName;
}

TEST_F(FlickrPanelTest, SignsInThroughTheBrowserTestsTheTokenAndUploads)
{
    makePanel();
    EXPECT_EQ(panel->infoString()->text(), tr_key("You still not logged in"));
    EXPECT_FALSE(panel->canUpload());
    ASSERT_TRUE(waitForSignIn());
    EXPECT_TRUE(panel->canUpload());
    EXPECT_FALSE(panel->isSpinning());
    EXPECT_TRUE(panel->infoString()->isVisibleTo(panel->view()));
    ASSERT_EQ(browser.pages.size(), 1);
    // The browser was sent once to the authorisation page, with the fake's request token and write
    // permission.
    EXPECT_EQ(browser.pages.front().query(), "oauth_token=72157-request&perms=write");
    EXPECT_EQ(storedToken(), OAToken(q(FlickrFake::accessToken), q(FlickrFake::accessSecret)));

    // "Me & Friends", chosen in the list.
    EXPECT_EQ(panel->visibilityComboBox()->title(), tr_key("Only Me"));
    panel->visibilityComboBoxClick();
    TLPopoverView* list = panel->visibilityList().popoverView();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numberOfRows(), 3);
    // Row 1 is "Me & Friends"; selecting it and releasing the list updates the combo box title.
    list->delegate()->tlPopoverViewDidSelectCellAtIndex(list, 1);
    list->delegate()->tlPopoverViewWantsRelease(list, true);
    EXPECT_EQ(panel->visibilityComboBox()->title(), tr_key("Me & Friends"));

    panel->titleTextField()->setString("Harbour at dawn");
    panel->descriptionTextField()->setString("Boats & gulls, 5 a.m.");
    panel->tagsTextField()->setString("harbour dawn \"north sea\"");
    // Wider than 2048 pixels, so the upload is scaled to 2048 by 975.
    recorder.image = SharingImage(photo(2100, 1000));
    upload(*panel);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"changed", "start", "finish"}));
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(" | ").toStdString();
    const auto uploads = fake.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    auto parts = partsByName(uploads.front());
    EXPECT_EQ(parts["is_public"].bytes, "0");
    EXPECT_EQ(parts["is_friend"].bytes, "1");
    EXPECT_EQ(parts["title"].bytes, "Harbour at dawn");
    EXPECT_EQ(parts["description"].bytes, "Boats & gulls, 5 a.m.");
    EXPECT_EQ(parts["tags"].bytes, "harbour dawn \"north sea\"");
    // The text fields arrive unchanged, including "&" and quotes; the photo goes as a JPEG under a
    // fixed file name.
    EXPECT_EQ(parts["photo"].fileName, "Lumivex_image.jpg");
    EXPECT_EQ(parts["photo"].contentType, "image/jpeg");
    EXPECT_EQ(jpegSize(parts["photo"].bytes), QSize(2048, 975));
    expectProgressUpToWhole();
    // No request was refused by the fake.
    EXPECT_TRUE(fake.refusals().empty()) << fake.refusals().front();
}

TEST_F(FlickrPanelTest, OnlyTheOpenSignInsOwnCallbackGoesOnOnce)
{
    // Each forged callback must leave the panel showing the login failure and not spinning.
    // Clearing the text lets the next case show its own result.
    const auto refused = [&] {
        EXPECT_EQ(panel->infoString()->text(), tr_key("kStringFlickrLoginFailed"));
        EXPECT_FALSE(panel->isSpinning()) << "no access token is asked for";
        panel->infoString()->clear();
    };
    // The browser keeps callbacks to itself, so the test decides what reaches the router and in
    // which order.
    holdCallbacks();
    makePanel();
    expectOnlyTheRealCallbackTakenOnce(
        *panel, refused, [&] { return waitForSignIn(); },
        [&] { return requestsTo(kAccessTokenPath); });
    EXPECT_EQ(panel->infoString()->text(), signedInStatus()) << "the replay changed nothing";
}

TEST_F(FlickrPanelTest, AStoredTokenThatFailsTheTestLeadsToANewSignIn)
{
    // A token the fake does not accept, so its test fails and the panel starts a sign-in of its
    // own.
    storeAccessToken("72157-revoked");
    makePanel();
    ASSERT_TRUE(waitForSignIn());
    EXPECT_EQ(requestsTo(kRequestTokenPath), 1u);
    EXPECT_EQ(requestsTo("/services/rest/"), 2u) << "the stored token's test, then the new one's";
    EXPECT_EQ(storedToken(), OAToken(q(FlickrFake::accessToken), q(FlickrFake::accessSecret)));
    EXPECT_TRUE(alertTexts().isEmpty());
}

TEST_F(FlickrPanelTest, AnUploadThatFailsEndsAndSaysWhy)
{
    // The real access token, so the panel is signed in without the browser.
    storeAccessToken(FlickrFake::accessToken);
    makePanel();
    ASSERT_TRUE(waitForSignIn());
    // Three ways an upload ends: a service error whose message must open the alert, connections
    // closed before any answer, and a blocked photo folder so nothing is sent. An empty alert
    // start accepts any text.
    expectFailedUploadsToSayWhy(
        *panel, fake.server(), kUploadPath,
        {
            {"the service's refusal",
             {ServerScript::respond(
                 200,
                 R"(<rsp stat="fail"><err code="5" msg="Filetype was not recognised"/></rsp>)")},
             false,
             "Filetype was not recognised",
             true},
            {"a connection closed early",
             {ServerScript::closeBeforeAnswering(), ServerScript::closeBeforeAnswering()},
             false,
             "",
             true},
            {"a photo that cannot be written", {}, true, "", false},
        });
    // None of the failures signs the panel out, and the fake counts none of them as an upload.
    EXPECT_EQ(panel->infoString()->text(), signedInStatus()) << "still signed in";
    EXPECT_TRUE(fake.uploads().empty());
}

TEST_F(FlickrPanelTest, ACancelledUploadEndsSilently)
{
    storeAccessToken(FlickrFake::accessToken);
    makePanel();
    ASSERT_TRUE(waitForSignIn());
    // Cancels once while the photo is written and once while the request hangs; each cancel is
    // followed by an upload that completes.
    expectCancelledUploadsToEndSilently(*panel, fake.server(), kUploadPath);
    // Only the two follow-up uploads are recorded, not the cancelled ones.
    EXPECT_EQ(fake.uploads().size(), 2u);
}

TEST_F(FlickrPanelTest, InThePaneAStoredTokenLeadsToUpload)
{
    storeAccessToken(FlickrFake::accessToken);
    // The whole sharing pane with the Flickr panel current, as the program shows it.
    const auto pane = makePane(kSharingTypeFlickr);
    auto* flickr = dynamic_cast<TLFlickrViewController*>(pane->currentViewController());
    ASSERT_NE(flickr, nullptr);
    EXPECT_FALSE(pane->buttonUpload()->isVisibleTo(pane->view()))
        << "not before the token is tested";
    // The upload button appears only after the stored token's test succeeds.
    ASSERT_TRUE(waitUntil([&] { return pane->buttonUpload()->isVisibleTo(pane->view()); }));
    EXPECT_TRUE(pane->buttonUpload()->isEnabled());
    EXPECT_EQ(flickr->infoString()->text(), signedInStatus());
    EXPECT_EQ(requestsTo(kRequestTokenPath), 0u) << "the stored token needs no sign-in";
    pane->buttonUploadClick();
    // Clicking upload opens a progress dialog, which goes away when the upload finishes.
    EXPECT_NE(pane->progressDialog(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return pane->progressDialog() == nullptr; }));
    EXPECT_EQ(fake.uploads().size(), 1u);
    EXPECT_TRUE(alertTexts().isEmpty());
}

TEST(FlickrPanelRulesTest, VisibilityFlagsFollowTheListIndex)
{
    struct Case {
        qint64 stored;
        QString title, isPublic, isFriend;
    };
    // Stored values map to list rows. Anything outside 0 to 2, such as 3 or -1, falls back to the
    // first row, "Only Me", with both flags 0.
    const std::vector<Case> cases{
        {0, "Only Me", "0", "0"}, {1, "Me & Friends", "0", "1"}, {2, "Anyone", "1", "0"},
        {3, "Only Me", "0", "0"}, {-1, "Only Me", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const int index = FlickrVisibility::listIndex(c.stored);
        EXPECT_EQ(FlickrVisibility::titles().at(index), tr_key(c.title));
        const auto arguments = FlickrVisibility::uploadArguments(index);
        EXPECT_EQ(arguments.value("is_public"), c.isPublic);
        EXPECT_EQ(arguments.value("is_friend"), c.isFriend);
    }
}

TEST(FlickrPanelRulesTest, UploadsAreCappedAt2048PixelsWithTheirProportions)
{
    struct Case {
        QSize photo, uploaded;
    };
    // The longer side is cut to 2048 and the other is scaled by the same factor: 1000 · 2048 /
    // 2100 ≈ 975.2 gives 975. Smaller photos stay as they are, and 100000 by 10 still keeps a
    // height of 1.
    const std::vector<Case> cases{
        {{4000, 3000}, {2048, 1536}}, {{3000, 4000}, {1536, 2048}}, {{2048, 2048}, {2048, 2048}},
        {{2049, 2049}, {2048, 2048}}, {{2100, 1000}, {2048, 975}},  {{64, 48}, {64, 48}},
        {{100000, 10}, {2048, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.photo));
        EXPECT_EQ(TLFlickrViewController::uploadPixelSize(c.photo), c.uploaded);
    }
}

} // namespace
} // namespace sharingtest
