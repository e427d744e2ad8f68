// QNHTTPRequest, building and sending: the body store (memory, or a private file for large
// bodies), gzip, the standard headers, the proxy lookup, the choice of a kept-alive connection,
// and the tear-down of a stream. Runs on the request's network loop under its lock.
#include "sharing/http/QNHTTPRequest.h"

#include "platform/net/CookieJar.h"
#include "sharing/http/BandwidthLimiter.h"
#include "sharing/http/Gzip.h"
#include "sharing/http/PersistentConnectionPool.h"
#include "sharing/http/QNHTTPRequestError.h"
#include "sharing/http/QNInputStream.h"
#include "sharing/http/SystemProxies.h"
#include "sharing/http/TemporaryBodyFolder.h"

#include <QFileInfo>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes copied at once from a file into the body.
constexpr qint64 fileCopyChunk = 256 * 1024;

// Builds a FileManagement error whose text has the path put in place of %1, with the errno value
// attached as the underlying cause.
Error fileError(const QString& text, const QString& path, int code)
{
    return QNHTTPRequestError::make(QNHTTPRequestError::FileManagement, text.arg(path),
                                    Error::fromErrno(code));
}

} // namespace

// --- The body ---

void QNHTTPRequest::noteBodyFailure(const Error& error)
{
    // Only the first failure is kept, so later failures that follow from it don't hide the
    // original cause that buildPostBody reports.
    if (!postBodyError_)
        postBodyError_ = error;
}

// Called before each append. It does nothing for an in-memory body or once an error is recorded.
// For a disk body with no path, it creates a private file. For a path set beforehand with no open
// stream, it opens that file for writing.
void QNHTTPRequest::setupPostBody()
{
    if (!shouldStreamPostDataFromDisk_ || postBodyError_)
        return;
    if (postBodyFilePath_.isEmpty()) {
        Error reason;
        const auto file = TemporaryBodyFolder::shared().createFile(&reason);
        if (!file) {
            noteBodyFailure(QNHTTPRequestError::make(
                QNHTTPRequestError::FileManagement,
                QStringLiteral("Failed to create a file for the request body"), reason));
            return;
        }
        postBodyFilePath_ = file->path;
        // Marks the file as this request's own, so removePostDataFile may delete it. A body file
        // the caller supplied leaves this false.
        didCreateTemporaryPostDataFile_ = true;
        postBodyWriteStream_ = std::make_unique<QFile>();
        // AutoCloseHandle gives the descriptor to the QFile, so closing or resetting the stream
        // also closes the descriptor.
        postBodyWriteStream_->open(file->descriptor, QIODevice::WriteOnly,
                                   QFileDevice::AutoCloseHandle);
    }
    // Truncate drops whatever the file held, so appended data starts at byte zero.
    if (!postBodyWriteStream_) {
        postBodyWriteStream_ = std::make_unique<QFile>(postBodyFilePath_);
        if (!postBodyWriteStream_->open(QIODevice::WriteOnly | QIODevice::Truncate))
            noteBodyFailure(fileError(QStringLiteral("Failed to open file at path '%1'"),
                                      postBodyFilePath_, errno));
    }
}

// In disk mode, writes stop silently once there is no stream or an error is recorded. The failure
// surfaces later, in buildPostBody, not here.
void QNHTTPRequest::writeToPostBody(const char* bytes, qsizetype length)
{
    if (!shouldStreamPostDataFromDisk_) {
        postBody_.append(bytes, length);
        return;
    }
    if (!postBodyWriteStream_ || postBodyError_)
        return;
    // A short write counts as a failure, and the errno left by it is recorded.
    if (postBodyWriteStream_->write(bytes, length) != length)
        noteBodyFailure(fileError(QStringLiteral("Failed to write to file at path '%1'"),
                                  postBodyFilePath_, errno));
}

void QNHTTPRequest::appendPostData(const QByteArray& data)
{
    setupPostBody();
    // Empty data still ran setupPostBody above, so even an empty first append creates the body
    // file.
    if (!data.isEmpty())
        writeToPostBody(data.constData(), data.size());
}

// Copies the file in fixed chunks, so a large file never sits in memory whole. For example, 600
// KiB is read as 256, 256 and 88 KiB, and then a read returning 0 ends the loop.
void QNHTTPRequest::appendPostDataFromFile(const QString& path)
{
    setupPostBody();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        noteBodyFailure(fileError(QStringLiteral("Failed to read file at path '%1'"), path, errno));
        return;
    }
    QByteArray chunk(fileCopyChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 count = file.read(chunk.data(), fileCopyChunk);
        // A read error (-1) is recorded, and the check below then ends the copy. A count of 0 is
        // end of file.
        if (count < 0)
            noteBodyFailure(
                fileError(QStringLiteral("Failed to read file at path '%1'"), path, errno));
        if (count <= 0)
            return;
        writeToPostBody(chunk.constData(), qsizetype(count));
    }
}

// Runs once, after every append, and reports any stored body error. It sets postLength_ from the
// file, or from the memory body (compressed if asked). For a non-empty body it adds Content-Length
// and turns GET, DELETE or HEAD into POST. For example, a 10-byte body on GET goes out as POST
// with Content-Length 10. On failure haveBuiltPostBody_ stays false.
void QNHTTPRequest::buildPostBody()
{
    if (haveBuiltPostBody_)
        return;
    if (postBodyError_) {
        failWithError(*postBodyError_);
        return;
    }
    if (!postBodyFilePath_.isEmpty()) {
        if (!finishBodyFile())
            return;
    } else if (shouldCompressRequestBody_) {
        const auto compressed = Gzip::compress(postBody_);
        if (!compressed) {
            failWithError(
                QNHTTPRequestError::make(QNHTTPRequestError::FileManagement,
                                         QStringLiteral("Failed to compress the request body")));
            return;
        }
        compressedPostBody_ = *compressed;
        postLength_ = std::uint64_t(compressedPostBody_.size());
    } else {
        postLength_ = std::uint64_t(postBody_.size());
    }
    // An empty body keeps the method and sends no Content-Length.
    if (postLength_ > 0) {
        static const QStringList becomePost{QStringLiteral("GET"), QStringLiteral("DELETE"),
                                            QStringLiteral("HEAD")};
        if (becomePost.contains(requestMethod_))
            requestMethod_ = QStringLiteral("POST");
        addRequestHeader(QStringLiteral("Content-Length"), QString::number(postLength_));
    }
    haveBuiltPostBody_ = true;
}

// The stream is flushed and closed before measuring, because unflushed bytes would be missing from
// the stat size. When compression is on, the compressed file is measured, since that is what gets
// sent.
bool QNHTTPRequest::finishBodyFile()
{
    if (postBodyWriteStream_) {
        const bool written = postBodyWriteStream_->flush();
        postBodyWriteStream_->close();
        postBodyWriteStream_.reset();
        if (!written) {
            failWithError(fileError(QStringLiteral("Failed to write to file at path '%1'"),
                                    postBodyFilePath_, errno));
            return false;
        }
    }
    if (shouldCompressRequestBody_ && !compressBodyFile())
        return false;
    const QString measured =
        shouldCompressRequestBody_ ? compressedPostBodyFilePath_ : postBodyFilePath_;
    // The file's st_size becomes postLength_.
    struct stat status {};
    if (::stat(QFile::encodeName(measured).constData(), &status) != 0) {
        failWithError(fileError(QStringLiteral("Failed to get attributes for file at path '%1'"),
                                measured, errno));
        return false;
    }
    postLength_ = std::uint64_t(status.st_size);
    return true;
}

// Gzips the finished body file into a second temporary file. It returns true only when
// compressFile returned 0 and the destination closed cleanly.
bool QNHTTPRequest::compressBodyFile()
{
    Error reason;
    const auto destination = TemporaryBodyFolder::shared().createFile(&reason);
    const int source =
        ::open(QFile::encodeName(postBodyFilePath_).constData(), O_RDONLY | O_CLOEXEC);
    int result =
        destination && source >= 0 ? Gzip::compressFile(source, destination->descriptor) : -1;
    // errno is read right after the compress attempt, before the close calls below can change it.
    // With no destination file, EIO is reported.
    const int code = destination ? errno : EIO;
    if (source >= 0)
        ::close(source);
    if (destination) {
        // The path is recorded even when compression failed, so removePostDataFile still deletes
        // the partial file.
        compressedPostBodyFilePath_ = destination->path;
        if (::close(destination->descriptor) != 0)
            result = -1;
    }
    // A body compressed only in part would go out cut short: the request fails instead.
    if (result != 0)
        failWithError(fileError(QStringLiteral("Failed to compress file at path '%1'"),
                                postBodyFilePath_, code));
    return result == 0;
}

// --- The headers ---

void QNHTTPRequest::buildRequestHeaders()
{
    if (haveBuiltRequestHeaders_)
        return;
    // Set before any work, so every path through this method, including the copy from a main
    // request, counts as built.
    haveBuiltRequestHeaders_ = true;
    // A request with a main request takes the main's headers as they are. It adds no cookies,
    // agent, encodings or Range of its own.
    if (auto main = mainRequest()) {
        for (const HttpHeaders::Field& field : main->requestHeaders().fields())
            addRequestHeader(field.name, field.value);
        return;
    }
    applyCookieHeader();
    // A User-Agent the caller set wins, and an empty default adds none.
    if (!requestHeaders_.contains(QStringLiteral("User-Agent"))) {
        const QString userAgent = defaultUserAgentString();
        if (!userAgent.isEmpty())
            addRequestHeader(QStringLiteral("User-Agent"), userAgent);
    }
    if (allowCompressedResponse_)
        addRequestHeader(QStringLiteral("Accept-Encoding"), QStringLiteral("gzip"));
    if (shouldCompressRequestBody_)
        addRequestHeader(QStringLiteral("Content-Encoding"), QStringLiteral("gzip"));
    updatePartialDownloadSize();
    // For example, 4096 bytes already on disk sends "bytes=4096-", asking only for the rest.
    if (partialDownloadSize_ > 0)
        addRequestHeader(QStringLiteral("Range"),
                         QStringLiteral("bytes=%1-").arg(partialDownloadSize_));
}

void QNHTTPRequest::applyCookieHeader()
{
    // Cookies from the persistent jar for this URL are added to the request's own list first.
    if (useCookiePersistence_)
        requestCookies_.append(CookieJar::shared().cookiesForURL(url_));
    const auto main = mainRequest();
    // With a main request, the main's cookies are sent instead of this request's own.
    const QList<Cookie>& cookies = main ? main->requestCookies() : requestCookies_;
    if (cookies.isEmpty())
        return;
    QStringList pairs;
    // Pairs are joined as "a=1; b=2". No header is added when the list is empty.
    for (const Cookie& cookie : cookies)
        pairs.append(cookie.name() + '=' + cookie.value());
    addRequestHeader(QStringLiteral("Cookie"), pairs.join(QStringLiteral("; ")));
}

void QNHTTPRequest::updatePartialDownloadSize()
{
    // Only a resumable download, to a destination, with an existing temporary file gets an offset.
    // Otherwise partialDownloadSize_ keeps its current value.
    if (!allowResumeForFileDownloads_ || downloadDestinationPath_.isEmpty() ||
        temporaryFileDownloadPath_.isEmpty() || !QFileInfo::exists(temporaryFileDownloadPath_))
        return;
    struct stat status {};
    if (::stat(QFile::encodeName(temporaryFileDownloadPath_).constData(), &status) != 0) {
        failWithError(fileError(QStringLiteral("Failed to get attributes for file at path '%1"),
                                temporaryFileDownloadPath_, errno));
        return;
    }
    partialDownloadSize_ = std::uint64_t(status.st_size);
}

// --- The exchange ---

void QNHTTPRequest::startRequest()
{
    // Resets the per-attempt state, so a retry or redirect starts clean. originalURL_ is set only
    // on the first attempt, when redirectCount_ is 0.
    if (isCancelled())
        return;
    requestStarted();
    downloadComplete_ = false;
    complete_ = false;
    totalBytesRead_ = 0;
    lastBytesRead_ = 0;
    if (redirectCount_ == 0)
        originalURL_ = url_;
    // Upload progress reported by an earlier attempt is taken back before lastBytesSent_ is
    // zeroed, so the delegate doesn't count the body twice.
    if (lastBytesSent_ > 0)
        takeBackUploadProgress();
    lastBytesSent_ = 0;
    contentLength_ = 0;
    responseHeaders_ = {};
    haveReadResponseHeaders_ = false;
    // A response with no download destination is collected in an empty in-memory buffer. A
    // download to a file gets none.
    rawResponseData_ =
        downloadDestinationPath_.isEmpty() ? std::optional(QByteArray()) : std::nullopt;
    readStreamIsScheduled_ = false;
    bool bodyUnreadable = false;
    postBodyReadStream_ = makeBodyStream(bodyUnreadable);
    if (bodyUnreadable) {
        failWithError(
            QNHTTPRequestError::make(QNHTTPRequestError::InternalErrorWhileBuildingRequest,
                                     QStringLiteral("Unable to create read stream")));
        return;
    }
    // A proxy host or port set beforehand skips the system lookup.
    if (proxyHost_.isEmpty() && proxyPort_ == 0)
        lookUpProxies();
    else
        openReadStream();
}

std::shared_ptr<QNInputStream> QNHTTPRequest::makeBodyStream(bool& unreadable)
{
    const auto self = shared_from_this();
    // The file body wins whenever it exists, using the compressed copy if there is one. Only a
    // failed file stream sets unreadable.
    if (shouldStreamPostDataFromDisk_ && QFileInfo::exists(postBodyFilePath_)) {
        const bool compressed = !compressedPostBodyFilePath_.isEmpty() &&
                                QFileInfo::exists(compressedPostBodyFilePath_);
        auto stream = QNInputStream::inputStreamWithFileAtPath(
            compressed ? compressedPostBodyFilePath_ : postBodyFilePath_, self);
        unreadable = !stream;
        return stream;
    }
    // An empty memory body means no body at all. It returns nullptr without marking the body
    // unreadable.
    if (postBody_.isEmpty())
        return nullptr;
    const bool compressed = shouldCompressRequestBody_ && !compressedPostBody_.isEmpty();
    return QNInputStream::inputStreamWithData(compressed ? compressedPostBody_ : postBody_, self);
}

void QNHTTPRequest::lookUpProxies()
{
    // The answer comes back to this request's loop; a private loop is kept alive for it.
    auto* context = context_;
    SystemProxies::lookUp(
        url_, PACurl_,
        [self = shared_from_this(), context, keep = privateContext_](SystemProxies::Answer answer) {
            // The state check runs on the loop under cancelledLock_, so a cancel, completion or
            // failure that happened while the lookup was pending drops the answer.
            boost::asio::post(*context, [self, answer = std::move(answer)] {
                std::lock_guard lock(self->cancelledLock_);
                if (!self->complete_ && !self->isCancelled() && !self->error_)
                    self->continueWithProxies(answer);
            });
        });
}

void QNHTTPRequest::continueWithProxies(const std::optional<QList<ProxySettings>>& proxies)
{
    // nullopt means the lookup failed. Only the first proxy in the list is used. An empty list or
    // a direct first entry leaves the proxy fields as they were.
    if (!proxies) {
        failWithError(QNHTTPRequestError::make(
            QNHTTPRequestError::InternalErrorWhileBuildingRequest,
            QStringLiteral("Unable to obtain information on proxy servers needed for request")));
        return;
    }
    if (!proxies->isEmpty() && !proxies->first().isDirect()) {
        const ProxySettings& proxy = proxies->first();
        proxyHost_ = proxy.host;
        proxyPort_ = proxy.port;
        proxyType_ = proxy.type == ProxySettings::Type::Socks ? proxyTypeSOCKS : proxyTypeHTTP;
    }
    openReadStream();
}

ProxySettings QNHTTPRequest::proxySettings() const
{
    // A proxy needs both a host and a nonzero port. For example, a host with port 0 gives a direct
    // connection.
    if (proxyHost_.isEmpty() || proxyPort_ == 0)
        return ProxySettings::direct();
    const quint16 port = quint16(proxyPort_);
    return proxyType_ == proxyTypeSOCKS ? ProxySettings::socks(proxyHost_, port)
                                        : ProxySettings::http(proxyHost_, port);
}

void QNHTTPRequest::openReadStream()
{
    const ProxySettings proxy = proxySettings();
    // Proxy credentials go only to an HTTP proxy.
    const QString proxyAuthorization =
        proxy.type == ProxySettings::Type::Http ? proxyAuthorization_ : QString();
    HttpReadStream::Settings settings{
        message_, postBodyReadStream_, validatesSecureCertificate_, proxy, 0, proxyAuthorization};
    // Expired pooled connections are dropped first, so chooseConnection cannot pick one.
    expirePersistentConnections();
    // Fills settings.connectionId before the stream is created from those settings.
    chooseConnection(settings.connectionId);
    readStream_ = HttpReadStream::create(*context_, std::move(settings));
    // A weak client, so the stream doesn't keep the request alive.
    readStream_->setClient(weak_from_this());
    // A new attempt waits while the bandwidth throttle keeps requests off the network.
    if (BandwidthLimiter::shared().isAsleep())
        armWakeTimer();
    else
        scheduleReadStream();
    readStream_->open();
    if (!isHEADRequest())
        resetProgressIndicators();
    // The timeout is measured from this moment.
    lastActivityTime_ = Clock::now();
    startStatusTimer();
}

void QNHTTPRequest::chooseConnection(std::uint64_t& connectionId)
{
    auto& pool = PersistentConnectionPool::shared();
    std::lock_guard lock(pool.mutex());
    // A URL without a host or scheme never uses a kept-alive connection.
    if (url_.host().isEmpty() || url_.scheme().isEmpty()) {
        connectionInfo_.reset();
        shouldAttemptPersistentConnection_ = false;
    }
    // The request ID is taken from the pool once and kept across attempts.
    if (requestID_ == 0)
        requestID_ = pool.nextRequestID();
    if (!shouldAttemptPersistentConnection_) {
        connectionInfo_.reset();
        return;
    }
    // Host and scheme are lowercased, so "A" and "a" share a key. An absent port (-1 from QUrl)
    // becomes 0. Requests that differ in certificate checking, proxy or identity never share a
    // connection.
    const PersistentConnection::Key key{url_.host().toLower(),    url_.scheme().toLower(),
                                        std::max(url_.port(), 0), validatesSecureCertificate_,
                                        proxySettings(),          connectionIdentity()};
    connectionInfo_ = pool.choose(connectionInfo_, key, requestID_, Clock::now());
    connectionId = connectionInfo_->id;
}

void QNHTTPRequest::scheduleReadStream()
{
    // The flag keeps the pool's running count balanced: each schedule adds one and each unschedule
    // removes one.
    if (!readStream_ || readStreamIsScheduled_)
        return;
    PersistentConnectionPool::shared().addRunningRequest();
    lastActivityTime_ = Clock::now();
    readStream_->schedule();
    readStreamIsScheduled_ = true;
}

void QNHTTPRequest::unscheduleReadStream()
{
    if (!readStream_ || !readStreamIsScheduled_)
        return;
    PersistentConnectionPool::shared().removeRunningRequest();
    readStream_->unschedule();
    readStreamIsScheduled_ = false;
}

// --- Tear-down ---

void QNHTTPRequest::forgetConnection()
{
    // Removes the connection from the pool so no other request picks it, and marks it not reusable
    // so destroyReadStream closes it.
    auto& pool = PersistentConnectionPool::shared();
    std::lock_guard lock(pool.mutex());
    pool.remove(connectionInfo_);
    connectionInfo_.reset();
    connectionCanBeReused_ = false;
}

void QNHTTPRequest::destroyReadStream()
{
    if (!readStream_)
        return;
    // The client is cleared first, so stream callbacks from here on no longer reach this request.
    readStream_->setClient({});
    {
        auto& pool = PersistentConnectionPool::shared();
        std::lock_guard lock(pool.mutex());
        if (readStreamIsScheduled_)
            pool.removeRunningRequest();
        readStreamIsScheduled_ = false;
    }
    // A connection that may be kept stays open for the next request of its kind.
    readStream_->close(connectionCanBeReused_);
    readStream_.reset();
}

bool QNHTTPRequest::ownsBodyFiles() const
{
    // True when the request created the body file, or when any compressed copy exists.
    return didCreateTemporaryPostDataFile_ || !compressedPostBodyFilePath_.isEmpty();
}

void QNHTTPRequest::cancelLoad()
{
    destroyReadStream();
    postBodyReadStream_.reset();
    rawResponseData_.reset();
    // A partial download is kept for a later request only when it may resume it.
    closeDownloadFile(allowResumeForFileDownloads_ && !temporaryFileDownloadPath_.isEmpty());
    // Body files survive while authenticationNeeded_ is nonzero, so a later start can still read
    // them.
    if (authenticationNeeded_ == 0 && ownsBodyFiles()) {
        removePostDataFile();
        didCreateTemporaryPostDataFile_ = false;
    }
    responseHeaders_ = {};
}

void QNHTTPRequest::removePostDataFile()
{
    // The caller's own body file is never deleted; the compressed one is always ours.
    QString* paths[] = {didCreateTemporaryPostDataFile_ ? &postBodyFilePath_ : nullptr,
                        &compressedPostBodyFilePath_};
    for (QString* path : paths) {
        if (!path || path->isEmpty())
            continue;
        // A file that is already gone (ENOENT) is not an error. Each path is cleared after its
        // attempt, so a second call does nothing.
        if (::unlink(QFile::encodeName(*path).constData()) != 0 && errno != ENOENT)
            failWithError(
                fileError(QStringLiteral("Failed to delete file at path '%1'"), *path, errno));
        path->clear();
    }
}
