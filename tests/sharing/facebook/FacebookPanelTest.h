#pragma once
// The Facebook panel tests' fixture: the Graph fake of FacebookGraphTest, a secret store of the
// test's own, a fake sign-in page installed as the panel's web view, a main window for the alerts
// and a recording pane as the panel's delegate and data source.
#include "FacebookGraphTest.h"
#include "FakeFacebookSignInView.h"
#include "RecordingFacebookPane.h"
#include "ScriptedSecretStore.h"

#include "sharing/SharingTestSupport.h"
#include "sharing/facebook/TLFacebookViewController.h"

#include <QPointer>

#include <memory>

class FacebookPanelTest : public FacebookGraphTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A panel for the operation, its view in the main window, the recording pane its delegate and
    // data source.
    std::unique_ptr<TLFacebookViewController>
    makePanel(int operation = TLFacebookViewController::kUploadPhoto);
    // A panel opened with the fake's token stored, once it shows its albums.
    std::unique_ptr<TLFacebookViewController> signedInPanel();

    void storeToken(const std::string& token);
    QString storedToken();
    // The dialog's answer carrying token, sent to the application's own address.
    static QUrl tokenRedirect(const std::string& token);
    QStringList alertTexts() const;
    bool waitForAlerts(int count);
    bool waitForRequestCount(std::size_t count);
    // requestLines() from the one numbered first on (0 for all).
    std::vector<std::string> requestLinesSince(std::size_t first) const;

    sharingtest::FakeMainWindow mainWindow;
    ScriptedSecretStore* secrets = nullptr; // the installed store
    RecordingFacebookPane pane;
    QPointer<FakeFacebookSignInView> signInView; // the last page made
};
