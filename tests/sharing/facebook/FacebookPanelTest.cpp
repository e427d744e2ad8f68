// FacebookPanelTest: the store and the sign-in page are the process's, so both are put back after
// each test.
#include "FacebookPanelTest.h"

#include "platform/foundation/Localisation.h"
#include "sharing/facebook/FacebookServiceSettings.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <algorithm>

void FacebookPanelTest::SetUp()
{
    FacebookGraphTest::SetUp();
    // A fresh store per test is installed for the process; the shared slot owns it while the
    // fixture keeps a raw pointer for reading and writing secrets.
    auto store = std::make_unique<ScriptedSecretStore>();
    secrets = store.get();
    SecretStore::setShared(std::move(store));
    // Every sign-in page the panel makes is a fake; the fixture keeps a guarded pointer to the
    // newest, which clears itself if that page is destroyed.
    FacebookSignInView::setFactory([this](const QUrl& callbackURL, QWidget* parent) {
        auto view = std::make_unique<FakeFacebookSignInView>(callbackURL, parent);
        signInView = view.get();
        return std::unique_ptr<FacebookSignInView>(std::move(view));
    });
}

void FacebookPanelTest::TearDown()
{
    // Pending deferred deletions run first so widgets queued with deleteLater are gone before the
    // factory and the store they may use are removed; teardown then undoes setup in reverse order.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FacebookSignInView::setFactory({});
    SecretStore::setShared(nullptr);
    FacebookGraphTest::TearDown();
}

std::unique_ptr<TLFacebookViewController> FacebookPanelTest::makePanel(int operation)
{
    // The recording pane serves as both delegate and data source, and the view is shown inside the
    // fake main window.
    auto panel = std::make_unique<TLFacebookViewController>(operation);
    panel->setDelegate(&pane);
    panel->setDataSource(&pane);
    panel->view()->setParent(mainWindow.contentView());
    panel->view()->show();
    return panel;
}

std::unique_ptr<TLFacebookViewController> FacebookPanelTest::signedInPanel()
{
    // The token is stored before the panel runs, so the panel starts signed in.
    storeToken(testsupport::FacebookGraphFake::accessToken);
    auto panel = makePanel();
    panel->run();
    // The default album, the fake's albums that take uploads, and "Create New Album".
    const auto albums = fake.albums();
    // With fake albums A (uploadable), B (not uploadable) and one uploadable album named as the
    // default row, rows is 2 + 1 = 3.
    const qsizetype rows = 2 + std::count_if(albums.begin(), albums.end(), [](const auto& album) {
                               return album.canUpload && album.name != "Quorvel Photos";
                           });
    // Ready means the second view is visible, the album rows reached the expected count and the
    // album listing reached the fake; a timeout is recorded as a failure but the panel is still
    // returned.
    EXPECT_TRUE(waitUntil([&] {
        const auto lines = requestLines();
        return !panel->secondView()->isHidden() && panel->possibleAlbums().size() == rows &&
               std::find(lines.begin(), lines.end(), "GET /me/albums") != lines.end();
    }));
    return panel;
}

void FacebookPanelTest::storeToken(const std::string& token)
{
    secrets->writeSecret(FacebookServiceSettings::accessTokenSecretKey,
                         QString::fromStdString(token));
}

QString FacebookPanelTest::storedToken()
{
    return secrets->secret(FacebookServiceSettings::accessTokenSecretKey);
}

QUrl FacebookPanelTest::tokenRedirect(const std::string& token)
{
    // The token sits in the fragment of the redirect address, followed by expires_in=0.
    return QUrl(FacebookServiceSettings::redirectURL().toString() +
                "#access_token=" + QString::fromStdString(token) + "&expires_in=0");
}

QStringList FacebookPanelTest::alertTexts() const
{
    QStringList texts;
    for (const QMessageBox* alert : mainWindow.alerts())
        texts << alert->text();
    return texts;
}

bool FacebookPanelTest::waitForAlerts(int count)
{
    // Counts all alerts the window holds, not only those since the call.
    return waitUntil([&] { return mainWindow.alerts().size() >= count; });
}

bool FacebookPanelTest::waitForRequestCount(std::size_t count)
{
    return waitUntil([&] { return fake.requests().size() >= count; });
}

std::vector<std::string> FacebookPanelTest::requestLinesSince(std::size_t first) const
{
    std::vector<std::string> lines = requestLines();
    // first is clamped to the number of lines, so a start past the end gives an empty list instead
    // of an invalid range.
    lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(std::min(first, lines.size())));
    return lines;
}
