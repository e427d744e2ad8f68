// QNHTTPRequest: creation, copies, the run of an operation (asynchronous on the network thread,
// synchronous on a private loop of the caller's), failure, cancel, and the callbacks, which go to
// the main thread without being waited for and read the delegate again when they arrive.
#include "sharing/http/QNHTTPRequest.h"

#include "platform/foundation/Dispatch.h"
#include "platform/net/HttpConnectionCache.h"
#include "platform/net/NetworkLoop.h"
#include "platform/net/OperationQueue.h"
#include "sharing/http/DelegateAuthenticationLock.h"
#include "sharing/http/Gzip.h"
#include "sharing/http/PersistentConnectionPool.h"
#include "sharing/http/QNHTTPRequestError.h"
#include "sharing/http/UserAgent.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <cerrno>
#include <unistd.h>

namespace {

// How many requests of the shared queue run at once.
constexpr int concurrentRequests = 4;
// How long a synchronous request on the main thread lets events run at a time while it waits for
// an answer given there.
constexpr int mainThreadSliceMilliseconds = 10;

// A function-local static, so it is created once on first use and can be read and set from any
// thread without the request lock. Its value is 10 seconds until setDefaultTimeOutSeconds changes
// it.
std::atomic<double>& defaultTimeOut()
{
    static std::atomic<double> seconds{10.0};
    return seconds;
}

} // namespace

std::shared_ptr<QNHTTPRequest> QNHTTPRequest::requestWithURL(const QUrl& url)
{
    return std::make_shared<QNHTTPRequest>(url);
}

// The cache and policy given here replace what the constructor took from defaultCache(). A
// DefaultCachePolicy is only resolved against the cache when the request runs
// (applyCachePolicyBeforeSending).
std::shared_ptr<QNHTTPRequest> QNHTTPRequest::requestWithURL(const QUrl& url,
                                                             std::shared_ptr<QNCacheDelegate> cache,
                                                             int cachePolicy)
{
    auto request = requestWithURL(url);
    request->setDownloadCache(std::move(cache));
    request->setCachePolicy(cachePolicy);
    return request;
}

// The time-out and the cache are copies of the class-wide defaults as they stand now. Changing the
// defaults later does not affect requests already made.
QNHTTPRequest::QNHTTPRequest(const QUrl& url)
    : url_(url), timeOutSeconds_(defaultTimeOutSeconds()), downloadCache_(defaultCache())
{
}

// Because the stream's client is cleared first, no stream event can reach the object while it is
// being destroyed. The pool's count of running requests is lowered only if this request had raised
// it by scheduling its stream.
QNHTTPRequest::~QNHTTPRequest()
{
    // Nobody is left to hear about a failure: the load is ended quietly.
    if (readStream_) {
        readStream_->setClient({});
        if (readStreamIsScheduled_)
            PersistentConnectionPool::shared().removeRunningRequest();
        readStream_->close(connectionCanBeReused_);
    }
    // A partial download file is kept only when resuming is allowed and a temporary path was set;
    // otherwise it is discarded.
    closeDownloadFile(allowResumeForFileDownloads_ && !temporaryFileDownloadPath_.isEmpty());
    // A body file is deleted only if this request created it; a file the caller supplied stays. A
    // compressed body file is always one of the request's own, so it is deleted whenever a path
    // exists.
    if (didCreateTemporaryPostDataFile_ && !postBodyFilePath_.isEmpty())
        ::unlink(QFile::encodeName(postBodyFilePath_).constData());
    if (!compressedPostBodyFilePath_.isEmpty())
        ::unlink(QFile::encodeName(compressedPostBodyFilePath_).constData());
}

std::shared_ptr<QNHTTPRequest> QNHTTPRequest::makeRequest(const QUrl& url) const
{
    return std::make_shared<QNHTTPRequest>(url);
}

// Only the settings that shape the connection and authentication are copied: no delegates, no body
// and no results. This is all a HEAD request receives. It overwrites the time-out the copy's
// constructor took from the class default.
void QNHTTPRequest::copyConnectionSettingsInto(QNHTTPRequest& copy) const
{
    copy.requestHeaders_ = requestHeaders_;
    copy.requestCookies_ = requestCookies_;
    copy.useCookiePersistence_ = useCookiePersistence_;
    copy.useSessionPersistence_ = useSessionPersistence_;
    copy.useKeychainPersistence_ = useKeychainPersistence_;
    copy.allowCompressedResponse_ = allowCompressedResponse_;
    copy.username_ = username_;
    copy.password_ = password_;
    copy.domain_ = domain_;
    copy.proxyUsername_ = proxyUsername_;
    copy.proxyPassword_ = proxyPassword_;
    copy.proxyDomain_ = proxyDomain_;
    copy.proxyHost_ = proxyHost_;
    copy.proxyPort_ = proxyPort_;
    copy.proxyType_ = proxyType_;
    copy.shouldPresentAuthenticationDialog_ = shouldPresentAuthenticationDialog_;
    copy.shouldPresentProxyAuthenticationDialog_ = shouldPresentProxyAuthenticationDialog_;
    copy.timeOutSeconds_ = timeOutSeconds_;
    copy.useHTTPVersionOne_ = useHTTPVersionOne_;
    copy.validatesSecureCertificate_ = validatesSecureCertificate_;
    copy.PACurl_ = PACurl_;
    copy.shouldPresentCredentialsBeforeChallenge_ = shouldPresentCredentialsBeforeChallenge_;
    copy.numberOfTimesToRetryOnTimeout_ = numberOfTimesToRetryOnTimeout_;
    copy.shouldUseRFC2616RedirectBehaviour_ = shouldUseRFC2616RedirectBehaviour_;
    copy.shouldAttemptPersistentConnection_ = shouldAttemptPersistentConnection_;
    copy.persistentConnectionTimeoutSeconds_ = persistentConnectionTimeoutSeconds_;
}

// Adds the delegates, the body, the download paths and the callback selectors. The copy's cache
// stays the class default taken by its constructor, not this request's.
void QNHTTPRequest::copySettingsInto(QNHTTPRequest& copy) const
{
    copyConnectionSettingsInto(copy);
    copy.setDelegate(delegate());
    copy.requestMethod_ = requestMethod_;
    copy.postBody_ = postBody_;
    copy.shouldStreamPostDataFromDisk_ = shouldStreamPostDataFromDisk_;
    copy.postBodyFilePath_ = postBodyFilePath_;
    copy.downloadDestinationPath_ = downloadDestinationPath_;
    copy.temporaryFileDownloadPath_ = temporaryFileDownloadPath_;
    copy.setUploadProgressDelegate(uploadProgressDelegate());
    copy.setDownloadProgressDelegate(downloadProgressDelegate());
    copy.postLength_ = postLength_;
    copy.haveBuiltPostBody_ = haveBuiltPostBody_;
    copy.didStartSelector_ = didStartSelector_;
    copy.didFinishSelector_ = didFinishSelector_;
    copy.didFailSelector_ = didFailSelector_;
    copy.shouldResetUploadProgress_ = shouldResetUploadProgress_;
    copy.shouldResetDownloadProgress_ = shouldResetDownloadProgress_;
    copy.showAccurateProgress_ = showAccurateProgress_;
    copy.defaultResponseEncoding_ = defaultResponseEncoding_;
    copy.allowResumeForFileDownloads_ = allowResumeForFileDownloads_;
    copy.userInfo_ = userInfo_;
    copy.shouldRedirect_ = shouldRedirect_;
}

std::shared_ptr<QNHTTPRequest> QNHTTPRequest::copy() const
{
    // The lock is recursive, so delegate() and the other guarded getters called inside
    // copySettingsInto can take it again on this thread.
    std::lock_guard lock(cancelledLock_);
    auto request = makeRequest(url_);
    copySettingsInto(*request);
    return request;
}

// Setting mainRequest_ makes isHEADRequest() true for the new request. Its start, header and
// finish callbacks are then skipped, and its failures are reported through this request. If this
// request is not owned by a shared_ptr, the weak pointer is empty and the result behaves as an
// ordinary request.
std::shared_ptr<QNHTTPRequest> QNHTTPRequest::HEADRequest()
{
    std::lock_guard lock(cancelledLock_);
    auto request = makeRequest(url_);
    request->requestMethod_ = QStringLiteral("HEAD");
    request->mainRequest_ = weak_from_this();
    copyConnectionSettingsInto(*request);
    return request;
}

// --- Running ---

const std::shared_ptr<OperationQueue>& QNHTTPRequest::sharedQueue()
{
    // Created once, thread-safely, on first use; every asynchronous request shares it, so at most
    // concurrentRequests run at a time.
    static const std::shared_ptr<OperationQueue> queue = OperationQueue::create(concurrentRequests);
    return queue;
}

void QNHTTPRequest::startAsynchronous()
{
    // Requires shared ownership; the queue holds a reference until the operation has run.
    sharedQueue()->addOperation(shared_from_this());
}

// inProgress_ and context_ are set under the lock before the post. A cancel or failure racing with
// startup will therefore see the network loop to wake. The posted lambda keeps the request alive
// until main() runs.
void QNHTTPRequest::start()
{
    {
        std::lock_guard lock(cancelledLock_);
        inProgress_ = true;
        context_ = &NetworkLoop::shared().context();
    }
    NetworkLoop::shared().post([self = shared_from_this()] { self->main(); });
}

// Runs the whole exchange on a private loop driven by the calling thread. The work guard keeps
// run_one() blocking instead of returning when the loop has nothing queued.
void QNHTTPRequest::startSynchronous()
{
    const auto self = shared_from_this();
    auto context = std::make_shared<boost::asio::io_context>(1);
    auto work = boost::asio::make_work_guard(*context);
    {
        std::lock_guard lock(cancelledLock_);
        privateContext_ = context;
        context_ = context.get();
        inProgress_ = true;
    }
    // A request cancelled or completed before this point never sends anything.
    if (!isCancelled() && !complete_) {
        main();
        runUntilFinished(*context);
    }
    {
        // context_ is cleared under the lock so that a later markAsFinished posts nothing to a
        // loop about to go away.
        std::lock_guard lock(cancelledLock_);
        inProgress_ = false;
        stopTimers();
        destroyReadStream();
        context_ = nullptr;
        privateContext_.reset();
    }
    // Connections made on the private loop cannot outlive it.
    HttpConnectionCache::shared().closeAll(context.get());
    // After the guard is dropped, restart() and poll() run, without blocking, the handlers that
    // closing connections and cancelling timers queued on this loop.
    work.reset();
    context->restart();
    context->poll();
}

// Loops until markFinished has made isFinished() true; the empty handler posted by markAsFinished
// wakes a blocked run_one(). On the main thread, while the keyring or delegate must answer, each
// round gives Qt events up to 10 ms and the loop up to 10 ms, so an answer given there can arrive.
void QNHTTPRequest::runUntilFinished(boost::asio::io_context& context)
{
    // The main thread also answers the keyring and the delegate: a request run there lets its
    // events through while it waits for them.
    const bool onMainThread = Dispatch::isMainThread();
    while (!isFinished()) {
        if (onMainThread && awaitsMainThread()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, mainThreadSliceMilliseconds);
            context.run_one_for(std::chrono::milliseconds(mainThreadSliceMilliseconds));
        } else {
            context.run_one();
        }
    }
}

void QNHTTPRequest::main()
{
    // The lock is held through every step; because it is recursive, failWithError can take it
    // again. An error already recorded (for example by a cancel before the run) ends the request
    // without sending.
    std::lock_guard lock(cancelledLock_);
    if (error_) {
        complete_ = true;
        markAsFinished();
        return;
    }
    try {
        runMainSteps();
    } catch (...) {
        failWithError(QNHTTPRequestError::unhandledException());
    }
}

// The order matters. The body must exist before the headers, since building it sets Content-Length
// and may turn the method into POST. A cache hit ends the run before credentials are applied. The
// Authorization header must be in requestHeaders_ before buildMessage copies them into the
// message.
void QNHTTPRequest::runMainSteps()
{
    complete_ = false;
    if (url_.isEmpty() || !url_.isValid()) {
        failWithError(QNHTTPRequestError::shared(QNHTTPRequestError::UnableToCreateRequest));
        return;
    }
    if (!isHEADRequest()) {
        buildPostBody();
        // A body that could not be built is reported, and nothing goes out.
        if (error_)
            return;
    }
    if (auto main = mainRequest())
        main->buildRequestHeaders();
    buildRequestHeaders();
    // buildRequestHeaders can record an error, after which nothing goes out.
    if (error_)
        return;
    if (applyCachePolicyBeforeSending())
        return;
    applyAuthorizationHeader();
    if (!buildMessage()) {
        failWithError(QNHTTPRequestError::shared(QNHTTPRequestError::UnableToCreateRequest));
        return;
    }
    startRequest();
}

bool QNHTTPRequest::buildMessage()
{
    // The message is rebuilt from scratch on each run, so headers from an earlier attempt do not
    // linger.
    message_ = HttpRequestMessage(requestMethod_, url_, useHTTPVersionOne_);
    if (!message_.isValid())
        return false;
    for (const HttpHeaders::Field& field : requestHeaders_.fields()) {
        // A field that could smuggle a line into the message makes the request unusable.
        if (!message_.setHeader(field.name, field.value))
            return false;
    }
    return true;
}

// --- Ending ---

// True when the request has been finished from the cache and nothing goes out.
bool QNHTTPRequest::applyCachePolicyBeforeSending()
{
    // For any method other than GET the cache is dropped for this request. As a result,
    // failWithError's cache fallback can never apply to such a request either.
    if (requestMethod_ != QLatin1String("GET"))
        downloadCache_.reset();
    if (!downloadCache_)
        return false;
    if (cachePolicy_ == QNCacheDelegate::DefaultCachePolicy)
        cachePolicy_ = downloadCache_->defaultCachePolicy();
    if (cachePolicy_ == QNCacheDelegate::OnlyLoadIfNotCachedCachePolicy && useDataFromCache())
        return true;
    // For example, a cached "Etag: abc" yields "If-None-Match: abc", letting the server answer
    // that the cached copy is still current.
    if (cachePolicy_ == QNCacheDelegate::ReloadIfDifferentCachePolicy) {
        if (const auto headers = downloadCache_->cachedHeadersForRequest(*this)) {
            if (headers->contains(QStringLiteral("Etag")))
                addRequestHeader(QStringLiteral("If-None-Match"),
                                 headers->value(QStringLiteral("Etag")));
            if (headers->contains(QStringLiteral("Last-Modified")))
                addRequestHeader(QStringLiteral("If-Modified-Since"),
                                 headers->value(QStringLiteral("Last-Modified")));
        }
    }
    return false;
}

void QNHTTPRequest::markAsFinished()
{
    // awaiting_ is cleared first so that runUntilFinished stops slicing the main thread for
    // answers.
    inProgress_ = false;
    awaiting_ = Awaiting::Nothing;
    // A finished request neither looks for credentials any more nor waits for its turn to.
    DelegateAuthenticationLock::shared().release(this);
    stopTimers();
    if (context_)
        boost::asio::post(*context_, [] {}); // wakes a synchronous caller
    markFinished();
}

// complete_ is set even when this failure is not the one reported. Authentication and
// too-many-redirects failures keep the connection and stream; every other failure drops both.
void QNHTTPRequest::failWithError(const Error& error)
{
    std::lock_guard lock(cancelledLock_);
    complete_ = true;
    const bool stepError = error.domain() == QNHTTPRequestError::domain &&
                           (error.code() == QNHTTPRequestError::Authentication ||
                            error.code() == QNHTTPRequestError::TooMuchRedirection);
    if (!stepError) {
        forgetConnection();
        destroyReadStream();
    }
    // A reusable connection is given a fresh lifetime: with the default 60 seconds, it expires a
    // minute from now.
    if (connectionCanBeReused_ && connectionInfo_)
        connectionInfo_->expires =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(persistentConnectionTimeoutSeconds_));
    // Only the first error is reported, and nothing is reported after a cancel.
    if (isCancelled() || error_)
        return;
    // With AskServerIfModified, a usable cached answer stands in for the failure, and no error is
    // recorded.
    if (downloadCache_ && cachePolicy_ == QNCacheDelegate::AskServerIfModifiedCachePolicy &&
        useDataFromCache())
        return;
    error_ = error;
    // A HEAD request gives its error to its main request, which reports it under its own lock.
    // Only the HEAD request itself is marked finished here.
    if (auto main = mainRequest()) {
        std::lock_guard mainLock(main->cancelledLock_);
        main->error_ = error;
        main->reportFailure();
    } else {
        reportFailure();
    }
    markAsFinished();
}

// keepAlive is empty for a request without shared ownership; the cancel still proceeds.
void QNHTTPRequest::cancel()
{
    // The failure is reported from inside this call; a delegate dropping the last reference there
    // must not destroy the request under our feet.
    const auto keepAlive = weak_from_this().lock();
    std::lock_guard lock(cancelledLock_);
    if (isCancelled() || complete_)
        return;
    // failWithError must run before Operation::cancel. Otherwise isCancelled() would already be
    // true and the cancellation would be neither recorded nor reported.
    failWithError(QNHTTPRequestError::shared(QNHTTPRequestError::RequestCancelled));
    complete_ = true;
    cancelLoad();
    Operation::cancel();
}

// --- Callbacks ---

void QNHTTPRequest::requestStarted()
{
    // Start, header and finish callbacks are skipped once an error exists and for HEAD requests.
    if (error_ || isHEADRequest())
        return;
    sendToDelegates(&QNHTTPRequest::didStartSelector_, &QNHTTPRequestDelegate::requestStarted);
}

void QNHTTPRequest::requestReceivedResponseHeaders()
{
    if (error_ || isHEADRequest())
        return;
    sendToDelegates(&QNHTTPRequest::didReceiveResponseHeadersSelector_,
                    &QNHTTPRequestDelegate::requestReceivedResponseHeaders);
}

void QNHTTPRequest::requestFinished()
{
    if (error_ || isHEADRequest())
        return;
    sendToDelegates(&QNHTTPRequest::didFinishSelector_, &QNHTTPRequestDelegate::requestFinished);
}

void QNHTTPRequest::reportFailure()
{
    // Unlike the other callbacks, this has no error or HEAD check, since a HEAD request's failure
    // is reported through its main request.
    sendToDelegates(&QNHTTPRequest::didFailSelector_, &QNHTTPRequestDelegate::requestFailed);
}

void QNHTTPRequest::sendToDelegates(Selector QNHTTPRequest::*selector, Selector queueSelector)
{
    const auto self = shared_from_this();
    if (this->*selector && delegate()) {
        // The delegate and selector are read again when the callback runs on the main thread. A
        // delegate cleared in between receives nothing, and the captured pointer keeps the request
        // alive until then.
        Dispatch::main().asyncOrNow([self, selector] {
            QNHTTPRequestDelegate* target = self->delegate();
            const Selector chosen = (*self).*selector;
            if (target && chosen)
                (target->*chosen)(*self);
        });
    }
    if (queue()) {
        // The queue always receives its fixed message, whatever selectors are set.
        Dispatch::main().asyncOrNow([self, queueSelector] {
            if (QNHTTPRequestDelegate* target = self->queue())
                (target->*queueSelector)(*self);
        });
    }
}

// --- Class-wide ---

bool QNHTTPRequest::isNetworkInUse()
{
    return PersistentConnectionPool::shared().isNetworkInUse();
}

double QNHTTPRequest::defaultTimeOutSeconds()
{
    return defaultTimeOut();
}

void QNHTTPRequest::setDefaultTimeOutSeconds(double seconds)
{
    // Requests already made keep the time-out they took at construction.
    defaultTimeOut() = seconds;
}

void QNHTTPRequest::expirePersistentConnections()
{
    PersistentConnectionPool::shared().expireIdle(Clock::now());
}

QString QNHTTPRequest::defaultUserAgentString()
{
    return UserAgent::defaultUserAgentString();
}

QString QNHTTPRequest::mimeTypeForFileAtPath(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    // Only the extension is matched, not the contents. Unknown extensions yield the database's
    // default type, which is reported as application/octet-stream.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() ? type.name()
                                               : QStringLiteral("application/octet-stream");
}

std::optional<QByteArray> QNHTTPRequest::compressData(const QByteArray& bytes)
{
    return Gzip::compress(bytes);
}

int QNHTTPRequest::compressDataFromFile(const QString& source, const QString& destination)
{
    return Gzip::compressFile(source, destination);
}

std::uint64_t QNHTTPRequest::connectionID() const
{
    // The lock guards connectionInfo_, which the network thread replaces.
    std::lock_guard lock(cancelledLock_);
    return connectionInfo_ ? connectionInfo_->id : 0;
}
