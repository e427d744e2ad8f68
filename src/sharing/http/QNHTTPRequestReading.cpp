// QNHTTPRequest, the answer: what the stream reports is turned into the status, the headers, the
// encoding and the bytes in memory (or handed to the delegate), and at the end the connection is
// released for the next request of its kind and the finish reported. Runs on the request's
// network loop.
#include "sharing/http/QNHTTPRequest.h"

#include "platform/foundation/Dispatch.h"
#include "sharing/http/BandwidthThrottle.h"
#include "sharing/http/Gzip.h"
#include "sharing/http/PersistentConnectionPool.h"
#include "sharing/http/QNHTTPRequestError.h"

#include <QStringDecoder>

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

} // namespace

void QNHTTPRequest::handleStreamEvent(HttpReadStream& stream, HttpReadStream::Event event)
{
    const auto self = shared_from_this();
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

void QNHTTPRequest::readResponseHeaders()
{
    const HttpResponseHead* head = readStream_ ? readStream_->responseHead() : nullptr;
    if (!head)
        return;
    haveReadResponseHeaders_ = true;
    responseHeaders_ = head->headers;
    responseStatusCode_ = head->statusCode;
    responseStatusMessage_ = head->statusLine;
    parseStringEncodingFromHeaders();
    const QString length = responseHeaders_.value(QStringLiteral("Content-Length"));
    if (!length.isEmpty())
        contentLength_ = length.toULongLong();
    const QString connection = responseHeaders_.value(QStringLiteral("Connection")).toLower();
    connectionCanBeReused_ = shouldAttemptPersistentConnection_ && connection != QLatin1String("close");
    requestReceivedResponseHeaders();
}

void QNHTTPRequest::parseStringEncodingFromHeaders()
{
    responseEncoding_ = defaultResponseEncoding_;
    const QString contentType = responseHeaders_.value(QStringLiteral("Content-Type"));
    const qsizetype start = contentType.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
    if (start <= 0)
        return;
    QString name = contentType.mid(start + 8);
    name = name.left(name.indexOf(';')).trimmed().remove('"');
    if (const auto encoding = QStringConverter::encodingForName(name.toLatin1().constData()))
        responseEncoding_ = *encoding;
}

void QNHTTPRequest::handleBytesAvailable()
{
    if (!haveReadResponseHeaders_)
        readResponseHeaders();
    if (complete_ || !readStream_ || !readStream_->hasBytesAvailable())
        return;
    QByteArray bytes(qsizetype(readSizeFor(contentLength_)), Qt::Uninitialized);
    const std::size_t count = readStream_->read(bytes.data(), std::size_t(bytes.size()));
    if (count == 0)
        return;
    bytes.resize(qsizetype(count));
    totalBytesRead_ += count;
    BandwidthThrottle::shared().incrementBandwidthUsedInLastSecond(count);
    lastActivityTime_ = Clock::now();
    const QNHTTPRequestDelegate* target = delegate();
    if (target && didReceiveDataSelector_ && target->receivesResponseData())
        deliverData(bytes);
    else
        rawResponseData_->append(bytes);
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

void QNHTTPRequest::handleStreamComplete()
{
    downloadComplete_ = true;
    if (!haveReadResponseHeaders_)
        readResponseHeaders();
    lastBytesSent_ = totalBytesSent_;
    totalBytesSent_ = readStream_->bytesWritten();
    complete_ = true;
    postBodyReadStream_.reset();
    if (ownsBodyFiles() && authenticationNeeded_ == 0)
        removePostDataFile();
    releaseConnection();
    if (authenticationNeeded_ == 0)
        destroyReadStream();
    if (!error_)
        requestFinished();
    markAsFinished();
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
    connectionInfo_->expires = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(persistentConnectionTimeoutSeconds_));
}

void QNHTTPRequest::handleStreamError()
{
    const StreamError streamError = *readStream_->error();
    cancelLoad();
    if (!error_)
        failWithError(QNHTTPRequestError::connectionFailure(streamError));
}

// --- Results ---

const QByteArray& QNHTTPRequest::rawResponseData() const
{
    static const QByteArray none;
    return rawResponseData_ ? *rawResponseData_ : none;
}

bool QNHTTPRequest::isResponseCompressed() const
{
    return responseHeaders_.value(QStringLiteral("Content-Encoding")).contains(QLatin1String("gzip"), Qt::CaseInsensitive);
}

QByteArray QNHTTPRequest::responseData() const
{
    if (!isResponseCompressed())
        return rawResponseData();
    return Gzip::uncompress(rawResponseData()).value_or(QByteArray());
}

std::optional<QString> QNHTTPRequest::responseString() const
{
    if (!rawResponseData_)
        return std::nullopt;
    const auto bytes = isResponseCompressed() ? Gzip::uncompress(*rawResponseData_) : rawResponseData_;
    if (!bytes)
        return std::nullopt;
    QStringDecoder decoder(responseEncoding_);
    return QString(decoder(*bytes));
}
