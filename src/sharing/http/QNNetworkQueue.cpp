// QNNetworkQueue: requests wait in pending_ until their bodies are built, and join the underlying
// queue from the front of it, so the order of the calls is kept even when bodies take different
// times. A cancel-all counts a generation: a request still being built when it came is cancelled
// as it arrives. Work that comes back to the main thread checks the queue's life first.
#include "sharing/http/QNNetworkQueue.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NamedException.h"

#include <algorithm>
#include <cassert>

namespace {

// How many requests run at once.
constexpr int concurrentRequests = 4;
// HEAD requests measure the downloads before anything else starts.
constexpr int headPriority = 10;

// Checked only where assert is active; with NDEBUG the check disappears.
void assertOnMainThread()
{
    // A queue and its counters are used on the main thread only; they are not locked.
    assert(Dispatch::isMainThread());
}

// Counters never go below 0: a request may take back progress the queue has already cleared.
void addTo(std::uint64_t& counter, long long amount)
{
    // Clamps instead of wrapping. Counter 5 with amount -8 gives 0. Amount -3 gives 2, since the
    // cast of -3 wraps and the unsigned sum wraps back to 5 - 3.
    if (amount < 0 && std::uint64_t(-amount) > counter)
        counter = 0;
    else
        counter += std::uint64_t(amount);
}

void updateIndicator(QNProgressDelegate* indicator, std::uint64_t progress, std::uint64_t total)
{
    // The indicator is touched only when it supports a double value. A total of 0 shows 0.0 rather
    // than dividing by zero, and 300 of 1200 shows 0.25.
    if (indicator && indicator->hasSetDoubleValue())
        indicator->setDoubleValue(total > 0 ? double(progress) / double(total) : 0.0);
}

} // namespace

std::unique_ptr<QNNetworkQueue> QNNetworkQueue::queue()
{
    return std::make_unique<QNNetworkQueue>();
}

QNNetworkQueue::QNNetworkQueue() : operations_(OperationQueue::create(concurrentRequests))
{
    // Starts suspended so requests can be added before any of them runs.
    operations_->setSuspended(true);
}

QNNetworkQueue::~QNNetworkQueue()
{
    // Only requests still alive and still pointing at this queue are detached, so a request moved
    // to another queue keeps its link.
    for (const auto& weak : requests_) {
        const auto request = weak.lock();
        if (request && request->queue() == this)
            request->setQueue(nullptr);
    }
}

std::unique_ptr<QNNetworkQueue> QNNetworkQueue::copy() const
{
    // Requests, counters, the cancel generation and any changed concurrency are not carried over;
    // the copy starts suspended with four slots.
    auto copy = queue();
    copy->delegate_ = delegate_;
    copy->callbacks_ = callbacks_;
    copy->uploadProgressDelegate_ = uploadProgressDelegate_;
    copy->downloadProgressDelegate_ = downloadProgressDelegate_;
    copy->shouldCancelAllRequestsOnFailure_ = shouldCancelAllRequestsOnFailure_;
    copy->showAccurateProgress_ = showAccurateProgress_;
    copy->userInfo_ = userInfo_;
    return copy;
}

// --- Running ---

void QNNetworkQueue::go()
{
    setSuspended(false);
}

void QNNetworkQueue::reset()
{
    // showAccurateProgress, shouldCancelAllRequestsOnFailure and userInfo survive a reset, and
    // cancelAllOperations zeroes the byte counters.
    cancelAllOperations();
    delegate_ = nullptr;
    callbacks_ = {};
    uploadProgressDelegate_ = nullptr;
    downloadProgressDelegate_ = nullptr;
    setSuspended(true);
}

void QNNetworkQueue::cancelAllOperations()
{
    assertOnMainThread();
    bytesUploadedSoFar_ = totalBytesToUpload_ = bytesDownloadedSoFar_ = totalBytesToDownload_ = 0;
    // Requests still in pending_ keep the generation they were added with, and addToQueue cancels
    // any whose generation differs. Bodies still being built when this runs are therefore
    // cancelled as they arrive.
    ++cancelGeneration_;
    operations_->cancelAllOperations();
}

bool QNNetworkQueue::isSuspended() const
{
    return operations_->isSuspended();
}

void QNNetworkQueue::setSuspended(bool suspended)
{
    operations_->setSuspended(suspended);
}

int QNNetworkQueue::maxConcurrentOperationCount() const
{
    return operations_->maxConcurrentOperationCount();
}

void QNNetworkQueue::setMaxConcurrentOperationCount(int count)
{
    operations_->setMaxConcurrentOperationCount(count);
}

std::size_t QNNetworkQueue::operationCount() const
{
    return operations_->operationCount();
}

// --- Adding ---

void QNNetworkQueue::addOperation(const std::shared_ptr<Operation>& operation)
{
    assertOnMainThread();
    auto request = std::dynamic_pointer_cast<QNHTTPRequest>(operation);
    if (!request)
        throw NamedException(
            QStringLiteral("AttemptToAddInvalidRequest"),
            QStringLiteral(
                "Attempted to add an object that was not an QNHTTPRequest to an QNNetworkQueue"));
    // Counted before the body is built, so requestsCount includes requests still on their way in.
    ++requestsCount_;
    // From now on the request reports to the queue, a failure to build its body too.
    request->setQueue(this);
    // Expired entries are pruned on each add so the list does not keep growing.
    std::erase_if(requests_,
                  [](const std::weak_ptr<QNHTTPRequest>& weak) { return weak.expired(); });
    requests_.push_back(request);
    // The progress choice and the suspended state are captured now; changing them later does not
    // affect this request.
    auto pending = std::make_shared<PendingRequest>(PendingRequest{
        std::move(request), showAccurateProgress_, isSuspended(), cancelGeneration_, false});
    pending_.push_back(pending);
    if (pending->accurateProgress) {
        buildBodyThenAdd(pending);
        return;
    }
    // Without accurate progress each request counts as one unit each way. It is marked built at
    // once but still waits behind any earlier request whose body is being built.
    ++totalBytesToDownload_;
    ++totalBytesToUpload_;
    pending->built = true;
    addBuiltRequests();
}

void QNNetworkQueue::buildBodyThenAdd(const std::shared_ptr<PendingRequest>& pending)
{
    // The shared PendingRequest carries the built flag from the worker to the main thread; this is
    // touched only after the life token shows the queue still exists.
    Dispatch::global().async([this, pending, life = life()] {
        pending->request->buildPostBody();
        Dispatch::main().async([this, pending, life] {
            if (life.expired())
                return;
            pending->built = true;
            addBuiltRequests();
        });
    });
}

void QNNetworkQueue::addBuiltRequests()
{
    // A request cancelled on its way in reports its failure at once, and whoever hears it may
    // destroy the queue.
    const auto alive = life();
    // Moves only a built prefix. With A still building and B built, B waits, and both join in
    // order once A is built.
    while (!alive.expired() && !pending_.empty() && pending_.front()->built) {
        // Copied before pop_front so the PendingRequest stays alive while addToQueue uses it.
        const std::shared_ptr<PendingRequest> pending = pending_.front();
        pending_.pop_front();
        addToQueue(*pending);
    }
}

void QNNetworkQueue::addToQueue(const PendingRequest& pending)
{
    QNHTTPRequest& request = *pending.request;
    // A body that could not be built has already been reported as a failure.
    if (request.error())
        return;
    // For example, a request added at generation 2, followed by a cancel-all that makes it 3, is
    // cancelled instead of joining.
    if (pending.cancelGeneration != cancelGeneration_) {
        request.cancel();
        return;
    }
    if (pending.accurateProgress) {
        if (request.requestMethod() == QLatin1String("GET") && pending.addedWhileSuspended)
            sendHEADRequestFirst(request);
        // In the accurate case the upload total grows by the built body's length rather than by
        // one unit.
        addTo(totalBytesToUpload_, (long long)request.postLength());
    }
    // The upload indicator goes back to 0 of 1 when the request asks for it, and the flag is
    // cleared so it happens once.
    if (request.shouldResetUploadProgress()) {
        resetProgressDelegate(uploadProgressDelegate());
        request.setShouldResetUploadProgress(false);
    }
    request.setShowAccurateProgress(pending.accurateProgress);
    // Only here does the request reach the underlying operation queue.
    operations_->addOperation(pending.request);
}

void QNNetworkQueue::sendHEADRequestFirst(QNHTTPRequest& request)
{
    const std::shared_ptr<QNHTTPRequest> head = request.HEADRequest();
    addHEADOperation(head);
    // The dependency makes the GET wait for its HEAD request.
    request.addDependency(head);
    if (request.shouldResetDownloadProgress()) {
        resetProgressDelegate(downloadProgressDelegate());
        request.setShouldResetDownloadProgress(false);
    }
}

void QNNetworkQueue::addHEADOperation(const std::shared_ptr<Operation>& operation)
{
    const auto request = std::dynamic_pointer_cast<QNHTTPRequest>(operation);
    if (!request)
        return;
    request->setRequestMethod(QStringLiteral("HEAD"));
    // Priority 10 lets HEAD requests run ahead of lower-priority requests.
    request->setQueuePriority(headPriority);
    request->setShowAccurateProgress(true);
    request->setQueue(this);
    // Listed in requests_ so the destructor detaches it too.
    requests_.push_back(request);
    operations_->addOperation(request);
}

// --- Progress indicators ---

void QNNetworkQueue::setUploadProgressDelegate(QNProgressDelegate* delegate)
{
    uploadProgressDelegate_ = delegate;
    resetProgressDelegate(delegate);
}

void QNNetworkQueue::setDownloadProgressDelegate(QNProgressDelegate* delegate)
{
    downloadProgressDelegate_ = delegate;
    resetProgressDelegate(delegate);
}

void QNNetworkQueue::resetProgressDelegate(QNProgressDelegate* indicator)
{
    if (!indicator)
        return;
    // Each setter is called only when the indicator reports that it supports it.
    if (indicator->hasSetMaxValue())
        indicator->setMaxValue(1.0);
    if (indicator->hasSetDoubleValue())
        indicator->setDoubleValue(0.0);
}

// --- Counters ---

std::uint64_t QNNetworkQueue::bytesUploadedSoFar() const
{
    assertOnMainThread();
    return bytesUploadedSoFar_;
}

std::uint64_t QNNetworkQueue::totalBytesToUpload() const
{
    assertOnMainThread();
    return totalBytesToUpload_;
}

std::uint64_t QNNetworkQueue::bytesDownloadedSoFar() const
{
    assertOnMainThread();
    return bytesDownloadedSoFar_;
}

std::uint64_t QNNetworkQueue::totalBytesToDownload() const
{
    assertOnMainThread();
    return totalBytesToDownload_;
}

int QNNetworkQueue::requestsCount() const
{
    assertOnMainThread();
    return requestsCount_;
}

// --- What the requests tell ---

void QNNetworkQueue::requestStarted(QNHTTPRequest& request)
{
    notify(callbacks_.started, request);
}

void QNNetworkQueue::requestReceivedResponseHeaders(QNHTTPRequest& request)
{
    notify(callbacks_.receivedHeaders, request);
}

void QNNetworkQueue::requestFinished(QNHTTPRequest& request)
{
    // The request is uncounted and forgotten before the callback, so the callback sees
    // requestsCount without it. The queue-finished check runs only if the callback left the queue
    // alive.
    requestEnded(request);
    if (notify(callbacks_.finished, request))
        notifyIfQueueFinished();
}

void QNNetworkQueue::requestFailed(QNHTTPRequest& request)
{
    requestEnded(request);
    if (!notify(callbacks_.failed, request) || !notifyIfQueueFinished())
        return;
    // Cancelling is skipped when no request remains, and deferred otherwise.
    if (shouldCancelAllRequestsOnFailure_ && requestsCount_ > 0)
        cancelAllSoon();
}

void QNNetworkQueue::requestEnded(QNHTTPRequest& request)
{
    assertOnMainThread();
    --requestsCount_;
    forget(request);
}

bool QNNetworkQueue::notify(const RequestCallback& callback, QNHTTPRequest& request)
{
    // Taken before the callback runs, since the callback may destroy this queue.
    const auto alive = life();
    if (callback && delegate())
        callback(request);
    return !alive.expired();
}

bool QNNetworkQueue::notifyIfQueueFinished()
{
    // Returns true when there is nothing to report: requests remain, no callback is set, or no
    // delegate is set.
    if (requestsCount_ != 0 || !callbacks_.queueFinished || !delegate())
        return true;
    const auto alive = life();
    callbacks_.queueFinished(*this);
    return !alive.expired();
}

void QNNetworkQueue::cancelAllSoon()
{
    // A failure may be reported while the failed request holds its lock; the others are cancelled
    // once that report is over, never inside it.
    Dispatch::main().async([this, life = life()] {
        // Requests may have ended by the time this runs, so the count is checked again.
        if (!life.expired() && requestsCount_ > 0)
            cancelAllOperations();
    });
}

void QNNetworkQueue::forget(const QNHTTPRequest& request)
{
    // Removes this request and any expired entries in one pass.
    std::erase_if(requests_, [&](const std::weak_ptr<QNHTTPRequest>& weak) {
        const auto listed = weak.lock();
        return !listed || listed.get() == &request;
    });
}

void QNNetworkQueue::authenticationNeededForRequest(QNHTTPRequest& request)
{
    if (answersAuthentication())
        delegate()->authenticationNeededForRequest(request);
}

void QNNetworkQueue::proxyAuthenticationNeededForRequest(QNHTTPRequest& request)
{
    if (answersProxyAuthentication())
        delegate()->proxyAuthenticationNeededForRequest(request);
}

bool QNNetworkQueue::answersAuthentication() const
{
    const QNHTTPRequestDelegate* target = delegate();
    return target && target->answersAuthentication();
}

bool QNNetworkQueue::answersProxyAuthentication() const
{
    const QNHTTPRequestDelegate* target = delegate();
    return target && target->answersProxyAuthentication();
}

void QNNetworkQueue::requestDidReceiveBytes(QNHTTPRequest&, long long amount)
{
    assertOnMainThread();
    // addTo clamps the counter at 0, and the indicator shows bytes over total as a fraction.
    addTo(bytesDownloadedSoFar_, amount);
    updateIndicator(downloadProgressDelegate(), bytesDownloadedSoFar_, totalBytesToDownload_);
}

void QNNetworkQueue::requestDidSendBytes(QNHTTPRequest&, long long amount)
{
    assertOnMainThread();
    addTo(bytesUploadedSoFar_, amount);
    updateIndicator(uploadProgressDelegate(), bytesUploadedSoFar_, totalBytesToUpload_);
}

void QNNetworkQueue::requestIncrementDownloadSizeBy(QNHTTPRequest&, long long amount)
{
    assertOnMainThread();
    // Growing a total does not refresh the indicator; the next bytes sent or received do.
    addTo(totalBytesToDownload_, amount);
}

void QNNetworkQueue::requestIncrementUploadSizeBy(QNHTTPRequest&, long long amount)
{
    assertOnMainThread();
    addTo(totalBytesToUpload_, amount);
}
