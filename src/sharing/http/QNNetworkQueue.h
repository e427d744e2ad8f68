#pragma once
// A queue of HTTP requests that run four at a time, with the progress of the whole group, a word
// when each request starts, gets its headers, finishes or fails and when the whole queue is done,
// and, by default, the rest of the group cancelled when one request fails. A new queue is
// suspended: requests are added, then go() starts them.
//
//   auto queue = QNNetworkQueue::queue();
//   queue->setDelegate(this);                     // a QNHTTPRequestDelegate
//   queue->setQueueDidFinishSelector([this](QNNetworkQueue&) { allSent(); });
//   queue->setUploadProgressDelegate(progressBar);
//   queue->addOperation(request);                 // a QNHTTPRequest; anything else throws
//   queue->go();
//
// The callbacks stand for messages to the delegate: they run only while a delegate is set and
// alive. Requests report to the queue on the main thread, and the queue is used from the main
// thread only; its counters are not locked. Requests hold the queue without owning it, and a
// queue that is destroyed first detaches itself from them (those not yet started go with it).
//
// With showAccurateProgress the totals are in bytes: a request's body (a copy of the photo) is
// built on a worker thread before the request joins the queue, in the order of the calls, and a
// GET added while the queue is suspended first sends a HEAD request that measures its download.
// Without it each request counts as one unit each way.
#include "platform/net/OperationQueue.h"
#include "sharing/http/QNHTTPRequest.h"

#include <QVariantMap>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QNNetworkQueue : public QNHTTPRequestDelegate, public QNProgressDelegate {
public:
    using RequestCallback = std::function<void(QNHTTPRequest& request)>;
    using QueueCallback = std::function<void(QNNetworkQueue& queue)>;

    static std::unique_ptr<QNNetworkQueue> queue();
    QNNetworkQueue();
    ~QNNetworkQueue() override;
    QNNetworkQueue(const QNNetworkQueue&) = delete;
    QNNetworkQueue& operator=(const QNNetworkQueue&) = delete;

    // A new suspended queue with this one's delegate, callbacks, progress delegates, choices and
    // user info, and no requests.
    std::unique_ptr<QNNetworkQueue> copy() const;

    // Running.
    void go();
    // Cancels every request and returns the queue to an empty, unconfigured, suspended state.
    void reset();
    // Sets the byte counters to 0 and cancels every request, those still being built too.
    void cancelAllOperations();
    bool isSuspended() const;
    void setSuspended(bool suspended);
    int maxConcurrentOperationCount() const;
    void setMaxConcurrentOperationCount(int count);
    // Requests and HEAD requests in the underlying queue, not yet finished.
    std::size_t operationCount() const;
    // Adds a request; anything else throws NamedException "AttemptToAddInvalidRequest".
    void addOperation(const std::shared_ptr<Operation>& operation);
    // Adds a request as a HEAD request that runs before the others; anything else is ignored.
    void addHEADOperation(const std::shared_ptr<Operation>& operation);

    // Whom the queue tells.
    QNHTTPRequestDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(QNHTTPRequestDelegate* delegate) { delegate_ = delegate; }
    const RequestCallback& requestDidStartSelector() const { return callbacks_.started; }
    void setRequestDidStartSelector(RequestCallback callback)
    {
        callbacks_.started = std::move(callback);
    }
    const RequestCallback& requestDidReceiveResponseHeadersSelector() const
    {
        return callbacks_.receivedHeaders;
    }
    void setRequestDidReceiveResponseHeadersSelector(RequestCallback callback)
    {
        callbacks_.receivedHeaders = std::move(callback);
    }
    const RequestCallback& requestDidFinishSelector() const { return callbacks_.finished; }
    void setRequestDidFinishSelector(RequestCallback callback)
    {
        callbacks_.finished = std::move(callback);
    }
    const RequestCallback& requestDidFailSelector() const { return callbacks_.failed; }
    void setRequestDidFailSelector(RequestCallback callback)
    {
        callbacks_.failed = std::move(callback);
    }
    const QueueCallback& queueDidFinishSelector() const { return callbacks_.queueFinished; }
    void setQueueDidFinishSelector(QueueCallback callback)
    {
        callbacks_.queueFinished = std::move(callback);
    }
    // Progress indicators for the whole queue, set to 0 of 1 when they are given.
    QNProgressDelegate* uploadProgressDelegate() const { return uploadProgressDelegate_.get(); }
    void setUploadProgressDelegate(QNProgressDelegate* delegate);
    QNProgressDelegate* downloadProgressDelegate() const { return downloadProgressDelegate_.get(); }
    void setDownloadProgressDelegate(QNProgressDelegate* delegate);

    // The group's progress; requestsCount counts requests from the moment they are added until they
    // finish or fail.
    std::uint64_t bytesUploadedSoFar() const;
    std::uint64_t totalBytesToUpload() const;
    std::uint64_t bytesDownloadedSoFar() const;
    std::uint64_t totalBytesToDownload() const;
    int requestsCount() const;

    bool shouldCancelAllRequestsOnFailure() const { return shouldCancelAllRequestsOnFailure_; }
    void setShouldCancelAllRequestsOnFailure(bool value)
    {
        shouldCancelAllRequestsOnFailure_ = value;
    }
    bool showAccurateProgress() const { return showAccurateProgress_; }
    void setShowAccurateProgress(bool value) { showAccurateProgress_ = value; }
    const QVariantMap& userInfo() const { return userInfo_; }
    void setUserInfo(const QVariantMap& info) { userInfo_ = info; }

    // What the requests tell the queue.
    void requestStarted(QNHTTPRequest& request) override;
    void requestReceivedResponseHeaders(QNHTTPRequest& request) override;
    void requestFinished(QNHTTPRequest& request) override;
    void requestFailed(QNHTTPRequest& request) override;
    // Passed on to the delegate only when it answers them; otherwise requests handle them alone.
    void authenticationNeededForRequest(QNHTTPRequest& request) override;
    void proxyAuthenticationNeededForRequest(QNHTTPRequest& request) override;
    bool answersAuthentication() const override;
    bool answersProxyAuthentication() const override;
    void requestDidReceiveBytes(QNHTTPRequest& request, long long amount) override;
    void requestDidSendBytes(QNHTTPRequest& request, long long amount) override;
    void requestIncrementDownloadSizeBy(QNHTTPRequest& request, long long amount) override;
    void requestIncrementUploadSizeBy(QNHTTPRequest& request, long long amount) override;

private:
    struct Callbacks {
        RequestCallback started;
        RequestCallback receivedHeaders;
        RequestCallback finished;
        RequestCallback failed;
        QueueCallback queueFinished;
    };
    // A request on its way into the queue, in the order of the calls.
    struct PendingRequest {
        std::shared_ptr<QNHTTPRequest> request;
        bool accurateProgress = false;
        bool addedWhileSuspended = false;
        unsigned cancelGeneration = 0;
        bool built = false;
    };

    std::weak_ptr<const void> life() const { return QNHTTPRequestDelegate::lifeToken(); }
    void buildBodyThenAdd(const std::shared_ptr<PendingRequest>& pending);
    void addBuiltRequests();
    void addToQueue(const PendingRequest& pending);
    void sendHEADRequestFirst(QNHTTPRequest& request);
    void resetProgressDelegate(QNProgressDelegate* indicator);
    void requestEnded(QNHTTPRequest& request);
    // Runs callback with request while the delegate lives; false when the queue is gone after it.
    bool notify(const RequestCallback& callback, QNHTTPRequest& request);
    bool notifyIfQueueFinished();
    void cancelAllSoon();
    void forget(const QNHTTPRequest& request);

    std::shared_ptr<OperationQueue> operations_;
    std::vector<std::weak_ptr<QNHTTPRequest>> requests_;
    std::deque<std::shared_ptr<PendingRequest>> pending_;
    unsigned cancelGeneration_ = 0;

    DelegatePointer<QNHTTPRequestDelegate> delegate_;
    Callbacks callbacks_;
    DelegatePointer<QNProgressDelegate> uploadProgressDelegate_;
    DelegatePointer<QNProgressDelegate> downloadProgressDelegate_;

    std::uint64_t bytesUploadedSoFar_ = 0;
    std::uint64_t totalBytesToUpload_ = 0;
    std::uint64_t bytesDownloadedSoFar_ = 0;
    std::uint64_t totalBytesToDownload_ = 0;
    int requestsCount_ = 0;
    bool shouldCancelAllRequestsOnFailure_ = true;
    bool showAccurateProgress_ = false;
    QVariantMap userInfo_;
};
