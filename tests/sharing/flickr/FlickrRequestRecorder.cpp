// FlickrRequestRecorder: tokens and names are written as they came, so a test sees decoding.
#include "FlickrRequestRecorder.h"

#include "sharing/RequestTestSupport.h"

// The line is stored before `afterEvent` runs, so a hook that reads `events.size()` already counts
// the current callback. The sign-in test relies on a size of 2 meaning the access token has
// arrived. The hook may start a new call on the same request.
void FlickrRequestRecorder::note(OFFlickrAPIRequest& request, std::string line)
{
    events.push_back(std::move(line));
    if (afterEvent)
        afterEvent(request);
}

void FlickrRequestRecorder::flickrAPIRequestDidObtainOAuthRequestToken(OFFlickrAPIRequest& request,
                                                                       const QString& token,
                                                                       const QString& secret)
{
    note(request, "request token " + token.toStdString() + " " + secret.toStdString());
}

// For example: "access token <token> <secret> (<full name>, <user name>, <NSID>)", values as the
// request passed them.
void FlickrRequestRecorder::flickrAPIRequestDidObtainOAuthAccessToken(
    OFFlickrAPIRequest& request, const QString& token, const QString& secret,
    const QString& userFullName, const QString& userName, const QString& userNSID)
{
    note(request, "access token " + token.toStdString() + " " + secret.toStdString() + " (" +
                      userFullName.toStdString() + ", " + userName.toStdString() + ", " +
                      userNSID.toStdString() + ")");
}

void FlickrRequestRecorder::flickrAPIRequestDidCompleteWithResponse(OFFlickrAPIRequest& request,
                                                                    const QVariantMap& response)
{
    lastResponse = response;
    note(request, "completed");
}

void FlickrRequestRecorder::flickrAPIRequestDidFailWithError(OFFlickrAPIRequest& request,
                                                             const Error& error)
{
    lastError = error;
    note(request, "failed " + error.domain().toStdString() + " " + std::to_string(error.code()));
}

// Progress does not end an exchange: no line is written, `waitForEvents` does not count it and
// `afterEvent` does not run.
void FlickrRequestRecorder::flickrAPIRequestImageUploadSentBytes(OFFlickrAPIRequest&, qint64 sent,
                                                                 qint64 total)
{
    progress.push_back({sent, total});
}

// Compares with >=, so callbacks beyond count still end the wait.
bool FlickrRequestRecorder::waitForEvents(std::size_t count) const
{
    return waitUntil([&] { return events.size() >= count; });
}
