// The Facebook panel with the real web engine as its sign-in page, as a user meets it: the dialog
// served on 127.0.0.1 first answers with the user's refusal, which signs out and shows the dialog
// again, then with a redirect that carries the token; the panel signs in against the Graph fake,
// lists the albums and uploads the photo; Log Out goes through the log-out page to the home page,
// after which the sign-in page shows again.
#include "WebEngineTestSetup.h"

#include "platform/foundation/MemorySecretStore.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/SharingTestSupport.h"
#include "sharing/facebook/FacebookServiceSettings.h"
#include "sharing/facebook/RecordingFacebookPane.h"
#include "sharing/facebook/TLFacebookViewController.h"
#include "sharing/fakes/FacebookGraphFake.h"
#include "sharing/webengine/FacebookWebSignInView.h"
#include "support/QtPrinters.h"

#include <QTest>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

using testsupport::FacebookGraphFake;
using testsupport::ScriptedServer;
using testsupport::ServerScript;

const ServerScript::Headers htmlType{{"Content-Type", "text/html"}};

class FacebookPanelWebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults& settings = UserDefaults::standard();
        settings.setString(FacebookServiceSettings::dialogKey,
                           QString::fromStdString(site.url("")));
        settings.setString(FacebookServiceSettings::wwwKey, QString::fromStdString(site.url("")));
        settings.setString(FacebookServiceSettings::graphKey,
                           QString::fromStdString(graph.baseURL()));
        settings.setString(FacebookServiceSettings::appIDKey, testAppID);
        SecretStore::setShared(std::make_unique<MemorySecretStore>());
        FacebookWebSignInView::install();
    }

    void TearDown() override
    {
        FacebookSignInView::setFactory({});
        SecretStore::setShared(nullptr);
        for (const QString& key :
             {FacebookServiceSettings::dialogKey, FacebookServiceSettings::wwwKey,
              FacebookServiceSettings::graphKey, FacebookServiceSettings::appIDKey})
            UserDefaults::standard().removeObject(key);
    }

    int dialogRequests() const
    {
        const auto requests = site.requests();
        return int(std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return request.path() == "/dialog/oauth";
        }));
    }

    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 60000); }

    sharingtest::FakeMainWindow mainWindow;
    ScriptedServer site; // the dialog and the main site
    FacebookGraphFake graph;
    RecordingFacebookPane pane;
};

TEST_F(FacebookPanelWebTest, SignsInOnTheRealPageUploadsAndLogsOut)
{
    graph.setAlbums({{"101", "Holidays", true}});
    const std::string answer =
        "fb12345://authorize#access_token=" + FacebookGraphFake::accessToken + "&expires_in=0";
    // The user first says no, which signs out and shows the dialog again, then says yes.
    const std::string refusal =
        "fb12345://authorize?error_reason=user_denied&error=access_denied#_=_";
    site.enqueue("/dialog/oauth", ServerScript::respond(302, "", {{"Location", refusal}}));
    site.on("/logout.php",
            [](const auto&) { return ServerScript::respond(200, "<html>out</html>", htmlType); });
    site.enqueue("/dialog/oauth", ServerScript::respond(302, "", {{"Location", answer}}));
    QImage image(48, 32, QImage::Format_RGBA8888);
    image.fill(Qt::darkYellow);
    pane.image = SharingImage(Picture::fromQImage(image));

    TLFacebookViewController panel(TLFacebookViewController::kUploadPhoto);
    panel.setDelegate(&pane);
    panel.setDataSource(&pane);
    panel.view()->setParent(mainWindow.contentView());
    panel.view()->show();
    mainWindow.window()->show();
    panel.run();

    ASSERT_TRUE(waitFor([&] {
        return panel.possibleAlbums().size() == 3 && !panel.userNameLabel()->text().isEmpty();
    }));
    EXPECT_FALSE(panel.secondView()->isHidden());
    EXPECT_TRUE(panel.canUpload());
    EXPECT_EQ(panel.possibleAlbums()[1], "Holidays");

    panel.performOperation();
    ASSERT_TRUE(waitFor([&] { return pane.count("finish") == 1; }));
    ASSERT_EQ(graph.photos().size(), 1u);
    EXPECT_EQ(graph.photos()[0].path, "/me/photos");
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(graph.photos()[0].media)).size(),
              QSize(48, 32));

    site.enqueue("/logout.php",
                 ServerScript::respond(302, "", {{"Location", site.url("/home.php")}}));
    site.enqueue("/home.php", ServerScript::respond(200, "<html>home</html>", htmlType));
    site.enqueue("/dialog/oauth", ServerScript::respond(200, "<html>sign in</html>", htmlType));
    panel.logOut();
    EXPECT_FALSE(panel.canUpload());
    ASSERT_TRUE(waitFor([&] { return dialogRequests() == 3; }))
        << "the sign-in page again after the home page";
    EXPECT_TRUE(panel.secondView()->isHidden());
    EXPECT_FALSE(panel.webView()->isHidden());
}

} // namespace
