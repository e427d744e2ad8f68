#pragma once
// The Twitter panel tests' fixture: a Twitter fake and an image host fake of their own (the host
// checks the OAuth echo with the Twitter fake), the settings pointed at both with the fakes'
// keys, an in-memory secret store, a main window that collects the alerts, and a recorder as the
// panels' delegate and data source with a small photo to share.
#include "TwitterPanelRecorder.h"

#include "platform/foundation/MemorySecretStore.h"
#include "sharing/RequestTestSupport.h"
#include "sharing/SharingTestSupport.h"
#include "sharing/fakes/ImageHostFake.h"
#include "sharing/fakes/TwitterFake.h"
#include "sharing/twitter/TLTwitterViewController.h"

#include <QStringList>

#include <memory>

class TwitterPanelTest : public RequestTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A panel with the recorder as its delegate and data source.
    std::unique_ptr<TLTwitterViewController>
    makePanel(int operation = TLTwitterViewController::UploadImage);
    static void typeCredentials(TLTwitterViewController& panel, const std::string& name,
                                const std::string& password);
    // Presses Upload and waits for the tweet's end; the first with the fake's right credentials.
    void shareWithRightCredentials(TLTwitterViewController& panel);
    void shareAndWait(TLTwitterViewController& panel);
    // Waits until the engine and the upload are done and the condition holds.
    bool waitUntilQuiet(TLTwitterViewController& panel, const std::function<bool()>& condition);
    // The texts of the alerts shown since the last call.
    QStringList takeAlerts();
    // The requests the Twitter fake received for path.
    std::vector<testsupport::RecordedRequest> twitterRequestsFor(const std::string& path) const;

    static inline const std::string updatePath = "/1/statuses/update.json";
    static inline const std::string tokenPath = "/oauth/access_token";

    testsupport::TwitterFake twitter;
    testsupport::ImageHostFake imageHost{
        [this](const std::string& provider, const std::string& echo) {
            return twitter.checkEcho(provider, echo);
        }};
    sharingtest::FakeMainWindow mainWindow;
    TwitterPanelRecorder recorder;
    MemorySecretStore* secrets = nullptr;
};
