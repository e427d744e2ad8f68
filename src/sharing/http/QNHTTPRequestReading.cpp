// QNHTTPRequest, the answer: what the stream reports is turned into the status, the headers, the
// cookies, the encoding, a pending redirect, the download's size and whether its connection may be
// kept; the body goes to the delegate, to a file or into memory; at the end the connection is
// released, a downloaded file takes its destination's place and the finish is reported, or the
// redirect is followed. Runs on the request's network loop.
#include "sharing/http/QNHTTPRequest.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/net/CookieJar.h"
#include "sharing/http/BandwidthLimiter.h"
#include "sharing/http/ConnectionReuse.h"
#include "sharing/http/DownloadFile.h"
#include "sharing/http/Gzip.h"
#include "sharing/http/PersistentConnectionPool.h"
#include "sharing/http/QNHTTPRequestError.h"

#include <QRegularExpression>

#include <cerrno>
#include <unistd.h>

namespace {

// How much of the answer is read at once, by its announced length.
std::size_t readSizeFor(std::uint64_t contentLength)
{
    if (contentLength > 262144)
        return 262144;
    if (contentLength > 65536)
        return 65536;
    return 16384;
}

// A HEAD answer of exactly this length to a request that accepts gzip is the size of an empty
// gzip body, not of the resource.
constexpr std::uint64_t emptyGzipBodyLength = 20;
// Redirects followed before the request fails.
constexpr int maximumRedirects = 5;

bool isJSONType(const QString& contentType)
{
    const QString type = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return type == QLatin1String("application/json") || type.endsWith(QLatin1String("+json"));
}

// The first byte of a "Content-Range: bytes first-last/length" value; nothing when unreadable.
std::optional<std::uint64_t> rangeStart(const QString& contentRange)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*bytes\\s+(\\d+)-\\d+/(?:\\d+|\\*)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(contentRange);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const std::uint64_t first = match.captured(1).toULongLong(&ok);
    return ok ? std::optional(first) : std::nullopt;
}

} // namespace

void QNHTTPRequest::handleStreamEvent(HttpReadStream& stream, HttpReadStream::Event event)
{
    const auto self = shared_from_this();
    {
        std::lock_guard lock(cancelledLock_);
        if (complete_ || isCancelled() || &stream != readStream_.get())
            return;
        switch (event) {
        case HttpReadStream::Event::EndEncountered:
            handleStreamComplete();
            break;
        case HttpReadStream::Event::ErrorOccurred:
            handleStreamError();
            break;
        case HttpReadStream::Event::HasBytesAvailable:
            handleBytesAvailable();
            break;
        case HttpReadStream::Event::OpenCompleted:
            break;
        }
        performThrottling();
    }
    if (downloadComplete_ && needsRedirect_)
        performRedirect();
    else if (downloadComplete_ && hasPendingChallenge())
        attemptToApplyCredentialsAndResume();
}

// --- The headers ---

bool QNHTTPRequest::readResponseHeaders()
{
    authenticationNeeded_ = 0;
    const HttpResponseHead* head = readStream_ ? readStream_->responseHead() : nullptr;
    if (!head)
        return true;
    haveReadResponseHeaders_ = true;
    responseHeaders_ = head->headers;
    responseStatusCode_ = head->statusCode;
    responseStatusMessage_ = head->statusLine;
    if (downloadCache_ && cachePolicy_ == QNCacheDelegate::ReloadIfDifferentCachePolicy &&
        useDataFromCache())
        return false;
    if (answersAnotherRange()) {
        restartWithoutRange();
        return false;
    }
    if (responseStatusCode_ == 401)
        authenticationNeeded_ = 1;
    else if (responseStatusCode_ == 407)
        authenticationNeeded_ = 2;
    storeCredentialsThatGotThrough();
    parseStringEncodingFromHeaders();
    storeResponseCookies();
    notePendingRedirect();
    if (!needsRedirect_)
        sizeDownload();
    decideConnectionReuse(*head);
    requestReceivedResponseHeaders();
    return true;
}

void QNHTTPRequest::parseStringEncodingFromHeaders()
{
    responseEncoding_ = defaultResponseEncoding_;
    const QString contentType = responseHeaders_.value(QStringLiteral("Content-Type"));
    const qsizetype start = contentType.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
    if (start > 0) {
        QString name = contentType.mid(start + 8).section(QLatin1Char(';'), 0, 0).trimmed();
        name.remove(QLatin1Char('"'));
        if (const auto encoding = StringEncoding::fromIANACharsetName(name)) {
            responseEncoding_ = *encoding;
            return;
        }
    }
    // JSON has no other encoding (RFC 8259); the panels' album and user names depend on it.
    if (isJSONType(contentType))
        responseEncoding_ = StringEncoding::UTF8;
}

void QNHTTPRequest::storeResponseCookies()
{
    responseCookies_ = Cookie::cookiesWithResponseHeaderFields(responseHeaders_, url_);
    if (!useCookiePersistence_)
        return;
    CookieJar::shared().setCookies(responseCookies_);
    for (const Cookie& cookie : responseCookies_)
        addSessionCookie(cookie);
}

void QNHTTPRequest::notePendingRedirect()
{
    const QString location = responseHeaders_.value(QStringLiteral("Location"));
    const RedirectKind kind =
        RedirectRule::kindFor(responseStatusCode_, shouldUseRFC2616RedirectBehaviour_);
    if (!shouldRedirect_ || location.isEmpty() || kind == RedirectKind::None)
        return;
    const QUrl target = url_.resolved(QUrl(location.trimmed()));
    // Anything but a web address is not followed: the answer is the redirect itself.
    if (RedirectRule::checkTarget(url_, target) == RedirectRule::Target::NotFollowed)
        return;
    redirectURL_ = target;
    redirectKind_ = kind;
    needsRedirect_ = true;
}

void QNHTTPRequest::sizeDownload()
{
    const auto main = mainRequest();
    QNHTTPRequest& target = main ? *main : *this;
    std::unique_lock<std::recursive_mutex> mainLock;
    if (main)
        mainLock = std::unique_lock(main->cancelledLock_);
    // A HEAD request counts the size by its own flags: a queue that sends one ahead of its main
    // request clears the main request's, so that the size is counted once.
    const bool resetsProgress = showAccurateProgress_ && shouldResetDownloadProgress_;
    const QString field = responseHeaders_.value(QStringLiteral("Content-Length"));
    bool known = false;
    const std::uint64_t length = field.trimmed().toULongLong(&known);
    if (main && known && length == emptyGzipBodyLength && allowCompressedResponse_ &&
        resetsProgress) {
        target.showAccurateProgress_ = false;
        target.incrementDownloadSizeBy(1);
    } else if (known) {
        target.contentLength_ = length;
        if (resetsProgress)
            target.incrementDownloadSizeBy((long long)(length + target.partialDownloadSize_));
    } else if (resetsProgress) {
        target.showAccurateProgress_ = false;
        target.incrementDownloadSizeBy(1);
    }
}

void QNHTTPRequest::decideConnectionReuse(const HttpResponseHead& head)
{
    if (!shouldAttemptPersistentConnection_) {
        connectionCanBeReused_ = false;
        return;
    }
    const ConnectionReuse reuse =
        ConnectionReuse::forResponse(head, persistentConnectionTimeoutSeconds_);
    connectionCanBeReused_ = reuse.canBeReused;
    persistentConnectionTimeoutSeconds_ = reuse.timeoutSeconds;
}

// --- The body ---

void QNHTTPRequest::handleBytesAvailable()
{
    if (!haveReadResponseHeaders_ && !readResponseHeaders())
        return;
    if (complete_ || !readStream_ || !readStream_->hasBytesAvailable())
        return;
    const std::size_t size =
        BandwidthLimiter::shared().maxResponseReadLength(readSizeFor(contentLength_));
    if (keepsBytesInMemory())
        readIntoMemory(size);
    else
        readAndPassOn(size);
}

bool QNHTTPRequest::delegateTakesData() const
{
    const QNHTTPRequestDelegate* target = delegate();
    return target && didReceiveDataSelector_ && target->receivesResponseData();
}

bool QNHTTPRequest::keepsBytesInMemory() const
{
    return !needsRedirect_ && downloadDestinationPath_.isEmpty() && rawResponseData_ &&
           !delegateTakesData();
}

void QNHTTPRequest::noteBytesRead(std::size_t count)
{
    totalBytesRead_ += count;
    BandwidthLimiter::shared().incrementBandwidthUsedInLastSecond(count);
    lastActivityTime_ = Clock::now();
}

void QNHTTPRequest::readIntoMemory(std::size_t size)
{
    QByteArray& data = *rawResponseData_;
    const std::uint64_t limit = maximumResponseDataLength();
    // An announced length is made room for at once, rather than by growing again and again.
    if (contentLength_ <= limit && std::uint64_t(data.capacity()) < contentLength_)
        data.reserve(qsizetype(contentLength_));
    const qsizetype before = data.size();
    data.resize(before + qsizetype(size));
    const std::size_t count = readStream_->read(data.data() + before, size);
    data.resize(before + qsizetype(count));
    noteBytesRead(count);
    if (std::uint64_t(data.size()) <= limit)
        return;
    // Larger than memory should hold: the request fails rather than the process.
    const StreamError tooLarge(StreamError::Category::Other, Error::fromErrno(EFBIG));
    cancelLoad();
    failWithError(QNHTTPRequestError::connectionFailure(tooLarge));
}

void QNHTTPRequest::readAndPassOn(std::size_t size)
{
    // One buffer serves every read; what is passed on is copied (to the delegate) or written out.
    readBuffer_.resize(qsizetype(size));
    const std::size_t count = readStream_->read(readBuffer_.data(), size);
    noteBytesRead(count);
    // The body of an answer that redirects or asks for credentials is nobody's data.
    if (count == 0 || needsRedirect_ || hasPendingChallenge())
        return;
    const QByteArray bytes = QByteArray::fromRawData(readBuffer_.constData(), qsizetype(count));
    if (delegateTakesData())
        deliverData(QByteArray(bytes.constData(), bytes.size()));
    else
        writeToDownloadFile(bytes);
}

void QNHTTPRequest::deliverData(const QByteArray& bytes)
{
    Dispatch::main().asyncOrNow([self = shared_from_this(), bytes] {
        QNHTTPRequestDelegate* target = self->delegate();
        const DataSelector selector = self->didReceiveDataSelector_;
        if (target && selector && target->receivesResponseData())
            (target->*selector)(*self, bytes);
    });
}

bool QNHTTPRequest::askedForRange() const
{
    return allowResumeForFileDownloads_ && !temporaryFileDownloadPath_.isEmpty() &&
           partialDownloadSize_ > 0 && requestHeaders_.contains(QStringLiteral("Range"));
}

bool QNHTTPRequest::resumesPartialDownload() const
{
    // Appending is right only when the range starts where the partial file ends.
    return askedForRange() && responseStatusCode_ == 206 &&
           rangeStart(responseHeaders_.value(QStringLiteral("Content-Range"))) ==
               partialDownloadSize_;
}

bool QNHTTPRequest::answersAnotherRange() const
{
    return askedForRange() && responseStatusCode_ == 206 && !resumesPartialDownload();
}

// A part of the file that does not follow on the partial one is of no use: the whole file is
// asked for again, without a range.
void QNHTTPRequest::restartWithoutRange()
{
    incrementDownloadSizeBy(-(long long)partialDownloadSize_);
    partialDownloadSize_ = 0;
    ::unlink(QFile::encodeName(temporaryFileDownloadPath_).constData());
    requestHeaders_.remove(QStringLiteral("Range"));
    startAgain();
}

bool QNHTTPRequest::openDownloadFile(Error& reason)
{
    const bool append = resumesPartialDownload();
    if (!append && partialDownloadSize_ > 0) {
        // The range was not granted as asked: the file starts again from the first byte.
        incrementDownloadSizeBy(-(long long)partialDownloadSize_);
        partialDownloadSize_ = 0;
    }
    fileDownload_ =
        DownloadFile::open(downloadDestinationPath_, temporaryFileDownloadPath_, append, &reason);
    return fileDownload_ != nullptr;
}

void QNHTTPRequest::writeToDownloadFile(const QByteArray& bytes)
{
    Error reason;
    if ((fileDownload_ || openDownloadFile(reason)) && fileDownload_->write(bytes, &reason))
        return;
    cancelLoad();
    failWithError(reason);
}

void QNHTTPRequest::closeDownloadFile(bool keepPartialFile)
{
    if (fileDownload_)
        fileDownload_->abandon(keepPartialFile);
    fileDownload_.reset();
}

// --- The end ---

void QNHTTPRequest::handleStreamComplete()
{
    if (!haveReadResponseHeaders_ && !readResponseHeaders())
        return;
    downloadComplete_ = true;
    lastBytesSent_ = totalBytesSent_;
    totalBytesSent_ = readStream_->bytesWritten();
    complete_ = true;
    updateProgressIndicators();
    postBodyReadStream_.reset();
    // A redirect that repeats the request, or an answer to a challenge, sends the same body again.
    const bool goesOn = needsRedirect_ || hasPendingChallenge();
    if (ownsBodyFiles() && !goesOn)
        removePostDataFile();
    if (!downloadDestinationPath_.isEmpty() && !goesOn)
        finishDownloadFile();
    // A download that could not be put in place is a failure, not an answer to keep.
    if (downloadCache_ && !goesOn && !fileError_)
        downloadCache_->storeResponseForRequest(*this, secondsToCache_);
    releaseConnection();
    if (needsRedirect_) {
        destroyReadStream();
        return;
    }
    // The answer to a challenge follows on the same connection (which NTLM signs in).
    if (hasPendingChallenge()) {
        stopTimers();
        return;
    }
    destroyReadStream();
    if (fileError_)
        failWithError(*fileError_);
    else
        requestFinished();
    markAsFinished();
}

void QNHTTPRequest::finishDownloadFile()
{
    // An empty body still makes an (empty) file.
    Error reason;
    if (!fileDownload_ && !openDownloadFile(reason)) {
        fileError_ = reason;
        return;
    }
    fileError_ = fileDownload_->moveIntoPlace(isResponseCompressed());
    fileDownload_.reset();
    if (!fileError_)
        temporaryFileDownloadPath_.clear();
}

void QNHTTPRequest::releaseConnection()
{
    auto& pool = PersistentConnectionPool::shared();
    std::lock_guard lock(pool.mutex());
    if (!connectionCanBeReused_)
        unscheduleReadStream();
    if (!connectionInfo_)
        return;
    connectionInfo_->requestID.reset();
    connectionInfo_->expires =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(persistentConnectionTimeoutSeconds_));
}

// --- Redirects ---

void QNHTTPRequest::performRedirect()
{
    std::lock_guard lock(cancelledLock_);
    if (isCancelled() || !needsRedirect_)
        return;
    complete_ = true;
    needsRedirect_ = false;
    ++redirectCount_;
    if (redirectCount_ > maximumRedirects) {
        failWithError(QNHTTPRequestError::shared(QNHTTPRequestError::TooMuchRedirection));
        return;
    }
    if (RedirectRule::checkTarget(url_, redirectURL_) == RedirectRule::Target::Insecure) {
        failWithError(QNHTTPRequestError::insecureRedirection());
        return;
    }
    const QUrl previous = std::exchange(url_, redirectURL_);
    requestCookies_.clear();
    // What was negotiated with one origin is no answer to another.
    if (!RedirectRule::sameOrigin(previous, url_))
        forgetServerAuthentication();
    if (redirectKind_ == RedirectKind::SwitchToGet)
        redirectAsGet();
    else
        redirectRepeatingRequest(previous);
    main();
}

void QNHTTPRequest::redirectAsGet()
{
    requestMethod_ = QStringLiteral("GET");
    postBody_.clear();
    compressedPostBody_.clear();
    postLength_ = 0;
    if (ownsBodyFiles())
        removePostDataFile();
    postBodyFilePath_.clear();
    shouldStreamPostDataFromDisk_ = false;
    HttpHeaders headers;
    if (requestHeaders_.contains(QStringLiteral("User-Agent")))
        headers.set(QStringLiteral("User-Agent"),
                    requestHeaders_.value(QStringLiteral("User-Agent")));
    requestHeaders_ = headers;
    haveBuiltRequestHeaders_ = false;
}

void QNHTTPRequest::redirectRepeatingRequest(const QUrl& previous)
{
    // The cookies are those of the new address, and credentials stay with the origin they were for.
    requestHeaders_.remove(QStringLiteral("Cookie"));
    if (!RedirectRule::sameOrigin(previous, url_))
        requestHeaders_.remove(QStringLiteral("Authorization"));
    applyCookieHeader();
}

// --- Results ---

const QByteArray& QNHTTPRequest::rawResponseData() const
{
    static const QByteArray none;
    return rawResponseData_ ? *rawResponseData_ : none;
}

bool QNHTTPRequest::isResponseCompressed() const
{
    return responseHeaders_.value(QStringLiteral("Content-Encoding"))
        .contains(QLatin1String("gzip"), Qt::CaseInsensitive);
}

QByteArray QNHTTPRequest::responseData() const
{
    if (!isResponseCompressed())
        return rawResponseData();
    return Gzip::uncompress(rawResponseData(), qsizetype(maximumResponseDataLength()))
        .value_or(QByteArray());
}

std::optional<QString> QNHTTPRequest::responseString() const
{
    if (!rawResponseData_)
        return std::nullopt;
    const auto bytes =
        isResponseCompressed()
            ? Gzip::uncompress(*rawResponseData_, qsizetype(maximumResponseDataLength()))
            : rawResponseData_;
    if (!bytes)
        return std::nullopt;
    return StringEncoding::decode(*bytes, responseEncoding_);
}
