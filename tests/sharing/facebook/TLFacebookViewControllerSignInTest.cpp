// Signing in and out of the Facebook panel with a fake sign-in page and the Graph fake: what the
// panel does with the stored token when it opens (after waiting for the store), the dialog's
// answers it takes and those it ignores, a refusal, the home page after a log-out, the log-out
// itself, and the pane opening the registered panel.
#include "FacebookPanelTest.h"

#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieJar.h"
#include "sharing/SharingPanels.h"
#include "sharing/facebook/FacebookServiceSettings.h"
#include "sharing/facebook/FacebookSpinner.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QUrlQuery>

namespace {

using testsupport::FacebookGraphFake;

// Fixture with one uploadable album, so a signed-in panel lists three rows and a signed-out panel
// lists only the default album.
class TLFacebookViewControllerSignInTest : public FacebookPanelTest {
protected:
    void SetUp() override
    {
        FacebookPanelTest::SetUp();
        fake.setAlbums({{"101", "Holidays", true}});
    }

    // Waits until the panel shows its signed-in view with the user's name.
    bool waitForSignedIn(const TLFacebookViewController& panel)
    {
        // The signed-in view and the name label are filled at different moments, so the helper
        // waits for both.
        return waitUntil([&] {
            return !panel.secondView()->isHidden() && !panel.userNameLabel()->text().isEmpty();
        });
    }
};

// The localised text holds "%@" where the user name goes.
const QString signedInText =
    tr_key("You are logged in as %@")
        .replace("%@", QString::fromStdString(FacebookGraphFake::userName));

TEST_F(TLFacebookViewControllerSignInTest, RunShowsTheSignInPageOrChecksTheStoredToken)
{
    struct Case {
        const char* name;
        std::string stored;
        std::vector<std::string> requests;
        bool signedIn;
        std::vector<std::string> notices;
    };
    // An empty store shows the sign-in page without making any request. A good token is checked,
    // the albums are listed, and the change and control notices are sent. A token that "/me"
    // refuses ends at the sign-in page, with no album listing.
    const Case cases[] = {
        {"no token", "", {}, false, {}},
        {"a good token",
         FacebookGraphFake::accessToken,
         {"GET /me", "GET /me/albums"},
         true,
         {"changed", "updateControls"}},
        {"an expired token", "EAAB-old", {"GET /me"}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane.calls.clear();
        const std::size_t before = fake.requests().size();
        storeToken(c.stored);
        auto panel = makePanel();
        panel->run();
        // The spinner starts as soon as run() is called, before either the store or the service
        // has answered.
        EXPECT_TRUE(panel->spinner()->isSpinning());
        if (c.signedIn) {
            ASSERT_TRUE(waitForSignedIn(*panel));
            // The name can appear before the album listing has been requested, so both requests
            // are waited for.
            ASSERT_TRUE(waitForRequestCount(before + 2));
            EXPECT_EQ(panel->userNameLabel()->text(), signedInText);
            EXPECT_FALSE(panel->spinner()->isSpinning());
            EXPECT_TRUE(signInView->loads.empty());
        } else {
            // The sign-in page loads only after the refused check, so the test has to wait for it.
            ASSERT_TRUE(waitUntil([&] { return !signInView->loads.empty(); }));
            EXPECT_EQ(signInView->loads.back(), FacebookURLs::signInURL());
            EXPECT_FALSE(signInView->isHidden());
            EXPECT_TRUE(panel->secondView()->isHidden());
            EXPECT_TRUE(storedToken().isEmpty()) << "a token the service refuses is forgotten";
        }
        EXPECT_EQ(panel->canUpload(), c.signedIn);
        std::vector<std::string> lines = requestLinesSince(before);
        EXPECT_EQ(lines, c.requests);
        EXPECT_EQ(pane.calls, c.notices);
    }
}

TEST_F(TLFacebookViewControllerSignInTest, RunWaitsForTheStoredToken)
{
    storeToken(FacebookGraphFake::accessToken);
    // Reads are held, so run() cannot get the stored token until release() is called.
    secrets->holdsReads = true;
    auto panel = makePanel();
    panel->run();
    // Lets queued work run, to show that nothing starts while the read is held.
    QCoreApplication::processEvents();
    EXPECT_TRUE(signInView->loads.empty()) << "no sign-in page before the store has answered";
    EXPECT_TRUE(fake.requests().empty());
    EXPECT_FALSE(panel->canUpload());
    secrets->release();
    // Releasing the read lets the stored token sign in without the sign-in page.
    EXPECT_TRUE(waitForSignedIn(*panel));
    EXPECT_TRUE(signInView->loads.empty());
}

// A token that reached the store is used at once (albums and name side by side); one the store
// refused is checked first.
TEST_F(TLFacebookViewControllerSignInTest, TheDialogsTokenSignsIn)
{
    struct Case {
        const char* name;
        bool storeRefuses;
        std::vector<std::string> requests;
        bool inOrder;
        QString stored;
    };
    const Case cases[] = {
        {"stored",
         false,
         {"GET /me", "GET /me/albums"},
         false,
         QString::fromStdString(FacebookGraphFake::accessToken)},
        {"not stored", true, {"GET /me", "GET /me/albums"}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = fake.requests().size();
        auto panel = makePanel();
        panel->run();
        ASSERT_FALSE(signInView->loads.empty());
        // Set after run(), so only the write of the dialog's token is refused and not the read
        // made at start.
        secrets->refusesWrites = c.storeRefuses;
        signInView->answer(tokenRedirect(FacebookGraphFake::accessToken));
        // The page is hidden in the same call as the answer, before any request completes.
        EXPECT_TRUE(signInView->isHidden()) << "the page goes as soon as the token is in";
        ASSERT_TRUE(waitForSignedIn(*panel));
        // Three rows: the default album, Holidays and the create row.
        ASSERT_TRUE(waitUntil([&] { return panel->possibleAlbums().size() == 3; }));
        EXPECT_EQ(panel->userNameLabel()->text(), signedInText);
        EXPECT_EQ(panel->accessToken(), QString::fromStdString(FacebookGraphFake::accessToken));
        // Empty when the store refused the write; the panel still signs in with the token it
        // holds.
        EXPECT_EQ(storedToken(), c.stored);
        std::vector<std::string> lines = requestLinesSince(before);
        // A stored token's two requests run side by side, so their order is not fixed and they are
        // sorted. An unstored token is checked first, so "/me" comes before the listing.
        if (!c.inOrder)
            std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, c.requests);
        EXPECT_TRUE(pane.count("updateControls") > 0);
        // Writes are allowed again before logOut, so the next row starts signed out with a working
        // store.
        secrets->refusesWrites = false;
        panel->logOut();
    }
}

TEST_F(TLFacebookViewControllerSignInTest, AnswersWithoutAUsableTokenAreIgnored)
{
    const QString callback = FacebookServiceSettings::redirectURL().toString();
    const QString good = QString::fromStdString(FacebookGraphFake::accessToken);
    // Each answer lacks a usable token: another host, the token in the query instead of the
    // fragment, a token followed by an encoded line break, another scheme, and an error other than
    // the user's refusal.
    const QString answers[] = {
        "https://m.facebook.com/dialog/oauth#access_token=" + good,
        callback + "?access_token=" + good,
        callback + "#access_token=" + good + "%0A",
        "fb1://authorize#access_token=" + good,
        callback + "#error_reason=other&error=access_denied",
    };
    auto panel = makePanel();
    panel->run();
    for (const QString& answer : answers) {
        signInView->answer(QUrl(answer));
        EXPECT_TRUE(panel->accessToken().isEmpty()) << answer.toStdString();
        EXPECT_FALSE(signInView->isHidden()) << answer.toStdString();
    }
    // Gives any request these answers might have started the time to reach the fake.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fake.requests().empty());
    EXPECT_TRUE(storedToken().isEmpty());
    EXPECT_TRUE(panel->secondView()->isHidden());
}

TEST_F(TLFacebookViewControllerSignInTest, ARefusalSignsOutAndShowsTheSignInPageAgain)
{
    auto panel = makePanel();
    panel->run();
    // user_denied in the query, with a fragment after it, is the refusal.
    signInView->answer(QUrl(FacebookServiceSettings::redirectURL().toString() +
                            "?error_reason=user_denied&error=access_denied#_=_"));
    // The loads are the first sign-in page, the log-out page, and then the sign-in page again.
    ASSERT_EQ(signInView->loads.size(), 3u);
    EXPECT_EQ(signInView->loads[1].path(), "/logout.php");
    EXPECT_EQ(signInView->loads[2], FacebookURLs::signInURL());
    // Cookies are deleted once, and only the change notice is sent.
    EXPECT_EQ(signInView->cookieDeletions, 1);
    EXPECT_EQ(pane.calls, std::vector<std::string>{"changed"});
    EXPECT_FALSE(signInView->isHidden());
    EXPECT_TRUE(panel->spinner()->isSpinning());
}

TEST_F(TLFacebookViewControllerSignInTest, TheHomePageAfterALogOutLoadsTheSignInPage)
{
    auto panel = signedInPanel();
    panel->logOut();
    // The only load so far is the log-out page.
    ASSERT_EQ(signInView->loads.size(), 1u);
    // A finished page that is not the home page after a log-out.
    signInView->finishLoad(FacebookServiceSettings::wwwURL("/login.php"));
    EXPECT_FALSE(panel->spinner()->isSpinning());
    EXPECT_EQ(signInView->loads.size(), 1u) << "another page only stops the spinner";

    // The home page with ref=logout in its query starts the sign-in page.
    signInView->finishLoad(
        QUrl(FacebookServiceSettings::wwwURL("/home.php").toString() + "?ref=logout"));
    ASSERT_EQ(signInView->loads.size(), 2u);
    EXPECT_EQ(signInView->loads[1], FacebookURLs::signInURL());
    EXPECT_TRUE(panel->accessToken().isEmpty());
}

TEST_F(TLFacebookViewControllerSignInTest, LogOutForgetsTheSession)
{
    // The shared jar gets two cookies on Facebook domains and one on another domain, and only the
    // last survives the log-out. The jar is emptied at the end because it is shared.
    CookieJar& jar = CookieJar::shared();
    jar.removeAll();
    jar.setCookie(Cookie("c_user", "4", ".facebook.com"));
    jar.setCookie(Cookie("xs", "secret", "m.facebook.com"));
    jar.setCookie(Cookie("session", "1", "photos.example.org"));
    auto panel = signedInPanel();
    UserDefaults::standard().setInteger(TLFacebookViewController::kAlbumsPopoverSelectedCellKey, 1);
    pane.calls.clear();

    panel->logOut();

    ASSERT_EQ(signInView->loads.size(), 1u);
    // The log-out URL carries the token that is being forgotten.
    const QUrl logOut = signInView->loads[0];
    EXPECT_EQ(logOut,
              FacebookURLs::logOutURL(QString::fromStdString(FacebookGraphFake::accessToken)));
    EXPECT_EQ(QUrlQuery(logOut).queryItemValue("access_token"),
              QString::fromStdString(FacebookGraphFake::accessToken));
    EXPECT_FALSE(signInView->isHidden());
    EXPECT_TRUE(panel->secondView()->isHidden());
    EXPECT_EQ(signInView->cookieDeletions, 1);
    ASSERT_EQ(jar.cookies().size(), 1);
    EXPECT_EQ(jar.cookies()[0].domain(), "photos.example.org");
    EXPECT_TRUE(panel->accessToken().isEmpty());
    EXPECT_TRUE(storedToken().isEmpty());
    // The list falls back to the default album alone, and the stored choice is removed.
    EXPECT_EQ(panel->possibleAlbums(), QStringList{"Quorvel Photos"});
    EXPECT_FALSE(
        UserDefaults::standard().contains(TLFacebookViewController::kAlbumsPopoverSelectedCellKey));
    EXPECT_EQ(panel->albumComboBox()->title(), "Quorvel Photos");
    EXPECT_EQ(pane.calls, std::vector<std::string>{"changed"});
    EXPECT_FALSE(panel->canUpload());
    jar.removeAll();
}

TEST_F(TLFacebookViewControllerSignInTest, ThePaneOpensTheRegisteredPanelAndRunsIt)
{
    sharingtest::NetworkAnswer online(true);
    sharingtest::RecordingWindowDelegate windowDelegate;
    SharingPanelRegistry registry;
    registerSharingPanels(registry);
    // The pane picks the Facebook panel from the registry that registerSharingPanels filled.
    SharingWindowController sharingPane(kSharingTypeFacebook, registry);
    sharingPane.setDelegate(&windowDelegate);
    QImage image(40, 30, QImage::Format_RGBA8888);
    image.fill(Qt::darkRed);
    sharingPane.setSharingImage(Picture::fromQImage(image));
    sharingPane.view()->setParent(mainWindow.contentView());

    auto* panel = dynamic_cast<TLFacebookViewController*>(sharingPane.currentViewController());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->view()->parentWidget(), sharingPane.view());
    // A single load shows that run() was called once, after the panel's view joined the pane.
    ASSERT_EQ(signInView->loads.size(), 1u) << "run after the view was added";
    EXPECT_EQ(signInView->loads[0], FacebookURLs::signInURL());
    // Upload stays hidden until a token arrives.
    EXPECT_TRUE(sharingPane.buttonUpload()->isHidden());

    signInView->answer(tokenRedirect(FacebookGraphFake::accessToken));
    // The pane's buttons follow the panel's notices, so the test waits for them.
    ASSERT_TRUE(waitUntil([&] { return !sharingPane.buttonUpload()->isHidden(); }));
    EXPECT_TRUE(sharingPane.buttonUpload()->isEnabled());
    EXPECT_FALSE(sharingPane.buttonLogOut()->isHidden());
}

} // namespace
