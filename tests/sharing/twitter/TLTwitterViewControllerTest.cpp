// The Twitter panel against the Twitter fake and the image host fake: sign-in by name and
// password, the photo's upload with the OAuth echo (checked by the host with the Twitter fake),
// the tweet with the link, failures at each step, cancel, the remembered account and log-out,
// progress and the preset post.
#include "StdText.h"
#include "TwitterPanelTest.h"

#include "kit/QKTextView.h"
#include "kit/ServiceUtils.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieJar.h"
#include "sharing/DeferredSecretStore.h"
#include "sharing/oauth/OATokenStore.h"
#include "sharing/twitter/BXTwitterEngine.h"
#include "sharing/twitter/TwitterAccount.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrlQuery>

using testsupport::FormPart;
using testsupport::ImageHostFake;
using testsupport::RecordedRequest;
using testsupport::ServerScript;
using testsupport::TwitterFake;

namespace {

class TLTwitterViewControllerTest : public TwitterPanelTest {
protected:
    // The status a status update carried, decoded by Qt's own form reader.
    static QString statusOf(const RecordedRequest& update)
    {
        // Form bodies may encode spaces as '+', which QUrlQuery leaves as a literal plus, so they
        // are turned into spaces first.
        QString body = q(update.body);
        body.replace('+', ' ');
        return QUrlQuery(body).queryItemValue("status", QUrl::FullyDecoded);
    }

    // The folder the panel writes its JPEG into. The tests expect it to be empty once an upload
    // has ended, however it ended.
    static QStringList sharingPhotos()
    {
        const QDir folder(QDir(ServiceUtils::applicationCashesDirrectory())
                              .filePath(ServiceUtils::sharingPhotosFolderName));
        return folder.entryList(QDir::Files);
    }

    // The result is read as soon as readSecret returns, so only an answer given during the call is
    // seen; otherwise the result is nullopt.
    std::optional<QString> storedSecret(const QString& key) const
    {
        std::optional<QString> found;
        secrets->readSecret(key, [&](std::optional<QString> secret, QString) { found = secret; });
        return found;
    }

    // As with storedSecret, only a token handed over during load is returned.
    std::optional<OAToken> storedToken() const
    {
        std::optional<OAToken> found;
        OATokenStore().load(TwitterAccount::tokenProvider, TwitterAccount::tokenPrefix,
                            [&](std::optional<OAToken> token) { found = token; });
        return found;
    }
};

// A full share with the right credentials: one sign-in, one upload that the host accepted, and one
// signed tweet. The panel reports progress and removes the JPEG afterwards.
TEST_F(TLTwitterViewControllerTest, UploadSignsInSendsThePhotoWithTheEchoAndTweetsTheLink)
{
    auto panel = makePanel();
    panel->customMessageTextField()->setString("Cliffs at dawn & more");
    // The decomposed é is expected to arrive precomposed, followed by a space and the photo's
    // link.
    panel->tweetTextField()->setString("Look: e\u0301");
    shareWithRightCredentials(*panel);
    EXPECT_TRUE(takeAlerts().isEmpty());
    EXPECT_TRUE(twitter.refusals().empty()) << twitter.refusals().front();
    EXPECT_EQ(twitterRequestsFor(tokenPath).size(), 1u);

    const auto uploads = imageHost.uploads();
    // The image host records only an upload whose key, photo and echo it accepted.
    ASSERT_EQ(uploads.size(), 1u) << "the host accepted the key, the photo and the echo";
    const ImageHostFake::Upload& upload = uploads.front();
    EXPECT_EQ(upload.field("message"), "Cliffs at dawn & more");
    const FormPart* media = upload.part("media");
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->contentType, "image/jpeg");
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(media->bytes), "JPEG").size(),
              QSize(64, 48));
    // The echo names the Twitter fake's verify-credentials address as provider, and its realm is
    // the fake's root URL.
    EXPECT_EQ(upload.provider, twitter.verifyCredentialsURL());
    EXPECT_NE(upload.echo.find("realm=\"" + twitter.server().url("/") + "\""), std::string::npos)
        << upload.echo;

    const RecordedRequest update = twitterRequestsFor(updatePath).front();
    EXPECT_EQ(statusOf(update), QString("Look: \u00e9 ") + q(imageHost.photoURL()));
    // The tweet must verify with the issued secret, so it was signed with the token from the
    // sign-in.
    const auto verdict = twitter.verify(update, TwitterFake::issuedSecret);
    EXPECT_TRUE(verdict.valid) << verdict.error;
    EXPECT_EQ(verdict.oauthValue("oauth_token"), TwitterFake::issuedToken);

    // One start and one finish. The percentages never go down and end at 100.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "finish"}));
    ASSERT_FALSE(recorder.percents.empty());
    EXPECT_TRUE(std::is_sorted(recorder.percents.begin(), recorder.percents.end()));
    EXPECT_EQ(recorder.percents.back(), 100u);
    EXPECT_TRUE(sharingPhotos().isEmpty()) << "the JPEG goes once sent";
}

// The settings keep only the user name and the name of the secret entry. The password and token
// live in the secret store, and the settings file must contain neither them nor the password in
// base64.
TEST_F(TLTwitterViewControllerTest, ASignInIsRememberedWithTheSecretsOutOfTheSettings)
{
    auto panel = makePanel();
    shareWithRightCredentials(*panel);

    const TwitterAccount account;
    EXPECT_EQ(account.userName(), q(TwitterFake::username));
    EXPECT_TRUE(account.haveCachedToken());
    EXPECT_EQ(UserDefaults::standard().string(TwitterAccount::passwordKey), "TwitterPassword");
    EXPECT_EQ(storedSecret("TwitterPassword"), q(TwitterFake::password));
    EXPECT_EQ(storedToken(), OAToken(q(TwitterFake::issuedToken), q(TwitterFake::issuedSecret)));

    // Flushed so that the file on disk reflects everything written so far before it is searched.
    UserDefaults::standard().synchronize();
    QFile settingsFile(UserDefaults::standard().filePath());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray settings = settingsFile.readAll();
    for (const QByteArray& secret :
         {QByteArray("p@ss"), QByteArray("issued"), q(TwitterFake::password).toUtf8().toBase64()})
        EXPECT_FALSE(settings.contains(secret)) << secret.toStdString();
}

TEST_F(TLTwitterViewControllerTest, ARememberedAccountFillsTheNextPanelWhenTheStoreAnswers)
{
    struct Case {
        const char* name;
        QString passwordSetting;
        bool passwordArrives;
    };
    const std::vector<Case> cases{
        {"the panel's entry", "TwitterPassword", true},
        {"another entry is not followed", "FacebookToken", false},
        {"nothing remembered", "", false},
    };
    // The deferred store answers reads later, so the panel's password read is still pending right
    // after makePanel.
    auto store = std::make_unique<DeferredSecretStore>();
    DeferredSecretStore* deferred = store.get();
    SecretStore::setShared(std::move(store));
    // Both entries are filled so that the FacebookToken case shows the panel follows only its own
    // setting.
    for (const char* entry : {"TwitterPassword", "FacebookToken"})
        deferred->writeSecret(entry, q(TwitterFake::password));
    // The store answers in order: once this read is answered, the panel's was too.
    const auto waitForTheStore = [deferred] {
        // Queued after the panel's read, so once this answer arrives the panel's read has been
        // answered too.
        bool answered = false;
        deferred->readSecret("witness", [&](std::optional<QString>, QString) { answered = true; });
        return waitUntil([&] { return answered; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again on every case because the password entry's name is what each case changes.
        UserDefaults::standard().setString(TwitterAccount::userNameKey, q(TwitterFake::username));
        UserDefaults::standard().setString(TwitterAccount::passwordKey, c.passwordSetting);
        recorder.clear();
        auto panel = makePanel();
        EXPECT_EQ(panel->usernameTextField()->string(), q(TwitterFake::username));
        EXPECT_FALSE(panel->canUpload()) << "the store answers later";
        ASSERT_TRUE(waitForTheStore());
        // A single "changed" report comes when the password arrives; there is none when nothing
        // arrives.
        EXPECT_EQ(recorder.events, c.passwordArrives ? std::vector<std::string>{"changed"}
                                                     : std::vector<std::string>{});
        EXPECT_EQ(panel->canUpload(), c.passwordArrives);
        if (!c.passwordArrives)
            continue;
        // The field shows one bullet per password character rather than the text.
        EXPECT_EQ(panel->passwordTextField()->string(),
                  QString(q(TwitterFake::password).size(), QKTextView::kBullet));
        shareAndWait(*panel);
        EXPECT_EQ(imageHost.uploads().size(), 1u) << "signed in with the stored password";
    }
}

// Names or passwords that start with whitespace are rejected before any request is sent, with the
// invalid-input alert. An empty name or a wrong password goes to the fake and gets the
// upload-failed alert. In every case upload becomes possible again and no token is cached.
TEST_F(TLTwitterViewControllerTest, RefusedSignInsTellTheUserAndGiveUploadBack)
{
    struct Case {
        const char* name;
        std::string username;
        std::string password;
        QString alert;
        std::size_t signInsSent;
    };
    const QString invalid = tr_key("kStringTwitterInvalidUserInput");
    const QString failed = tr_key("kStringTwitterImageUploadFailed");
    const std::vector<Case> cases{
        {"a name that begins with a space", " ann", TwitterFake::password, invalid, 0},
        {"a password that begins with a line break", TwitterFake::username, "\nsecret", invalid, 0},
        {"an empty name", "", TwitterFake::password, failed, 1},
        {"a wrong password", TwitterFake::username, "wrong", failed, 1},
    };
    auto panel = makePanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        typeCredentials(*panel, c.username, c.password);
        const std::size_t before = twitterRequestsFor(tokenPath).size();
        panel->performOperation();
        // "changed" marks the moment upload is given back after the refusal.
        ASSERT_TRUE(waitUntilQuiet(*panel, [&] { return recorder.count("changed") > 0; }));
        EXPECT_EQ(takeAlerts(), QStringList{c.alert});
        EXPECT_EQ(recorder.events, std::vector<std::string>{"changed"}) << "no upload starts";
        EXPECT_EQ(twitterRequestsFor(tokenPath).size() - before, c.signInsSent);
    }
    EXPECT_TRUE(imageHost.uploads().empty());
    EXPECT_FALSE(TwitterAccount().haveCachedToken());
}

TEST_F(TLTwitterViewControllerTest, FailuresAfterTheSignInTellTheUser)
{
    struct Case {
        const char* name;
        std::optional<ServerScript> hostReply;
        std::optional<ServerScript> tweetReply;
        QString alertStart;
        std::vector<std::string> events;
    };
    const QString failed = tr_key("kStringTwitterImageUploadFailed");
    const std::vector<std::string> uploaded{"start", "finish"};
    const std::vector<std::string> tweetRefused{"start", "finish", "changed"};
    // Builds a scripted reply with a JSON content type.
    const auto json = [](int status, const std::string& body) {
        return ServerScript::respond(status, body, {{"Content-Type", "application/json"}});
    };
    // Only a message from a non-empty errors list becomes the alert text. Other replies, a non-web
    // link, and a cut connection (reported as "Error: " with no detail) get generic alerts. A
    // refused tweet adds a "changed" report after the upload finished.
    const std::vector<Case> cases{
        {"the host's error",
         json(401, R"({"errors":[{"code":401,"message":"Could not authenticate you"}]})"),
         std::nullopt, "Could not authenticate you", uploaded},
        {"an empty object", json(200, "{}"), std::nullopt, failed, uploaded},
        {"an empty error list", json(400, R"({"errors":[]})"), std::nullopt, failed, uploaded},
        {"errors that are no list", json(400, R"({"errors":"down"})"), std::nullopt, failed,
         uploaded},
        {"an error without a message", json(400, R"({"errors":[{"code":3}]})"), std::nullopt,
         failed, uploaded},
        {"a page that is not JSON", ServerScript::respond(502, "<html>Bad gateway</html>"),
         std::nullopt, failed, uploaded},
        {"a link that is no web address", json(200, R"j({"url":"javascript:alert(1)"})j"),
         std::nullopt, failed, uploaded},
        {"the connection lost in the answer", json(200, R"({"id":"1lacuz"})").cutAfterHeaders(),
         std::nullopt, tr_key("Error: %1").arg(QString()), uploaded},
        {"the tweet refused", std::nullopt,
         json(403, R"({"errors":[{"message":"Status is a duplicate."}]})"), failed, tweetRefused},
    };
    auto panel = makePanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        // The scripted reply is queued only for the step under test; the other step is answered by
        // the fake as usual.
        if (c.hostReply)
            imageHost.server().enqueue(ImageHostFake::uploadPath, *c.hostReply);
        if (c.tweetReply)
            twitter.server().enqueue(updatePath, *c.tweetReply);
        // The count of updates is taken first, so the difference shows a tweet was sent only when
        // the host step succeeded.
        const std::size_t updates = twitterRequestsFor(updatePath).size();
        typeCredentials(*panel, TwitterFake::username, TwitterFake::password);
        panel->performOperation();
        ASSERT_TRUE(waitUntilQuiet(*panel, [&] { return !mainWindow.alerts().isEmpty(); }));
        const QStringList alerts = takeAlerts();
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts.front().startsWith(c.alertStart)) << alerts.front().toStdString();
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(twitterRequestsFor(updatePath).size() - updates, c.tweetReply ? 1u : 0u);
    }
    // The JPEG is removed after failures as well.
    EXPECT_TRUE(sharingPhotos().isEmpty());
}

TEST_F(TLTwitterViewControllerTest, ACancelledUploadEndsSilentlyAndTheNextOneWorks)
{
    auto panel = makePanel();
    // The host stays silent for twenty seconds, so the cancel lands while the request is open.
    imageHost.server().enqueue(ImageHostFake::uploadPath,
                               ServerScript::silence(std::chrono::seconds(20)));
    typeCredentials(*panel, TwitterFake::username, TwitterFake::password);
    panel->performOperation();
    // Cancelling only after the host has the request makes this an in-flight cancel.
    ASSERT_TRUE(waitUntil([&] { return !imageHost.server().requests().empty(); }));
    panel->cancelRequest();
    EXPECT_TRUE(sharingPhotos().isEmpty());

    // Cancelled while the JPEG is still being written: nothing reaches the host.
    panel->buttonUploadClick();
    panel->cancelRequest();
    // The witness: an upload that runs to its end, after which nothing of the others can come.
    panel->buttonUploadClick();
    ASSERT_TRUE(waitUntilQuiet(*panel, [&] { return !twitterRequestsFor(updatePath).empty(); }));
    // Lets events still queued from the cancelled uploads run before anything is counted.
    QCoreApplication::processEvents();
    // Two requests reached the host, from the first and third uploads, but only the third
    // completed. The second never reached the host.
    EXPECT_EQ(imageHost.server().requests().size(), 2u);
    EXPECT_EQ(imageHost.uploads().size(), 1u);
    // Three starts and one finish with no alert: cancels produce neither a finish nor an alert.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "start", "start", "finish"}))
        << "a cancel is passed over silently";
    EXPECT_TRUE(takeAlerts().isEmpty());
}

TEST_F(TLTwitterViewControllerTest, ProgressCountsTheJpegBytes)
{
    struct Case {
        double sent;
        double total;
        unsigned percent;
    };
    // Whole percent plus one, kept within 1 to 100. So 512 of 1000 (51.2) gives 52, 29 of 100
    // gives 30, 0 gives 1, and 999 of 1000 already gives 100. A negative sent value gives 1 and a
    // total of 0 gives 100.
    const std::vector<Case> cases{
        {0, 1000, 1},      {512, 1000, 52},   {29, 100, 30},  {989, 1000, 99}, {999, 1000, 100},
        {1000, 1000, 100}, {1500, 1000, 100}, {-10, 1000, 1}, {10, 0, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLTwitterViewController::uploadPercent(c.sent, c.total), c.percent)
            << c.sent << " of " << c.total;
}

TEST_F(TLTwitterViewControllerTest, LogoutForgetsTheAccountAndTheServicesCookies)
{
    auto panel = makePanel();
    shareWithRightCredentials(*panel);
    CookieJar& jar = CookieJar::shared();
    // Both localhost cookies, under /1 and under the root, must go, while the one for example.org
    // must stay.
    jar.setCookie(Cookie("session", "api", "localhost", "/1"));
    jar.setCookie(Cookie("guest", "root", "localhost"));
    jar.setCookie(Cookie("kept", "elsewhere", "example.org"));
    recorder.clear();
    panel->logout();

    ASSERT_EQ(jar.cookies().size(), 1);
    EXPECT_EQ(jar.cookies().front().name(), "kept");
    EXPECT_TRUE(panel->usernameTextField()->string().isEmpty());
    EXPECT_TRUE(panel->passwordTextField()->string().isEmpty());
    EXPECT_FALSE(panel->canUpload());
    // Exactly one "changed", for canUpload turning false.
    EXPECT_EQ(recorder.events, std::vector<std::string>{"changed"}) << "the pane follows canUpload";
    const UserDefaults& settings = UserDefaults::standard();
    EXPECT_FALSE(settings.hasStoredValue(TwitterAccount::userNameKey));
    EXPECT_FALSE(settings.hasStoredValue(TwitterAccount::passwordKey));
    EXPECT_FALSE(settings.boolValue(TwitterAccount::haveCachedTokenKey));
    EXPECT_EQ(secrets->count(), 0) << "neither the password nor the token stays";

    // A new panel finds no remembered name and cannot upload.
    auto next = makePanel();
    EXPECT_TRUE(next->usernameTextField()->string().isEmpty());
    EXPECT_FALSE(next->canUpload());
}

TEST_F(TLTwitterViewControllerTest, TheUserNameTakesTheCursorUntilASignInSucceeded)
{
    for (const bool signedInBefore : {false, true}) {
        SCOPED_TRACE(signedInBefore ? "after a sign-in" : "never signed in, or logged out");
        // The flag is written directly, and the panel made next takes it into account.
        UserDefaults::standard().setBool(TwitterAccount::haveCachedTokenKey, signedInBefore);
        auto panel = makePanel();
        QWidget window;
        // The panel is shown in a window and made active, because Qt reports focus only for
        // widgets in the active window.
        panel->view()->setParent(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
        EXPECT_EQ(panel->usernameTextField()->hasFocus(), !signedInBefore);
    }
}

TEST_F(TLTwitterViewControllerTest, ThePresetPostIsAnnouncedOnceItIsPosted)
{
    // The prefix and code make the status "Preset: QV-7".
    recorder.presetPrefix = "Preset";
    recorder.presetCode = "QV-7";
    auto panel = makePanel(TLTwitterViewController::PostPreset);
    EXPECT_TRUE(panel->tweetTextField()->isHidden());
    EXPECT_TRUE(panel->customMessageTextField()->isHidden());
    typeCredentials(*panel, TwitterFake::username, TwitterFake::password);
    panel->performOperation();
    ASSERT_TRUE(waitUntilQuiet(*panel, [&] { return !mainWindow.alerts().isEmpty(); }));
    // Only one alert, for the post; the sign-in raises none.
    EXPECT_EQ(takeAlerts(), QStringList{tr_key("Preset successfully uploaded")})
        << "once, for the post, not the sign-in";
    const auto updates = twitterRequestsFor(updatePath);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(statusOf(updates.front()), "Preset: QV-7");
    // A preset post uploads no photo and reports no progress.
    EXPECT_TRUE(imageHost.uploads().empty());
    EXPECT_TRUE(recorder.events.empty());
}

} // namespace
