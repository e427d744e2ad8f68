#pragma once
// The Graph tests' fixture: a Graph fake of its own, the "net/facebook.graph" setting pointed at
// it, a recorder of what the validator and the album handler report, and no proxy in the way.
#include "sharing/RequestTestSupport.h"
#include "sharing/facebook/TLFacebookAccessTokenValidatorDelegate.h"
#include "sharing/facebook/TLFacebookAlbumHandlerDelegate.h"
#include "sharing/fakes/FacebookGraphFake.h"

#include <string>
#include <vector>

// Notes each report as "valid", "invalid", "albums" or "failed", with the state at that moment.
class FacebookGraphRecorder : public TLFacebookAccessTokenValidatorDelegate,
                              public TLFacebookAlbumHandlerDelegate {
public:
    void accessTokenValidatorDidFinishRequest(TLFacebookAccessTokenValidator& validator) override;
    void albumHandlerDelegateDidFinishRequest(TLFacebookAlbumHandler& handler) override;
    void albumHandlerDelegateDidFailRequest(TLFacebookAlbumHandler& handler) override;

    std::vector<std::string> reports;
    QString userName;
    QStringList albumNames;
    QString createdAlbumID;
    // The number of requests the fake had recorded when each report came.
    std::vector<std::size_t> requestsSeen;
    const testsupport::FacebookGraphFake* fake = nullptr;

private:
    void note(const std::string& report);
};

class FacebookGraphTest : public RequestTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Waits until the recorder holds count reports.
    bool waitForReports(std::size_t count);
    // The method and path of each request the fake recorded, "GET /me/albums".
    std::vector<std::string> requestLines() const;

    testsupport::FacebookGraphFake fake;
    FacebookGraphRecorder recorder;
};
