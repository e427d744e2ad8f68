#pragma once
// The fixture of the Tumblr and Flickr panel tests: the main window (where alerts appear), an
// in-memory secret store, the browser (FakeBrowser), the pane's stand-in (PanelRecorder), no
// proxy in the way, and settings that go back to their defaults after each test.
#include "sharing/RequestTestSupport.h"
#include "sharing/SharingTestSupport.h"
#include "sharing/panels/FakeBrowser.h"
#include "sharing/panels/PanelRecorder.h"
#include "support/net/ScriptedServer.h"

#include "platform/image/Picture.h"
#include "sharing/SharingPanelRegistry.h"
#include "sharing/SharingWindowController.h"

#include <QSize>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sharingtest {

class PanelTest : public RequestTest {
protected:
    // An upload that cannot succeed, and what the user is told.
    struct FailedUpload {
        const char* name;
        // What the service answers the upload, in turn (a closed kept-alive connection is tried
        // once more on a new one, so such an answer comes twice).
        std::vector<testsupport::ServerScript> answers;
        // A file where the photos' folder goes, so that no JPEG can be written.
        bool blockPhotoFolder;
        // How the one alert begins.
        QString alertStart;
        bool reachesTheService;
    };

    void SetUp() override;
    void TearDown() override;

    // A panel with the recorder as its pane.
    template <class Panel> std::unique_ptr<Panel> makePanel()
    {
        auto panel = std::make_unique<Panel>();
        panel->setDelegate(&recorder);
        panel->setDataSource(&recorder);
        return panel;
    }
    // Uploads and waits for the panel's finish notice.
    void upload(SharingServiceProtocol& panel);
    // Each upload ends with the pane's start and finish notices and one alert, and reached the
    // service at uploadPath or not.
    void expectFailedUploadsToSayWhy(SharingServiceProtocol& panel,
                                     testsupport::ScriptedServer& server,
                                     const std::string& uploadPath,
                                     const std::vector<FailedUpload>& cases);
    // An upload cancelled while its photo is written, and one cancelled while it is sent, each
    // followed by an upload that goes through: the cancelled ones tell neither pane nor user.
    void expectCancelledUploadsToEndSilently(SharingServiceProtocol& panel,
                                             testsupport::ScriptedServer& server,
                                             const std::string& uploadPath);
    // The percents the pane heard rose to 100.
    void expectProgressUpToWhole() const;
    // Call before the panel is made: the browser keeps the callback of the panel's sign-in.
    void holdCallbacks();
    // Hands the kept callback's forged variants to the router, checking after each that the
    // panel refused it (refused), then the real one, waiting until the panel is signed in, then
    // the real one again; an upload follows. In all, one access-token request (accessTokenRequests)
    // may have been sent.
    void
    expectOnlyTheRealCallbackTakenOnce(SharingServiceProtocol& panel,
                                       const std::function<void()>& refused,
                                       const std::function<bool()>& waitUntilSignedIn,
                                       const std::function<std::size_t()>& accessTokenRequests);
    static std::size_t requestsTo(const testsupport::ScriptedServer& server,
                                  const std::string& path);

    // Sets a setting of the standard settings for this test.
    void setSetting(const QString& key, const QVariant& value);
    // The texts of the alerts on the window, and closing them all.
    QStringList alertTexts() const;
    void closeAlerts();

    // A sharing pane of the type with the program's panels, its view in the main window as the
    // sharing dialog would hold it.
    std::unique_ptr<SharingWindowController> makePane(int sharingType);

    // A plain picture of the size.
    static Picture photo(int width, int height);
    // The pixel size of JPEG bytes; empty when they are no JPEG.
    static QSize jpegSize(const std::string& bytes);
    static QString q(const std::string& text) { return QString::fromStdString(text); }

    // Addresses that must not pass for the callback of the sign-in whose real callback is
    // location, by what is wrong with them.
    static std::vector<std::pair<std::string, QString>> forgedCallbacks(const QString& location);

    FakeMainWindow mainWindow;
    FakeBrowser browser;
    PanelRecorder recorder;
    RecordingWindowDelegate paneDelegate;
    SharingPanelRegistry registry;

private:
    NetworkAnswer online_{true};
    QStringList settingsSet_;
};

} // namespace sharingtest
