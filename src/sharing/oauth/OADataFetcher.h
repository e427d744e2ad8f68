#pragma once
// Sends one signed request and hands the reply back on the main thread: the ticket (didSucceed
// tells a 2xx reply from the others) with the reply's bytes, or the ticket with the error when no
// reply came. The fetcher must outlive the request: destroying it cancels the request and no
// callback follows.
//
//   fetcher_ = std::make_unique<OADataFetcher>();
//   fetcher_->fetchDataWithRequest(request,
//       [this](const OAServiceTicket& ticket, const QByteArray& data) { ... },
//       [this](const OAServiceTicket& ticket, const Error& error) { ... });
#include "sharing/http/QNHTTPRequestDelegate.h"
#include "sharing/oauth/OAServiceTicket.h"

#include "platform/foundation/Error.h"

#include <functional>
#include <memory>

class OAMutableURLRequest;

class OADataFetcher final : public QNHTTPRequestDelegate {
public:
    using DidFinish = std::function<void(const OAServiceTicket& ticket, const QByteArray& data)>;
    using DidFail = std::function<void(const OAServiceTicket& ticket, const Error& error)>;

    OADataFetcher() = default;
    ~OADataFetcher() override;
    OADataFetcher(const OADataFetcher&) = delete;
    OADataFetcher& operator=(const OADataFetcher&) = delete;

    // Prepares (signs) request and sends it; an earlier request of this fetcher is cancelled. A
    // request that cannot be sent fails at once.
    void fetchDataWithRequest(std::shared_ptr<OAMutableURLRequest> request, DidFinish didFinish,
                              DidFail didFail);

    void requestFinished(QNHTTPRequest& request) override;
    void requestFailed(QNHTTPRequest& request) override;

private:
    void cancel();
    OAServiceTicket ticketFor(const QNHTTPRequest* request) const;

    std::shared_ptr<OAMutableURLRequest> request_;
    std::shared_ptr<QNHTTPRequest> running_;
    DidFinish didFinish_;
    DidFail didFail_;
};
