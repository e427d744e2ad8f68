#pragma once
// A Flickr request delegate that writes down what it hears, one line per callback ("request token
// <token> <secret>", "failed <domain> <code>", ...), keeps the last reply, error and progress, and
// can act from inside a callback as a panel would (start the next step, drop the request).
#include "sharing/flickr/OFFlickrAPIRequestDelegate.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class FlickrRequestRecorder : public OFFlickrAPIRequestDelegate {
public:
    struct Progress {
        qint64 sent;
        qint64 total;
    };

    void flickrAPIRequestDidObtainOAuthRequestToken(OFFlickrAPIRequest& request,
                                                    const QString& token,
                                                    const QString& secret) override;
    void flickrAPIRequestDidObtainOAuthAccessToken(OFFlickrAPIRequest& request,
                                                   const QString& token, const QString& secret,
                                                   const QString& userFullName,
                                                   const QString& userName,
                                                   const QString& userNSID) override;
    void flickrAPIRequestDidCompleteWithResponse(OFFlickrAPIRequest& request,
                                                 const QVariantMap& response) override;
    void flickrAPIRequestDidFailWithError(OFFlickrAPIRequest& request, const Error& error) override;
    void flickrAPIRequestImageUploadSentBytes(OFFlickrAPIRequest& request, qint64 sent,
                                              qint64 total) override;

    // Lines of the callbacks that end an exchange, in order.
    std::vector<std::string> events;
    std::vector<Progress> progress;
    QVariantMap lastResponse;
    std::optional<Error> lastError;
    // Runs after each ending callback has been written down.
    std::function<void(OFFlickrAPIRequest&)> afterEvent;

    // Lets the main thread run until count ending callbacks have come (false past the deadline).
    bool waitForEvents(std::size_t count) const;

private:
    void note(OFFlickrAPIRequest& request, std::string line);
};
