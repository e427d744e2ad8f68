// QNHTTPRequest, the status check: a timer four times a second on the request's network loop
// measures the upload, reports progress, applies the bandwidth throttle and times out a request
// that has waited too long (retrying it when asked, with a Range for a resumable download). A
// stream error becomes one quiet retry when a kept-alive connection turned out to be closed before
// any answer came, else a connection failure. Progress messages go to the main thread, where the
// target is read again, so a delegate that has left gets nothing.
#include "sharing/http/QNHTTPRequest.h"

#include "platform/foundation/Dispatch.h"
#include "sharing/http/BandwidthLimiter.h"
#include "sharing/http/QNHTTPRequestError.h"
#include "sharing/http/TimeOutCheck.h"

#include <boost/asio/dispatch.hpp>

namespace {

// How often the status check runs.
constexpr auto statusInterval = std::chrono::milliseconds(250);

void cancelOnItsThread(const std::shared_ptr<boost::asio::steady_timer>& timer)
{
    if (timer)
        boost::asio::dispatch(timer->get_executor(), [timer] { timer->cancel(); });
}

} // namespace

// --- The timers ---

void QNHTTPRequest::startStatusTimer()
{
    cancelOnItsThread(statusTimer_);
    if (!context_)
        return;
    statusTimer_ = std::make_shared<boost::asio::steady_timer>(*context_);
    scheduleStatusCheck(statusTimer_);
}

void QNHTTPRequest::scheduleStatusCheck(const std::shared_ptr<boost::asio::steady_timer>& timer)
{
    timer->expires_after(statusInterval);
    timer->async_wait([timer, request = weak_from_this()](const boost::system::error_code& error) {
        const auto self = request.lock();
        if (!error && self && self->updateStatus(timer))
            self->scheduleStatusCheck(timer);
    });
}

bool QNHTTPRequest::updateStatus(const std::shared_ptr<boost::asio::steady_timer>& timer)
{
    std::lock_guard lock(cancelledLock_);
    if (timer != statusTimer_ || !inProgress_)
        return false;
    checkRequestStatus();
    return timer == statusTimer_ && inProgress_;
}

void QNHTTPRequest::stopTimers()
{
    cancelOnItsThread(std::exchange(statusTimer_, nullptr));
    cancelOnItsThread(std::exchange(wakeTimer_, nullptr));
}

void QNHTTPRequest::armWakeTimer()
{
    const auto wakeUp = BandwidthLimiter::shared().wakeUpTime();
    if (!wakeUp || !context_)
        return;
    if (!wakeTimer_)
        wakeTimer_ = std::make_shared<boost::asio::steady_timer>(*context_);
    wakeTimer_->expires_at(*wakeUp);
    wakeTimer_->async_wait(
        [timer = wakeTimer_, request = weak_from_this()](const boost::system::error_code& error) {
            if (const auto self = request.lock(); self && !error)
                self->performThrottling();
        });
}

// --- The check ---

void QNHTTPRequest::checkRequestStatus()
{
    if (isCancelled() || complete_)
        return;
    performThrottling();
    if (shouldTimeOut()) {
        if (retryCount_ < numberOfTimesToRetryOnTimeout_) {
            retryAfterTimeOut();
            return;
        }
        failWithError(QNHTTPRequestError::shared(QNHTTPRequestError::RequestTimedOut));
        cancelLoad();
        complete_ = true;
        return;
    }
    if (!readStream_)
        return;
    if (postLength_ > 0) {
        lastBytesSent_ = totalBytesSent_;
        totalBytesSent_ = readStream_->bytesWritten();
        // The body stream has already counted these bytes against the bandwidth limit.
        if (totalBytesSent_ > lastBytesSent_)
            lastActivityTime_ = Clock::now();
    }
    updateProgressIndicators();
}

bool QNHTTPRequest::shouldTimeOut() const
{
    TimeOutCheck check;
    check.hasReadStream = readStream_ != nullptr;
    check.isScheduled = readStreamIsScheduled_;
    check.lastActivityTime = lastActivityTime_;
    check.timeOutSeconds = timeOutSeconds_;
    check.postLength = postLength_;
    check.uploadBufferSize = uploadBufferSize_;
    check.totalBytesSent = totalBytesSent_;
    return check.shouldTimeOut(Clock::now());
}

void QNHTTPRequest::retryAfterTimeOut()
{
    closeDownloadFile(allowResumeForFileDownloads_ && !temporaryFileDownloadPath_.isEmpty());
    updatePartialDownloadSize();
    if (partialDownloadSize_ > 0)
        addRequestHeader(QStringLiteral("Range"),
                         QStringLiteral("bytes=%1-").arg(partialDownloadSize_));
    ++retryCount_;
    startAgain();
}

void QNHTTPRequest::startAgain(bool keepConnection)
{
    if (!keepConnection)
        connectionCanBeReused_ = false;
    destroyReadStream();
    if (!buildMessage()) {
        failWithError(QNHTTPRequestError::shared(QNHTTPRequestError::UnableToCreateRequest));
        return;
    }
    startRequest();
}

// --- Stream errors ---

void QNHTTPRequest::handleStreamError()
{
    const StreamError streamError = *readStream_->error();
    if (!error_ && retryUsingNewConnection(*readStream_, streamError))
        return;
    cancelLoad();
    if (!error_)
        failWithError(QNHTTPRequestError::connectionFailure(streamError));
    checkRequestStatus();
}

// A kept-alive connection the server had closed while idle fails the next exchange on it. That
// one is tried once more on a new connection, but only when no byte of an answer came back: the
// server may otherwise have acted on the request, and a photo must not be posted twice.
bool QNHTTPRequest::retryUsingNewConnection(const HttpReadStream& stream, const StreamError& error)
{
    if (error.category() != StreamError::Category::Lost || !stream.reusedConnection() ||
        stream.receivedResponseBytes() || retryCount_ != 0)
        return false;
    forgetConnection();
    ++retryCount_;
    startAgain();
    return true;
}

// --- Throttling ---

void QNHTTPRequest::performThrottling()
{
    std::lock_guard lock(cancelledLock_);
    if (!readStream_)
        return;
    BandwidthLimiter& limiter = BandwidthLimiter::shared();
    limiter.measureBandwidthUsage();
    if (limiter.isBandwidthThrottled() && limiter.isAsleep()) {
        unscheduleReadStream();
        armWakeTimer();
    } else {
        scheduleReadStream();
    }
}

// --- Progress ---

void QNHTTPRequest::setUploadProgressDelegate(QNProgressDelegate* delegate)
{
    write(uploadProgressDelegate_, delegate);
    if (delegate)
        sendMaxValue(&QNHTTPRequest::uploadProgressDelegate_);
}

void QNHTTPRequest::setDownloadProgressDelegate(QNProgressDelegate* delegate)
{
    write(downloadProgressDelegate_, delegate);
    if (delegate)
        sendMaxValue(&QNHTTPRequest::downloadProgressDelegate_);
}

void QNHTTPRequest::onMainThread(std::function<void(QNHTTPRequest&)> work)
{
    // A request nobody owns yet has nobody to tell.
    if (const auto self = weak_from_this().lock())
        Dispatch::main().asyncOrNow([self, work = std::move(work)] { work(*self); });
}

void QNHTTPRequest::sendProgress(ProgressSlot slot, ProgressMessage message, long long amount)
{
    onMainThread([slot, message, amount](QNHTTPRequest& request) {
        if (auto* queue = dynamic_cast<QNProgressDelegate*>(request.queue()))
            (queue->*message)(request, amount);
        if (QNProgressDelegate* target = request.read(request.*slot))
            (target->*message)(request, amount);
    });
}

void QNHTTPRequest::updateProgressIndicator(ProgressSlot slot, std::uint64_t progress,
                                            std::uint64_t total)
{
    // Nothing of nothing is no progress, not an undefined fraction.
    const double value = total > 0 ? double(progress) / double(total) : 0.0;
    onMainThread([slot, value](QNHTTPRequest& request) {
        QNProgressDelegate* target = request.read(request.*slot);
        if (target && target->hasSetDoubleValue())
            target->setDoubleValue(value);
    });
}

void QNHTTPRequest::sendMaxValue(ProgressSlot slot)
{
    onMainThread([slot](QNHTTPRequest& request) {
        QNProgressDelegate* target = request.read(request.*slot);
        if (target && target->hasSetMaxValue())
            target->setMaxValue(1.0);
    });
}

void QNHTTPRequest::incrementUploadSizeBy(long long amount)
{
    sendProgress(&QNHTTPRequest::uploadProgressDelegate_,
                 &QNProgressDelegate::requestIncrementUploadSizeBy, amount);
}

void QNHTTPRequest::incrementDownloadSizeBy(long long amount)
{
    sendProgress(&QNHTTPRequest::downloadProgressDelegate_,
                 &QNProgressDelegate::requestIncrementDownloadSizeBy, amount);
}

void QNHTTPRequest::resetProgressIndicators()
{
    if (shouldResetUploadProgress_) {
        incrementUploadSizeBy(showAccurateProgress_ ? (long long)postLength_ : 1);
        updateProgressIndicator(&QNHTTPRequest::uploadProgressDelegate_, 0, 1);
    }
    if (shouldResetDownloadProgress_ && partialDownloadSize_ == 0)
        updateProgressIndicator(&QNHTTPRequest::downloadProgressDelegate_, 0, 1);
}

void QNHTTPRequest::takeBackUploadProgress()
{
    sendProgress(&QNHTTPRequest::uploadProgressDelegate_, &QNProgressDelegate::requestDidSendBytes,
                 -(long long)totalBytesSent_);
    updateProgressIndicator(&QNHTTPRequest::uploadProgressDelegate_, 0, postLength_);
}

void QNHTTPRequest::updateProgressIndicators()
{
    if (isHEADRequest())
        return;
    if (!showAccurateProgress_ && !(complete_ && !updatedProgress_))
        return;
    updateUploadProgress();
    updateDownloadProgress();
}

void QNHTTPRequest::updateUploadProgress()
{
    if (isCancelled() || totalBytesSent_ == 0)
        return;
    // The first reading of a large body is what the system took into its send buffer at once.
    if (uploadBufferSize_ == 0 && totalBytesSent_ != postLength_) {
        uploadBufferSize_ = totalBytesSent_;
        incrementUploadSizeBy(-(long long)uploadBufferSize_);
    }
    long long amount = 1;
    if (showAccurateProgress_) {
        if (lastBytesSent_ == 0 && totalBytesSent_ < postLength_)
            return;
        amount = (long long)totalBytesSent_ - (long long)lastBytesSent_;
    } else {
        updatedProgress_ = true;
    }
    if (amount == 0)
        return;
    sendProgress(&QNHTTPRequest::uploadProgressDelegate_, &QNProgressDelegate::requestDidSendBytes,
                 amount);
    updateProgressIndicator(&QNHTTPRequest::uploadProgressDelegate_,
                            totalBytesSent_ - uploadBufferSize_, postLength_ - uploadBufferSize_);
}

void QNHTTPRequest::updateDownloadProgress()
{
    if (!haveReadResponseHeaders_ || needsRedirect_ || (contentLength_ == 0 && !complete_))
        return;
    const std::uint64_t bytesSoFar = totalBytesRead_ + partialDownloadSize_;
    long long amount = 1;
    if (showAccurateProgress_ && contentLength_ > 0) {
        amount = (long long)bytesSoFar - (long long)lastBytesRead_;
        if (amount == 0)
            return;
    } else {
        updatedProgress_ = true;
    }
    sendProgress(&QNHTTPRequest::downloadProgressDelegate_,
                 &QNProgressDelegate::requestDidReceiveBytes, amount);
    updateProgressIndicator(&QNHTTPRequest::downloadProgressDelegate_, bytesSoFar,
                            contentLength_ + partialDownloadSize_);
    lastBytesRead_ = bytesSoFar;
}
