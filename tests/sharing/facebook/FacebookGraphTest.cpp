// FacebookGraphTest: the Graph address is a setting, restored after each test.
#include "FacebookGraphTest.h"

#include "platform/foundation/UserDefaults.h"
#include "sharing/facebook/FacebookServiceSettings.h"
#include "sharing/facebook/TLFacebookAccessTokenValidator.h"
#include "sharing/facebook/TLFacebookAlbumHandler.h"
#include "sharing/json/Object.h"

// Keeps the report and, beside it, how many requests the fake had recorded at that moment, or 0
// with no fake attached, so a test can tell which request a report followed.
void FacebookGraphRecorder::note(const std::string& report)
{
    reports.push_back(report);
    requestsSeen.push_back(fake ? fake->requests().size() : 0);
}

void FacebookGraphRecorder::accessTokenValidatorDidFinishRequest(
    TLFacebookAccessTokenValidator& validator)
{
    // The name is taken before the report is noted, so it is in place once the report is counted.
    userName = validator.userName();
    note(validator.isValid() ? "valid" : "invalid");
}

void FacebookGraphRecorder::albumHandlerDelegateDidFinishRequest(TLFacebookAlbumHandler& handler)
{
    // The list is rebuilt on each report, so it holds only the handler's latest albums; the
    // created album id is copied with it.
    albumNames.clear();
    for (const json::Value& album : handler.albumsInfos())
        albumNames.append(album[QStringLiteral("name")].toString());
    createdAlbumID = handler.createdAlbumID();
    note("albums");
}

void FacebookGraphRecorder::albumHandlerDelegateDidFailRequest(TLFacebookAlbumHandler&)
{
    note("failed");
}

void FacebookGraphTest::SetUp()
{
    RequestTest::SetUp();
    // After the base setup, the Graph setting is pointed at the fake so the test's Graph requests
    // reach it.
    UserDefaults::standard().setString(FacebookServiceSettings::graphKey,
                                       QString::fromStdString(fake.baseURL()));
    recorder.fake = &fake;
}

void FacebookGraphTest::TearDown()
{
    // Removing the setting lets the next test start from the default Graph address.
    UserDefaults::standard().removeObject(FacebookServiceSettings::graphKey);
}

bool FacebookGraphTest::waitForReports(std::size_t count)
{
    // Counts every report since the test began, so count is a running total, not a number of new
    // reports.
    return waitUntil([&] { return recorder.reports.size() >= count; });
}

std::vector<std::string> FacebookGraphTest::requestLines() const
{
    std::vector<std::string> lines;
    // One line per recorded request, in the order the fake recorded them.
    for (const auto& request : fake.requests())
        lines.push_back(request.method + " " + request.path());
    return lines;
}
