/*
 * Sets up the state every panel test shares and offers the steps they repeat. SetUp installs an
 * in-memory secret store and registers the sharing panels. TearDown closes leftover alerts,
 * removes each key that setSetting recorded, then drops the store. The helpers drive a panel
 * through PanelRecorder and FakeBrowser: upload waits for one more "finish", the callback helper
 * feeds forged and then real callbacks through the browser, and the upload helpers queue scripted
 * server answers before each run.
 */
#include "sharing/panels/PanelTest.h"

#include "kit/ServiceUtils.h"
#include "platform/foundation/MemorySecretStore.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/SharingPanels.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QUrlQuery>

#include <algorithm>
#include <chrono>

namespace sharingtest {
namespace {

// location with the query item name set to value, or left out when value is null.
QString withQueryItem(const QString& location, const QString& name, const QString& value)
{
    // Removing all matching items first means an existing item is replaced (moving to the end) and
    // a null value just removes it; the result is fully encoded.
    QUrl url(location);
    QUrlQuery query(url);
    query.removeAllQueryItems(name);
    if (!value.isNull())
        query.addQueryItem(name, value);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

void PanelTest::SetUp()
{
    RequestTest::SetUp();
    // Panel code reaching SecretStore's shared instance gets this in-memory store for the test.
    SecretStore::setShared(std::make_unique<MemorySecretStore>());
    registerSharingPanels(registry);
}

void PanelTest::TearDown()
{
    closeAlerts();
    for (const QString& key : settingsSet_)
        UserDefaults::standard().removeObject(key);
    SecretStore::setShared(nullptr);
}

std::unique_ptr<SharingWindowController> PanelTest::makePane(int sharingType)
{
    auto pane = std::make_unique<SharingWindowController>(sharingType, registry);
    pane->setDelegate(&paneDelegate);
    pane->setSharingImage(photo(640, 480));
    QWidget* view = pane->view();
    // The view is placed in the main window and shown, so isVisibleTo checks see its real state.
    view->setParent(mainWindow.contentView());
    view->show();
    return pane;
}

void PanelTest::upload(SharingServiceProtocol& panel)
{
    // Counting from the current number of "finish" notices lets this run after earlier uploads in
    // the same test.
    const int finished = recorder.count("finish");
    panel.performOperation();
    ASSERT_TRUE(waitUntil([&] { return recorder.count("finish") == finished + 1; }));
}

void PanelTest::expectProgressUpToWhole() const
{
    ASSERT_FALSE(recorder.percents.empty());
    // Percents must never go down and must end at 100.
    EXPECT_TRUE(std::is_sorted(recorder.percents.begin(), recorder.percents.end()));
    EXPECT_EQ(recorder.percents.back(), 100u);
}

void PanelTest::holdCallbacks()
{
    // Every redirect is still recorded in locations, but none is delivered until the test calls
    // deliver itself.
    browser.delivery = [](const QString&) { return QStringList(); };
}

void PanelTest::expectOnlyTheRealCallbackTakenOnce(
    SharingServiceProtocol& panel, const std::function<void()>& refused,
    const std::function<bool()>& waitUntilSignedIn,
    const std::function<std::size_t()>& accessTokenRequests)
{
    ASSERT_TRUE(waitUntil([&] { return !browser.locations.isEmpty(); }));
    const QString location = browser.locations.front();
    // Every forged variant of the first redirect goes in before the real one, and each must be
    // refused.
    for (const auto& [why, address] : forgedCallbacks(location)) {
        SCOPED_TRACE(why);
        browser.deliver(address);
        refused();
    }
    ASSERT_TRUE(browser.deliver(location));
    ASSERT_TRUE(waitUntilSignedIn());
    // Replays the real address. Its result is not checked, but afterwards only one access-token
    // request may have been made.
    browser.deliver(location);
    // Had the replay sent anything, it would have arrived before the upload.
    upload(panel);
    EXPECT_EQ(accessTokenRequests(), 1u);
}

std::size_t PanelTest::requestsTo(const testsupport::ScriptedServer& server,
                                  const std::string& path)
{
    const auto requests = server.requests();
    return std::size_t(std::count_if(
        requests.begin(), requests.end(),
        [&](const testsupport::RecordedRequest& request) { return request.path() == path; }));
}

void PanelTest::expectFailedUploadsToSayWhy(SharingServiceProtocol& panel,
                                            testsupport::ScriptedServer& server,
                                            const std::string& uploadPath,
                                            const std::vector<FailedUpload>& cases)
{
    // The folder where the panel writes the photo before sending it; it is removed before each
    // case.
    const QString photoFolder = QDir(ServiceUtils::applicationCashesDirrectory())
                                    .filePath(ServiceUtils::sharingPhotosFolderName);
    for (const FailedUpload& c : cases) {
        SCOPED_TRACE(c.name);
        for (const testsupport::ServerScript& answer : c.answers)
            server.enqueue(uploadPath, answer);
        QDir(photoFolder).removeRecursively();
        if (c.blockPhotoFolder) {
            // A plain file at the folder's path stops the folder from being made, so the photo
            // cannot be written; the file is removed after the upload.
            QFile blocker(photoFolder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        recorder.events.clear();
        // Comparing with the count before the upload tells whether this case reached the server.
        const std::size_t before = requestsTo(server, uploadPath);
        upload(panel);
        QFile::remove(photoFolder);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "finish"}));
        EXPECT_EQ(requestsTo(server, uploadPath) > before, c.reachesTheService);
        const QStringList alerts = alertTexts();
        // Exactly one alert per failure; closing it keeps the next case's count clean.
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts.front().startsWith(c.alertStart)) << alerts.front().toStdString();
        closeAlerts();
    }
}

void PanelTest::expectCancelledUploadsToEndSilently(SharingServiceProtocol& panel,
                                                    testsupport::ScriptedServer& server,
                                                    const std::string& uploadPath)
{
    for (const bool whileSent : {false, true}) {
        SCOPED_TRACE(whileSent ? "while it is sent" : "while the photo is written");
        recorder.events.clear();
        const std::size_t before = requestsTo(server, uploadPath);
        // A 20-second silence keeps the request open, and waiting for its arrival makes sure the
        // cancel hits it while it is sent.
        if (whileSent)
            server.enqueue(uploadPath,
                           testsupport::ServerScript::silence(std::chrono::seconds(20)));
        panel.performOperation();
        if (whileSent) {
            ASSERT_TRUE(waitUntil([&] { return requestsTo(server, uploadPath) == before + 1; }));
        }
        panel.cancelRequest();
        // Whatever the cancelled upload had to say would come before this one's notices.
        upload(panel);
        // Two "start" notices and one "finish": the cancelled upload starts but ends with no
        // notice and no alert.
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "start", "finish"}));
        EXPECT_TRUE(alertTexts().isEmpty());
    }
}

void PanelTest::setSetting(const QString& key, const QVariant& value)
{
    settingsSet_ << key;
    UserDefaults::standard().setObject(key, value);
}

QStringList PanelTest::alertTexts() const
{
    QStringList texts;
    for (const QMessageBox* alert : mainWindow.alerts())
        texts << alert->text();
    return texts;
}

void PanelTest::closeAlerts()
{
    for (QMessageBox* alert : mainWindow.alerts())
        delete alert;
}

Picture PanelTest::photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    // A single flat colour; only the dimensions matter to the tests.
    image.fill(QColor(40, 120, 200));
    return Picture::fromQImage(image);
}

QSize PanelTest::jpegSize(const std::string& bytes)
{
    const QImage image = QImage::fromData(QByteArray::fromStdString(bytes), "JPEG");
    // An undecodable body gives an invalid size, so the comparison fails instead of reading a null
    // image.
    return image.isNull() ? QSize() : image.size();
}

std::vector<std::pair<std::string, QString>> PanelTest::forgedCallbacks(const QString& location)
{
    // The other state has the real one's length but is all "a", and a null value removes the item.
    // The last case changes the callback's path so it no longer matches.
    const QString state = QUrlQuery(QUrl(location)).queryItemValue(QStringLiteral("state"));
    return {
        {"another state", withQueryItem(location, "state", QString(state.size(), 'a'))},
        {"no state", withQueryItem(location, "state", QString())},
        {"another request token", withQueryItem(location, "oauth_token", "forged-token")},
        {"no verifier", withQueryItem(location, "oauth_verifier", QString())},
        {"another address",
         QString(location).replace("quorvel://callback?", "quorvel://callbacks?")},
    };
}

} // namespace sharingtest
