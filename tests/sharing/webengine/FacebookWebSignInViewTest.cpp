// The sign-in view on the real web engine, against a dialog page served on 127.0.0.1: the dialog's
// redirect to the application's address is caught with its fragment and refused; neither it nor a
// page's redirect to another application's scheme reaches the desktop's opener (a stand-in
// xdg-open first on PATH notes any call); the session's cookies outlive the view and go with
// deleteAllCookies.
#include "WebEngineTestSetup.h"

#include "platform/foundation/UserDefaults.h"
#include "sharing/facebook/FacebookServiceSettings.h"
#include "sharing/facebook/FacebookURLs.h"
#include "sharing/webengine/FacebookWebProfile.h"
#include "sharing/webengine/FacebookWebSignInView.h"
#include "support/QtPrinters.h"
#include "support/net/ScriptedServer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedServer;
using testsupport::ServerScript;

const ServerScript::Headers htmlType{{"Content-Type", "text/html"}};

class FacebookWebSignInViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid temporary folder, the xdg-open script and its log would have nowhere to
        // live, so the test stops here.
        ASSERT_TRUE(bin.isValid());
        installOpenerStandIn();
        // Stored before install() and before any view exists, so the sign-in URL built later
        // points at the scripted server; dialog.url("") gives its base address.
        UserDefaults::standard().setString(FacebookServiceSettings::dialogKey,
                                           QString::fromStdString(dialog.url("")));
        UserDefaults::standard().setString(FacebookServiceSettings::appIDKey, testAppID);
        // shownView depends on this registration; TearDown clears it by setting an empty factory.
        FacebookWebSignInView::install();
    }

    void TearDown() override
    {
        FacebookSignInView::setFactory({});
        UserDefaults::standard().removeObject(FacebookServiceSettings::dialogKey);
        UserDefaults::standard().removeObject(FacebookServiceSettings::appIDKey);
        // Restores the PATH captured at construction, dropping the bin folder for later tests.
        qputenv("PATH", originalPath);
    }

    // An xdg-open that only notes its arguments, found before any other.
    void installOpenerStandIn()
    {
        QFile opener(bin.filePath("xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        // The script appends each call's arguments as a line to openedLog(), so the log file
        // exists only if something ran the opener.
        opener.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(openedLog()).toUtf8());
        opener.close();
        // Owner execute permission is required for a PATH lookup to run the script.
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", bin.path().toUtf8() + ':' + originalPath);
    }

    QString openedLog() const { return bin.filePath("opened"); }

    // create may return null, which the tests assert against, so sizing and showing happen only
    // when a view exists.
    std::unique_ptr<FacebookSignInView> shownView()
    {
        auto view = FacebookSignInView::create(FacebookServiceSettings::redirectURL());
        if (view) {
            view->resize(480, 640);
            view->show();
        }
        return view;
    }

    // Loads url into view and waits for the load's end.
    static bool loadAndWait(FacebookSignInView& view, const QUrl& url)
    {
        // The spy is attached before load() so a loadFinished emitted during the call is not
        // missed.
        QSignalSpy finished(&view, &FacebookSignInView::loadFinished);
        view.load(url);
        // True once any loadFinished arrives within deadline; whether the load succeeded is not
        // checked.
        return QTest::qWaitFor([&] { return !finished.isEmpty(); }, deadline);
    }

    // The Cookie header of the last request for path.
    std::string lastCookieFor(const std::string& path) const
    {
        // Returned when no request for path was seen, so a missing request fails the comparison
        // instead of matching an empty Cookie header.
        std::string cookie = "(no request)";
        // Later matches overwrite earlier ones: after two /check loads, the second's header is
        // returned.
        for (const auto& request : dialog.requests()) {
            if (request.path() == path)
                cookie = request.header("Cookie");
        }
        return cookie;
    }

    // Milliseconds (60 s) allowed for each wait on the web engine.
    static constexpr int deadline = 60000;
    // Captured at construction, before installOpenerStandIn changes PATH.
    const QByteArray originalPath = qgetenv("PATH");
    QTemporaryDir bin;
    ScriptedServer dialog;
};

TEST_F(FacebookWebSignInViewTest, DialogsRedirectIsCaughtWithItsFragmentAndNeverOpened)
{
    // The token rides in the fragment; the caught URL must keep it exactly.
    const QString answer = "fb12345://authorize#access_token=EAAB-T_1&expires_in=0";
    // One scripted reply per path: the dialog redirects to the application's scheme, /mail
    // redirects to a mailto address, /after is an ordinary page.
    dialog.enqueue("/dialog/oauth",
                   ServerScript::respond(302, "", {{"Location", answer.toStdString()}}));
    dialog.enqueue("/mail",
                   ServerScript::respond(302, "", {{"Location", "mailto:ann@example.org"}}));
    dialog.enqueue("/after",
                   ServerScript::respond(200, "<html><body>after</body></html>", htmlType));
    const auto view = shownView();
    ASSERT_TRUE(view);
    // Made before loading so the redirect emitted during the sign-in load is recorded.
    QSignalSpy redirects(view.get(), &FacebookSignInView::authorizationRedirect);

    ASSERT_TRUE(loadAndWait(*view, FacebookURLs::signInURL()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !redirects.isEmpty(); }, deadline));
    // Exactly one emission: the redirect must not be reported twice.
    ASSERT_EQ(redirects.size(), 1);
    const QUrl caught = redirects[0][0].toUrl();
    EXPECT_EQ(caught.toString(QUrl::FullyEncoded), answer);
    EXPECT_EQ(FacebookURLs::accessTokenFromRedirect(caught, FacebookServiceSettings::redirectURL()),
              "EAAB-T_1");
    ASSERT_FALSE(dialog.requests().empty());
    // The first request must carry the percent-encoded redirect address built from testAppID.
    EXPECT_NE(dialog.requests()[0].target.find("redirect_uri=fb12345%3A%2F%2Fauthorize"),
              std::string::npos);

    // A later page loads normally, and by then a handed-on address would have reached the opener.
    ASSERT_TRUE(loadAndWait(*view, QUrl(QString::fromStdString(dialog.url("/mail")))));
    ASSERT_TRUE(loadAndWait(*view, QUrl(QString::fromStdString(dialog.url("/after")))));
    // Neither the mailto redirect nor the later pages add an emission.
    EXPECT_EQ(redirects.size(), 1);
    // No log file means xdg-open was never run.
    EXPECT_FALSE(QFile::exists(openedLog()));
}

TEST_F(FacebookWebSignInViewTest, SessionOutlivesTheViewUntilItsCookiesAreDeleted)
{
    const auto page = [](const char* text) { return ServerScript::respond(200, text, htmlType); };
    // An hour-long cookie on path /, so later /check requests to the same host carry it.
    dialog.enqueue("/login",
                   ServerScript::respond(200, "<html>signed in</html>",
                                         {{"Content-Type", "text/html"},
                                          {"Set-Cookie", "c_user=42; Max-Age=3600; Path=/"}}));
    // Two /check replies: one before and one after the cookies are deleted.
    for (int check = 0; check < 2; ++check)
        dialog.enqueue("/check", page("<html>check</html>"));
    const QUrl login(QString::fromStdString(dialog.url("/login")));
    const QUrl check(QString::fromStdString(dialog.url("/check")));

    // This view is a temporary destroyed at the end of the statement, so the cookie has to survive
    // in the shared profile.
    ASSERT_TRUE(loadAndWait(*shownView(), login));
    // A profile that is not off the record is what lets cookies outlive views.
    EXPECT_FALSE(FacebookWebProfile::shared()->isOffTheRecord());
    EXPECT_TRUE(FacebookWebProfile::shared()->persistentStoragePath().startsWith(
        qEnvironmentVariable("XDG_DATA_HOME")));

    const auto later = shownView();
    ASSERT_TRUE(loadAndWait(*later, check));
    // The second view sends the cookie stored by the first view's load.
    EXPECT_EQ(lastCookieFor("/check"), "c_user=42");

    // Attached before deleteAllCookies so the removal signal is not missed.
    QSignalSpy removed(FacebookWebProfile::shared()->cookieStore(),
                       &QWebEngineCookieStore::cookieRemoved);
    later->deleteAllCookies();
    // Deletion is asynchronous; at least one cookieRemoved must arrive before reloading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !removed.isEmpty(); }, deadline));
    ASSERT_TRUE(loadAndWait(*later, check));
    // The reload reaches the server but without the cookie.
    EXPECT_EQ(lastCookieFor("/check"), "");
}

} // namespace
