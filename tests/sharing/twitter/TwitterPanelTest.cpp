// TwitterPanelTest: the settings and the account are restored after each test, so tests never
// see each other's sign-ins.
#include "TwitterPanelTest.h"

#include "StdText.h"

#include "kit/QKTextView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieJar.h"
#include "sharing/twitter/BXTwitterEngine.h"
#include "sharing/twitter/TwitterAccount.h"
#include "sharing/twitter/TwitterServiceSettings.h"

#include <QCoreApplication>
#include <QImage>
#include <QMessageBox>

using testsupport::ImageHostFake;
using testsupport::TwitterFake;

namespace {

// The list holds both the service settings SetUp writes and the account keys a sign-in leaves
// behind (user name, password entry, cached-token flag). TearDown removes only the keys named
// here.
const QStringList settingKeys{TwitterServiceSettings::APIKey,
                              TwitterServiceSettings::OAuthKey,
                              TwitterServiceSettings::imageHostKey,
                              TwitterServiceSettings::consumerKeyKey,
                              TwitterServiceSettings::consumerSecretKey,
                              TwitterServiceSettings::imageHostAPIKeyKey,
                              TwitterAccount::userNameKey,
                              TwitterAccount::passwordKey,
                              TwitterAccount::haveCachedTokenKey};

} // namespace

void TwitterPanelTest::SetUp()
{
    RequestTest::SetUp();
    UserDefaults& settings = UserDefaults::standard();
    // The API address is the fake's /1 root, which matches updatePath's /1/statuses/update.json.
    settings.setString(TwitterServiceSettings::APIKey, q(twitter.server().url("/1")));
    settings.setString(TwitterServiceSettings::OAuthKey, q(twitter.OAuthURL()));
    settings.setString(TwitterServiceSettings::imageHostKey, q(imageHost.baseURL()));
    settings.setString(TwitterServiceSettings::consumerKeyKey, q(TwitterFake::consumerKey));
    settings.setString(TwitterServiceSettings::consumerSecretKey, q(TwitterFake::consumerSecret));
    settings.setString(TwitterServiceSettings::imageHostAPIKeyKey, q(ImageHostFake::apiKey));
    // Each test starts with an empty in-memory store. The secrets pointer stays valid only until
    // the shared store is replaced, as TearDown and some tests do.
    auto store = std::make_unique<MemorySecretStore>();
    secrets = store.get();
    SecretStore::setShared(std::move(store));
    QImage photo(64, 48, QImage::Format_RGBA8888);
    photo.fill(Qt::darkCyan);
    // Every panel made by makePanel gets this 64 by 48 photo from the recorder as the picture to
    // upload.
    recorder.image = SharingImage(Picture::fromQImage(photo));
}

void TwitterPanelTest::TearDown()
{
    // Panels a pane released go while their fakes are still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleting any alerts still open keeps them from showing up in the next test.
    takeAlerts();
    for (const QString& key : settingKeys)
        UserDefaults::standard().removeObject(key);
    // Clearing the shared store and the cookies drops stored passwords, tokens and any session a
    // sign-in left.
    SecretStore::setShared(nullptr);
    CookieJar::shared().removeAll();
}

std::unique_ptr<TLTwitterViewController> TwitterPanelTest::makePanel(int operation)
{
    auto panel = std::make_unique<TLTwitterViewController>(operation);
    panel->setDelegate(&recorder);
    panel->setDataSource(&recorder);
    return panel;
}

void TwitterPanelTest::typeCredentials(TLTwitterViewController& panel, const std::string& name,
                                       const std::string& password)
{
    panel.usernameTextField()->setString(q(name));
    panel.passwordTextField()->setOriginalPassword(q(password));
}

void TwitterPanelTest::shareWithRightCredentials(TLTwitterViewController& panel)
{
    typeCredentials(panel, TwitterFake::username, TwitterFake::password);
    shareAndWait(panel);
}

void TwitterPanelTest::shareAndWait(TLTwitterViewController& panel)
{
    // The count is taken before the press, so the wait is for one more update than already
    // existed. For example, with 1 update recorded it waits for 2, which lets one fake serve
    // several shares.
    const std::size_t updates = twitterRequestsFor(updatePath).size();
    panel.performOperation();
    // An ASSERT failure here returns only from this helper, but the calling test is still marked
    // failed.
    ASSERT_TRUE(
        waitUntilQuiet(panel, [&] { return twitterRequestsFor(updatePath).size() > updates; }));
}

bool TwitterPanelTest::waitUntilQuiet(TLTwitterViewController& panel,
                                      const std::function<bool()>& condition)
{
    // Both conditions must hold on the same poll. A condition met while connections are still open
    // keeps the wait going, so later checks do not race a request in flight.
    return waitUntil(
        [&] { return condition() && panel.twitterEngine()->numberOfConnections() == 0; });
}

QStringList TwitterPanelTest::takeAlerts()
{
    QStringList texts;
    // Each alert is deleted once its text is copied, so the caller keeps only the strings.
    for (QMessageBox* alert : mainWindow.alerts()) {
        texts.append(alert->text());
        delete alert;
    }
    return texts;
}

std::vector<testsupport::RecordedRequest>
TwitterPanelTest::twitterRequestsFor(const std::string& path) const
{
    std::vector<testsupport::RecordedRequest> found;
    // Matching requests are copied into found, so requests arriving later do not change a list
    // already returned.
    for (const auto& request : twitter.requests()) {
        if (request.path() == path)
            found.push_back(request);
    }
    return found;
}
