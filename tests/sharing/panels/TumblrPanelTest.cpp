// The Tumblr panel against the Tumblr fake (every signature checked by oauthlib): the sign-in in
// the browser and the callbacks it refuses, the stored token and a revoked one, the blog list,
// the post as the service reads it, and every way a post ends without success.
#include "sharing/panels/PanelTest.h"

#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/fakes/TumblrFake.h"
#include "sharing/oauth/OATokenStore.h"
#include "sharing/tumblr/TLTumblrViewController.h"
#include "sharing/tumblr/TumblrServiceSettings.h"
#include "support/QtPrinters.h"

#include <QRegularExpression>

#include <algorithm>

using testsupport::FormPart;
using testsupport::ServerScript;
using testsupport::TumblrFake;

namespace sharingtest {
namespace {

// The fake serves these paths, and accessTokenRequests counts the hits on the first one, so a
// callback that is taken twice shows up as a second access-token request.
const std::string kAccessTokenPath = "/oauth/access_token";
const std::string kRequestTokenPath = "/oauth/request_token";
// Where the first blog's posts go.
const std::string kPostPath = "/v2/blog/ann." + TumblrFake::blogDomain + "/post";

// Each test gets a fresh fake and sends both the sign-in and the API traffic to it, so every
// request the panel makes can be counted and its signature checked.
class TumblrPanelTest : public PanelTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first so that the setSetting calls below are among the settings put
        // back after the test.
        PanelTest::SetUp();
        // Both the sign-in site and the API site are the fake's one address, so a single server
        // answers the OAuth steps, the user info and the posts.
        setSetting(TumblrServiceSettings::authKey, q(fake.siteURL()));
        setSetting(TumblrServiceSettings::APIKey, q(fake.siteURL()));
        setSetting(TumblrServiceSettings::blogDomainKey, q(TumblrFake::blogDomain));
        setSetting(TumblrServiceSettings::consumerKeyKey, q(TumblrFake::consumerKey));
        setSetting(TumblrServiceSettings::consumerSecretKey, q(TumblrFake::consumerSecret));
        // This stores an empty value, so no blog index left by an earlier test picks the blog;
        // with nothing stored, the first test sees the first blog chosen.
        setSetting(TLTumblrViewController::kBlogsPopoverSelectedCellKey, QVariant());
        // The posted JPEG is later checked to be 64 by 48, so this size must match the one in
        // jpegSize's expectation.
        recorder.image = SharingImage(photo(64, 48));
    }

    // This replaces any panel the test already holds, so a case loop gets a fresh panel that loads
    // its token and blogs again.
    void makePanel() { panel = PanelTest::makePanel<TLTumblrViewController>(); }

    static void storeAccessToken(const std::string& key)
    {
        // A panel made after this finds the token under its own provider and prefix and skips the
        // browser sign-in. The secret is always the fake's, so only the key decides whether the
        // fake accepts the token.
        OATokenStore().store(OAToken(q(key), q(TumblrFake::accessSecret)),
                             TLTumblrViewController::kTokenProvider,
                             TLTumblrViewController::kTokenPrefix);
    }

    // The in-memory store answers at once.
    static std::optional<OAToken> storedToken()
    {
        // This stays empty if the store never calls back or finds nothing, so a missing token
        // compares unequal to any OAToken.
        std::optional<OAToken> stored;
        OATokenStore().load(TLTumblrViewController::kTokenProvider,
                            TLTumblrViewController::kTokenPrefix,
                            [&](std::optional<OAToken> token) { stored = std::move(token); });
        return stored;
    }

    bool waitForBlogs(qsizetype count)
    {
        // The result is waitUntil's, which the tests assert on, so a list that never reaches count
        // fails the test instead of hanging it.
        return waitUntil([&] { return panel->availableBlogs().size() == count; });
    }

    std::size_t accessTokenRequests() const { return fake.requestsFor(kAccessTokenPath).size(); }

    std::size_t postRequests() const
    {
        // Comparing rfind at position 0 is a prefix test, so this counts requests to every blog's
        // address, not only kPostPath; a post aimed at the wrong blog is still counted.
        const auto requests = fake.requests();
        return std::size_t(std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return request.path().rfind("/v2/blog/", 0) == 0;
        }));
    }

    TumblrFake fake;
    std::unique_ptr<TLTumblrViewController> panel;
};

const FormPart* partNamed(const std::vector<FormPart>& parts, const std::string& name)
{
    // If several parts share the name, the first one is returned; nullptr means the form lacks
    // that field.
    const auto found = std::find_if(parts.begin(), parts.end(),
                                    [&](const FormPart& part) { return part.name == name; });
    return found != parts.end() ? &*found : nullptr;
}

TEST_F(TumblrPanelTest, SignsInThroughTheBrowserAndPostsThePhotoToTheChosenBlog)
{
    // No token is stored, so making the panel starts the whole sign-in: request token, browser
    // page, callback, access token, and then the user info that yields the blogs.
    makePanel();
    ASSERT_TRUE(waitForBlogs(2));
    EXPECT_EQ(panel->availableBlogs(),
              (TumblrBlogs{{"ann", "Ann's photos"}, {"ann-travels", "Travels"}}));
    EXPECT_EQ(panel->blogComboBox()->title(), "Ann's photos");

    const auto requestTokenStep = fake.requestsFor(kRequestTokenPath);
    ASSERT_EQ(requestTokenStep.size(), 1u);
    // The callback in the signed header must carry a state of 32 lowercase hex digits,
    // percent-encoded inside the quoted oauth_callback value.
    const QString callback = q(fake.requestsFor(kRequestTokenPath).front().header("Authorization"));
    EXPECT_TRUE(callback.contains(
        QRegularExpression("oauth_callback=\"quorvel%3A%2F%2Fcallback%3Fstate%3D[0-9a-f]{32}\"")))
        << callback.toStdString();
    // Exactly one browser page opened, the authorize page for the request token that the fake
    // issued.
    ASSERT_EQ(browser.pages.size(), 1);
    EXPECT_EQ(browser.pages.front().path(), "/oauth/authorize");
    EXPECT_EQ(browser.pages.front().query(), "oauth_token=tumblr-request");
    EXPECT_EQ(storedToken(), OAToken(q(TumblrFake::accessToken), q(TumblrFake::accessSecret)));
    const auto userInfo = fake.requestsFor("/v2/user/info");
    ASSERT_EQ(userInfo.size(), 1u);
    // The user-info request is signed with a realm equal to the fake's site address.
    EXPECT_TRUE(q(userInfo.front().header("Authorization"))
                    .startsWith("OAuth realm=\"" + q(fake.siteURL()) + "\""));

    // The second blog, chosen in the list.
    panel->buttonBlogClick();
    TLPopoverView* list = panel->blogList().popoverView();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numberOfRows(), 2);
    // Selecting row 1 and then releasing the list must close it, change the button's title and
    // store index 1 in the standard settings for the next panel.
    list->delegate()->tlPopoverViewDidSelectCellAtIndex(list, 1);
    list->delegate()->tlPopoverViewWantsRelease(list, true);
    EXPECT_EQ(panel->blogList().popoverView(), nullptr);
    EXPECT_EQ(panel->blogComboBox()->title(), "Travels");
    EXPECT_EQ(
        UserDefaults::standard().integer(TLTumblrViewController::kBlogsPopoverSelectedCellKey), 1);

    // The caption holds & and =, which must reach the multipart caption part unaltered.
    panel->captionTextField()->setString("A day at the sea & more = fun");
    upload(*panel);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(" | ").toStdString();
    const auto posts = fake.posts();
    ASSERT_EQ(posts.size(), 1u);
    // The post went to the host built from the chosen blog's name, not to the first blog's.
    EXPECT_EQ(posts.front().host, "ann-travels." + TumblrFake::blogDomain);
    const FormPart* type = partNamed(posts.front().parts, "type");
    const FormPart* caption = partNamed(posts.front().parts, "caption");
    const FormPart* data = partNamed(posts.front().parts, "data");
    ASSERT_TRUE(type && caption && data);
    EXPECT_EQ(type->bytes, "photo");
    EXPECT_EQ(caption->bytes, "A day at the sea & more = fun");
    EXPECT_EQ(data->contentType, "image/jpeg");
    // The photo is sent as a JPEG and keeps the 64 by 48 size set in SetUp.
    EXPECT_EQ(jpegSize(data->bytes), QSize(64, 48));
    expectProgressUpToWhole();
    EXPECT_TRUE(fake.refusals().empty()) << fake.refusals().front();
}

TEST_F(TumblrPanelTest, OnlyTheOpenSignInsOwnCallbackGoesOnOnce)
{
    // This must come before makePanel so that the browser keeps the sign-in's callback instead of
    // following it.
    holdCallbacks();
    makePanel();
    expectOnlyTheRealCallbackTakenOnce(
        *panel,
        [&] {
            // After each forged callback the panel must still be waiting for the real one, so a
            // forgery neither finishes nor cancels the sign-in.
            EXPECT_TRUE(panel->isSigningIn()) << "the sign-in stays open for the real callback";
        },
        [&] { return waitForBlogs(2); }, [&] { return accessTokenRequests(); });
    EXPECT_FALSE(panel->isSigningIn());
    EXPECT_TRUE(alertTexts().isEmpty()) << "refusals are silent";
}

TEST_F(TumblrPanelTest, ARevokedTokenIsForgottenAndANewSignInBegins)
{
    // The fake knows no token by this key, so the first user-info request is refused, the stored
    // token is dropped and a browser sign-in follows.
    storeAccessToken("revoked-token");
    makePanel();
    ASSERT_TRUE(waitForBlogs(2));
    // One request-token request and two user-info requests show that the panel signed in again
    // only once and then retried with the new token.
    EXPECT_EQ(fake.requestsFor(kRequestTokenPath).size(), 1u);
    EXPECT_EQ(fake.requestsFor("/v2/user/info").size(), 2u)
        << "refused, then asked again with the new token";
    EXPECT_EQ(storedToken(), OAToken(q(TumblrFake::accessToken), q(TumblrFake::accessSecret)));
    EXPECT_TRUE(alertTexts().isEmpty());
}

TEST_F(TumblrPanelTest, AnUploadWithoutAPostableBlogIsRefusedBeforeAnyRequest)
{
    // storedIndex is written to the saved blog choice before the panel is made, and waitForTheList
    // decides whether the upload waits for the blogs or comes before they arrive.
    struct Case {
        const char* name;
        std::vector<TumblrFake::Blog> blogs;
        qint64 storedIndex;
        bool waitForTheList;
        QString alert;
    };
    // The first case has an index that would be valid, but the list is still empty when the upload
    // starts; the last case has a blog that exists but whose name holds a dot, a slash and a
    // question mark, so it cannot go into a host.
    const std::vector<Case> cases{
        {"before the blogs arrive", {{"ann", "Ann"}}, 0, false, tr_key("kStringTumblrChooseBlog")},
        {"an index past the list", {{"ann", "Ann"}}, 1, true, tr_key("kStringTumblrChooseBlog")},
        {"a negative index", {{"ann", "Ann"}}, -1, true, tr_key("kStringTumblrChooseBlog")},
        {"a name that is no host label",
         {{"ann.example.org/x?", "Elsewhere"}},
         0,
         true,
         tr_key("kStringTumblrUnusableBlogName").arg("ann.example.org/x?")},
    };
    // With a token stored, each panel goes straight to the user info and no browser sign-in mixes
    // into the events.
    storeAccessToken(TumblrFake::accessToken);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.setBlogs(c.blogs);
        UserDefaults::standard().setInteger(TLTumblrViewController::kBlogsPopoverSelectedCellKey,
                                            c.storedIndex);
        // Events are cleared for each case, so a leftover from the previous panel cannot pass as
        // this case's "changed".
        recorder.events.clear();
        makePanel();
        if (c.waitForTheList) {
            ASSERT_TRUE(waitForBlogs(qsizetype(c.blogs.size())));
        }
        panel->performOperation();
        // Only "changed" may appear: the refusal comes before the pane's start notice, so there is
        // no start/finish pair.
        EXPECT_EQ(recorder.events, std::vector<std::string>{"changed"})
            << "the pane gives Upload back";
        EXPECT_EQ(alertTexts(), QStringList{c.alert});
        closeAlerts();
        // The panel is destroyed before the next case's makePanel reads the new blogs and index.
        panel.reset();
    }
    // Checked once after the loop: none of the refused uploads sent anything to any blog address.
    EXPECT_EQ(postRequests(), 0u);
}

TEST_F(TumblrPanelTest, APostThatFailsEndsTheUploadAndSaysWhy)
{
    const QString error = tr_key("Error: %@");
    storeAccessToken(TumblrFake::accessToken);
    makePanel();
    ASSERT_TRUE(waitForBlogs(2));
    // The connection-closed case scripts two closes because a kept-alive connection that closes is
    // tried once more. The unwritable-photo case scripts no answer because it must fail before any
    // request.
    expectFailedUploadsToSayWhy(
        *panel, fake.server(), kPostPath,
        {
            {"a refusal with the service's message",
             {ServerScript::respond(
                 400, R"({"meta":{"status":400},"errors":[{"message":"Caption too long"}]})")},
             false,
             error.arg("Caption too long"),
             true},
            {"a refusal without one",
             {ServerScript::respond(503, "Down for maintenance")},
             false,
             error.arg(tr_key("kStringTumblrRefusedStatus").arg(503)),
             true},
            {"a connection closed early",
             {ServerScript::closeBeforeAnswering(), ServerScript::closeBeforeAnswering()},
             false,
             error.arg(""),
             true},
            {"a photo that cannot be written", {}, true, error.arg(""), false},
        });
    // None of the failures left a post on the fake.
    EXPECT_TRUE(fake.posts().empty());
}

TEST_F(TumblrPanelTest, ACancelledPostEndsSilently)
{
    storeAccessToken(TumblrFake::accessToken);
    makePanel();
    ASSERT_TRUE(waitForBlogs(2));
    // The blogs must have arrived first, so that both cancelled uploads have a postable blog and
    // stop only because they were cancelled.
    expectCancelledUploadsToEndSilently(*panel, fake.server(), kPostPath);
}

TEST_F(TumblrPanelTest, ThePaneOpensThePanelAndShowsThePostsProgress)
{
    storeAccessToken(TumblrFake::accessToken);
    // The pane builds the Tumblr panel itself, so the test reaches it through the pane's current
    // view controller rather than through makePanel.
    const auto pane = makePane(kSharingTypeTumblr);
    auto* tumblr = dynamic_cast<TLTumblrViewController*>(pane->currentViewController());
    ASSERT_NE(tumblr, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tumblr->availableBlogs().size() == 2; }));
    EXPECT_TRUE(fake.requestsFor(kRequestTokenPath).empty()) << "the stored token needs no sign-in";
    EXPECT_TRUE(pane->buttonUpload()->isVisibleTo(pane->view()));
    EXPECT_TRUE(pane->buttonUpload()->isEnabled());
    // While the post runs, the pane shows a progress dialog and disables Upload; both are undone
    // once the post finishes.
    pane->buttonUploadClick();
    EXPECT_NE(pane->progressDialog(), nullptr);
    EXPECT_FALSE(pane->buttonUpload()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return pane->progressDialog() == nullptr; }));
    EXPECT_TRUE(pane->buttonUpload()->isEnabled());
    EXPECT_EQ(fake.posts().size(), 1u);
    EXPECT_TRUE(alertTexts().isEmpty());
}

} // namespace
} // namespace sharingtest
