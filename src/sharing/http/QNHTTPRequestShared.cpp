// QNHTTPRequest, what requests share: the response cache (answering from a stored copy), the
// session's cookies, the bandwidth limit, and the class's decoding utilities.
#include "sharing/http/QNHTTPRequest.h"

#include "platform/net/CookieJar.h"
#include "sharing/http/BandwidthLimiter.h"
#include "sharing/http/Gzip.h"
#include "sharing/http/RFC1123Date.h"

#include <QFile>

#include <mutex>

namespace {

// Cookies and the default cache have separate locks, so using one never waits on the other.
struct SessionState {
    std::recursive_mutex cookiesLock;
    QList<Cookie> cookies;
    std::mutex cacheLock;
    std::shared_ptr<QNCacheDelegate> defaultCache;
};

SessionState& session()
{
    // Never destroyed: requests on the network thread may still use it while the process exits.
    static auto* state = new SessionState;
    return *state;
}

} // namespace

// --- The response cache ---

bool QNHTTPRequest::useDataFromCache()
{
    // Answers from the cache only when both headers and a data path exist. Under
    // ReloadIfDifferentCachePolicy, an outdated entry is removed and the network is used instead.
    const std::shared_ptr<QNCacheDelegate> cache = downloadCache_;
    const std::optional<HttpHeaders> headers = cache->cachedHeadersForRequest(*this);
    const QString path = cache->pathToCachedResponseDataForRequest(*this);
    if (!headers || path.isEmpty())
        return false;
    if (cachePolicy_ == QNCacheDelegate::ReloadIfDifferentCachePolicy &&
        !cache->isCachedDataCurrentForRequest(*this)) {
        cache->removeCachedDataForRequest(*this);
        return false;
    }
    // The network's answer, if one is on its way, is no longer wanted.
    connectionCanBeReused_ = false;
    destroyReadStream();
    responseStatusCode_ = 200;
    didUseCachedResponse_ = true;
    const auto main = mainRequest();
    // With a main request, the cached answer fills the main and this request is also marked
    // finished. Otherwise takeCachedResponse finishes this request itself.
    takeCachedResponse(main ? *main : *this, *headers, path);
    if (main)
        markAsFinished();
    return true;
}

void QNHTTPRequest::takeCachedResponse(QNHTTPRequest& target, const HttpHeaders& headers,
                                       const QString& path)
{
    // The target may be another request, so its own lock is taken.
    std::lock_guard lock(target.cancelledLock_);
    target.responseHeaders_ = headers;
    // A download to a file is pointed at the cached file. Otherwise the data is read into memory,
    // and is empty if the file won't open.
    if (!target.downloadDestinationPath_.isEmpty()) {
        target.downloadDestinationPath_ = path;
    } else {
        QFile file(path);
        target.rawResponseData_ = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A missing or unparsable Content-Length gives 0. totalBytesRead_ is set equal to it, so
    // progress shows complete.
    target.contentLength_ = headers.value(QStringLiteral("Content-Length")).toULongLong();
    target.totalBytesRead_ = target.contentLength_;
    target.parseStringEncodingFromHeaders();
    target.responseCookies_ = Cookie::cookiesWithResponseHeaderFields(headers, target.url_);
    target.complete_ = true;
    target.downloadComplete_ = true;
    target.updateProgressIndicators();
    target.requestFinished();
    target.markAsFinished();
}

std::shared_ptr<QNCacheDelegate> QNHTTPRequest::defaultCache()
{
    std::lock_guard lock(session().cacheLock);
    return session().defaultCache;
}

void QNHTTPRequest::setDefaultCache(std::shared_ptr<QNCacheDelegate> cache)
{
    std::lock_guard lock(session().cacheLock);
    session().defaultCache = std::move(cache);
}

// --- The session ---

QList<Cookie> QNHTTPRequest::sessionCookies()
{
    std::lock_guard lock(session().cookiesLock);
    return session().cookies;
}

void QNHTTPRequest::setSessionCookies(const QList<Cookie>& cookies)
{
    std::lock_guard lock(session().cookiesLock);
    // The previous session cookies are deleted from the persistent jar before the list is
    // replaced.
    for (const Cookie& cookie : session().cookies)
        CookieJar::shared().deleteCookie(cookie);
    session().cookies = cookies;
}

void QNHTTPRequest::addSessionCookie(const Cookie& cookie)
{
    std::lock_guard lock(session().cookiesLock);
    QList<Cookie>& cookies = session().cookies;
    // A cookie with the same identity is replaced and moves to the end. For example, adding b' to
    // a, b gives a, b'.
    const auto same = std::find_if(cookies.begin(), cookies.end(), [&](const Cookie& listed) {
        return listed.sameIdentity(cookie);
    });
    if (same != cookies.end())
        cookies.erase(same);
    cookies.append(cookie);
}

void QNHTTPRequest::clearSession()
{
    setSessionCookies({});
    SessionCredentialStore::servers().clear();
    if (const auto cache = defaultCache())
        cache->clearCachedResponsesForStoragePolicy(0);
}

// --- Bandwidth ---

bool QNHTTPRequest::isBandwidthThrottled()
{
    return BandwidthLimiter::shared().isBandwidthThrottled();
}

std::uint64_t QNHTTPRequest::maxBandwidthPerSecond()
{
    return BandwidthLimiter::shared().maxBandwidthPerSecond();
}

void QNHTTPRequest::setMaxBandwidthPerSecond(std::uint64_t bytes)
{
    BandwidthLimiter::shared().setMaxBandwidthPerSecond(bytes);
}

std::uint64_t QNHTTPRequest::averageBandwidthUsedPerSecond()
{
    return BandwidthLimiter::shared().averageBandwidthUsedPerSecond();
}

// --- Utilities ---

std::optional<QByteArray> QNHTTPRequest::uncompressZippedData(const QByteArray& bytes)
{
    // Decompressed output is capped at defaultMaximumResponseDataLength.
    return Gzip::uncompress(bytes, qsizetype(defaultMaximumResponseDataLength));
}

int QNHTTPRequest::uncompressZippedDataFromFile(const QString& source, const QString& destination)
{
    return Gzip::uncompressFile(source, destination);
}

QDateTime QNHTTPRequest::dateFromRFC1123String(const QString& text)
{
    return RFC1123Date::parse(text);
}
