// QNDownloadCache: operations take the access lock through access(); those that may fail with a
// named exception build it under the lock and throw once the lock is released. Entries are read
// whole and checked before anything of them is handed out.
#include "sharing/http/QNDownloadCache.h"

#include "platform/foundation/Folders.h"
#include "sharing/http/CacheControl.h"
#include "sharing/http/CacheFile.h"
#include "sharing/http/CachedHeaders.h"
#include "sharing/http/PrivateFolder.h"
#include "sharing/http/QNHTTPRequest.h"
#include "sharing/http/RFC1123Date.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString sessionStoreName = QStringLiteral("SessionStore");
const QString permanentStoreName = QStringLiteral("PermanentStore");
const QString headersExtension = QStringLiteral("cachedheaders");
const QString bodyExtension = QStringLiteral("cacheddata");
// Stamped into every stored entry by headersToStore; hasExpired measures max-age from it.
const QString fetchDateField = QStringLiteral("X-QNHTTPRequest-Fetch-date");
// A headers file is a few kilobytes; anything far larger is not one of ours.
constexpr qint64 largestHeadersFile = 1 << 20;

// The key is a hex digest, so an entry is a pair of files such as "<KEY>.cachedheaders" and
// "<KEY>.cacheddata" in one store folder.
QString entryPath(const QString& folder, const QString& key, const QString& extension)
{
    return QDir(folder).filePath(key + QLatin1Char('.') + extension);
}

// lstat does not follow links, so a link, even a dangling one, counts as present and can then be
// found and unlinked.
bool isPresent(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// A file over the limit is refused before reading. A read error or contents that do not decode
// give nothing, which readEntry treats as a broken entry.
std::optional<HttpHeaders> readHeaders(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestHeadersFile)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return CachedHeaders::decode(bytes);
}

// The body is a readable file of the length its headers record (any, when they record none).
bool bodyIsWhole(const QString& path, const HttpHeaders& headers)
{
    // O_NOFOLLOW makes a link in the body's place fail the open. fstat then checks the very file
    // that was opened.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    struct stat status {};
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    ::close(descriptor);
    if (!regular)
        return false;
    const QString length = headers.value(QStringLiteral("Content-Length")).trimmed();
    bool isNumber = false;
    // Example: "Content-Length: 1024" with a 1024-byte file is whole, and so is " 1024 " after
    // trimming. "abc" fails the number check. With no Content-Length, any length passes.
    return length.isEmpty() || (length.toLongLong(&isNumber) == status.st_size && isNumber);
}

// The answer's decoded bytes when all that was read is kept in memory; nothing otherwise (the
// delegate took them, or they do not decode).
std::optional<QByteArray> bodyInMemory(const QNHTTPRequest& request)
{
    // The raw bytes count only when their size equals all that was read. A compressed answer is
    // decoded here, because headersToStore drops Content-Encoding.
    const QByteArray& raw = request.rawResponseData();
    if (!request.hasRawResponseData() || std::uint64_t(raw.size()) != request.totalBytesRead())
        return std::nullopt;
    return request.isResponseCompressed() ? QNHTTPRequest::uncompressZippedData(raw) : raw;
}

NamedException folderException(const char* name, const QString& reason, const QString& path)
{
    // The reason's %1 is replaced by the path.
    return NamedException(QString::fromLatin1(name), reason.arg(path));
}

// The path as a private folder of the user's, or the exception that says why it cannot be one.
std::optional<NamedException> prepareFolder(const QString& path)
{
    // Checked first so a file or link at the path gets its own exception name. make would also
    // refuse it, with EPERM.
    if (PrivateFolder::isTakenByAnotherKind(path))
        return folderException(
            "FileExistsAtCachePath",
            QStringLiteral("Cannot create a directory for the cache at '%1', because a file "
                           "already exists"),
            path);
    if (PrivateFolder::make(path) != 0)
        return folderException("FailedToCreateCacheDirectory",
                               QStringLiteral("Failed to create a directory for the cache at '%1'"),
                               path);
    return std::nullopt;
}

} // namespace

// --- Making ---

std::shared_ptr<QNDownloadCache> QNDownloadCache::sharedCache()
{
    // The shared cache is made once under this mutex and then returned to every caller. If
    // setStoragePath throws, shared stays empty and the next call tries again.
    static std::mutex creating;
    static std::shared_ptr<QNDownloadCache> shared;
    std::lock_guard lock(creating);
    if (shared)
        return shared;
    const QString caches = Folders::caches();
    const QString root = QDir(caches).filePath(QStringLiteral("QNHTTPRequestCache"));
    // Only the caches folder is made with mkpath. The cache's root and its two stores are made by
    // setStoragePath through PrivateFolder, which needs the parent to exist.
    if (caches.isEmpty() || !QDir().mkpath(caches))
        throw folderException("FailedToCreateCacheDirectory",
                              QStringLiteral("Failed to create a directory for the cache at '%1'"),
                              root);
    auto cache = std::make_shared<QNDownloadCache>();
    cache->setStoragePath(root);
    shared = cache;
    return shared;
}

// The clock is used by hasExpired and headersToStore.
QNDownloadCache::QNDownloadCache(Clock now)
    : now_(std::move(now)), accessLock_(std::make_shared<std::recursive_mutex>())
{
}

// lockSlot_ is held only while the pointer is copied. The access lock is taken after it is
// released, so setAccessLock is not held up by a running operation. Access keeps the mutex alive
// even if it is replaced meanwhile.
QNDownloadCache::Access QNDownloadCache::access() const
{
    std::shared_ptr<std::recursive_mutex> mutex;
    {
        std::lock_guard slot(lockSlot_);
        mutex = accessLock_;
    }
    std::unique_lock lock(*mutex);
    return Access{std::move(mutex), std::move(lock)};
}

// --- Properties ---

QString QNDownloadCache::storagePath() const
{
    const Access guard = access();
    return storagePath_;
}

// The exception is built under the lock and thrown only once the lock is released.
void QNDownloadCache::setStoragePath(const QString& path)
{
    std::optional<NamedException> failure;
    {
        const Access guard = access();
        failure = takeStoragePath(path);
    }
    if (failure)
        throw *failure;
}

// A failure to clear the old session store returns before anything changes. After that,
// storagePath_ is emptied, so a failed folder leaves the cache without a path: findEntry then
// finds nothing and shouldStore stores nothing. The new session store starts empty; the permanent
// store is kept.
std::optional<NamedException> QNDownloadCache::takeStoragePath(const QString& path)
{
    if (!storagePath_.isEmpty()) {
        if (auto failure = clearStore(storeFolder(SessionStoragePolicy)))
            return failure;
    }
    storagePath_.clear();
    const QDir root(path);
    for (const QString& folder :
         {path, root.filePath(sessionStoreName), root.filePath(permanentStoreName)}) {
        if (auto failure = prepareFolder(folder))
            return failure;
    }
    storagePath_ = path;
    return clearStore(storeFolder(SessionStoragePolicy));
}

int QNDownloadCache::defaultCachePolicy() const
{
    const Access guard = access();
    return defaultCachePolicy_;
}

void QNDownloadCache::setDefaultCachePolicy(int policy)
{
    const Access guard = access();
    // Setting DefaultCachePolicy (0) stores ReloadIfDifferentCachePolicy (2), so
    // defaultCachePolicy never answers 0.
    defaultCachePolicy_ = policy == DefaultCachePolicy ? ReloadIfDifferentCachePolicy : policy;
}

bool QNDownloadCache::shouldRespectCacheControlHeaders() const
{
    const Access guard = access();
    return shouldRespectCacheControlHeaders_;
}

void QNDownloadCache::setShouldRespectCacheControlHeaders(bool respect)
{
    const Access guard = access();
    shouldRespectCacheControlHeaders_ = respect;
}

std::shared_ptr<std::recursive_mutex> QNDownloadCache::accessLock() const
{
    std::lock_guard slot(lockSlot_);
    return accessLock_;
}

void QNDownloadCache::setAccessLock(std::shared_ptr<std::recursive_mutex> lock)
{
    std::lock_guard slot(lockSlot_);
    // A null lock is replaced by a fresh one. Sharing one lock among several caches serialises
    // their operations.
    accessLock_ = lock ? std::move(lock) : std::make_shared<std::recursive_mutex>();
}

// --- Lookups ---

QString QNDownloadCache::storeFolder(int storagePolicy) const
{
    // Any policy other than the session one maps to PermanentStore.
    return QDir(storagePath_)
        .filePath(storagePolicy == SessionStoragePolicy ? sessionStoreName : permanentStoreName);
}

// A request with credentials never reads the cache, matching shouldStore, which never stores one.
// An empty key, from a failed digest, also finds nothing. The session store is searched before the
// permanent one.
std::optional<QNDownloadCache::Entry> QNDownloadCache::findEntry(const QNHTTPRequest& request)
{
    if (storagePath_.isEmpty() || carriesCredentials(request))
        return std::nullopt;
    const QString key = keyForRequest(request);
    if (key.isEmpty())
        return std::nullopt;
    for (const int policy : {SessionStoragePolicy, PermanentStoragePolicy}) {
        if (auto entry = readEntry(storeFolder(policy), key))
            return entry;
    }
    return std::nullopt;
}

// Nothing is found only when both files are absent. If just one exists, or the headers do not
// read, or the body is not whole, both files are deleted. Example: headers without a body fail the
// open in bodyIsWhole and are removed.
std::optional<QNDownloadCache::Entry> QNDownloadCache::readEntry(const QString& folder,
                                                                 const QString& key)
{
    Entry entry{
        entryPath(folder, key, headersExtension), entryPath(folder, key, bodyExtension), {}};
    if (!isPresent(entry.headersPath) && !isPresent(entry.bodyPath))
        return std::nullopt;
    const std::optional<HttpHeaders> headers = readHeaders(entry.headersPath);
    if (!headers || !bodyIsWhole(entry.bodyPath, *headers)) {
        removeEntry(folder, key);
        return std::nullopt;
    }
    entry.headers = *headers;
    return entry;
}

std::optional<HttpHeaders> QNDownloadCache::cachedHeadersForRequest(QNHTTPRequest& request)
{
    const Access guard = access();
    const std::optional<Entry> entry = findEntry(request);
    return entry ? std::optional(entry->headers) : std::nullopt;
}

std::optional<QByteArray> QNDownloadCache::cachedResponseDataForRequest(QNHTTPRequest& request)
{
    const Access guard = access();
    const std::optional<Entry> entry = findEntry(request);
    if (!entry)
        return std::nullopt;
    QFile body(entry->bodyPath);
    QByteArray bytes;
    if (body.open(QIODevice::ReadOnly))
        bytes = body.readAll();
    // The length was checked a moment ago: a short read means the file cannot be read.
    if (bytes.size() != body.size() || body.error() != QFileDevice::NoError) {
        // A body that cannot be read whole takes its entry with it.
        removeCachedDataForRequest(request);
        return std::nullopt;
    }
    return bytes;
}

QString QNDownloadCache::pathToCachedResponseDataForRequest(QNHTTPRequest& request)
{
    const Access guard = access();
    const std::optional<Entry> entry = findEntry(request);
    return entry ? entry->bodyPath : QString();
}

// Unlike findEntry, this does not look at credentials. Only the first store holding either file of
// the key is cleared.
void QNDownloadCache::removeCachedDataForRequest(QNHTTPRequest& request)
{
    const Access guard = access();
    if (storagePath_.isEmpty())
        return;
    const QString key = keyForRequest(request);
    for (const int policy : {SessionStoragePolicy, PermanentStoragePolicy}) {
        const QString folder = storeFolder(policy);
        if (isPresent(entryPath(folder, key, bodyExtension)) ||
            isPresent(entryPath(folder, key, headersExtension))) {
            removeEntry(folder, key);
            return;
        }
    }
}

void QNDownloadCache::removeEntry(const QString& folder, const QString& key)
{
    // unlink removes links themselves rather than their targets; files already missing are skipped
    // silently.
    for (const QString& extension : {headersExtension, bodyExtension})
        ::unlink(QFile::encodeName(entryPath(folder, key, extension)).constData());
}

// --- Currency ---

bool QNDownloadCache::isCachedDataCurrentForRequest(QNHTTPRequest& request)
{
    const Access guard = access();
    const std::optional<Entry> entry = findEntry(request);
    if (!entry)
        return false;
    const HttpHeaders& received = request.responseHeaders();
    // The server has just said that the copy is still the resource, whatever its age.
    if (!received.isEmpty() && request.responseStatusCode() == 304)
        return true;
    // Age counts only while Cache-Control is respected; otherwise a copy never goes stale by time.
    if (shouldRespectCacheControlHeaders_ && hasExpired(entry->headers))
        return false;
    // Before any response (no headers received), an unexpired copy is current. After one, the
    // validators must match.
    return received.isEmpty() || validatorsMatch(entry->headers, received);
}

// Example: fetch stamp at time T with max-age=60 gives expired at T+61. With max-age but a missing
// or unreadable stamp, the copy counts as expired. Headers with neither Expires nor max-age never
// expire.
bool QNDownloadCache::hasExpired(const HttpHeaders& headers) const
{
    const QDateTime current = now_();
    // An Expires that is not a date ("0", "-1") means already expired.
    if (headers.contains(QStringLiteral("Expires"))) {
        const QDateTime expires = RFC1123Date::parse(headers.value(QStringLiteral("Expires")));
        if (!expires.isValid() || expires < current)
            return true;
    }
    if (const std::optional<qint64> maxAge = CacheControl(headers).maxAge()) {
        const QDateTime fetched = RFC1123Date::parse(headers.value(fetchDateField));
        if (!fetched.isValid() || fetched.addSecs(*maxAge) < current)
            return true;
    }
    return false;
}

// Both Etag and Last-Modified must be in both sets and equal. Example: equal Etags, but
// Last-Modified missing from the answer, gives false.
bool QNDownloadCache::validatorsMatch(const HttpHeaders& stored, const HttpHeaders& received)
{
    for (const QString& field : {QStringLiteral("Etag"), QStringLiteral("Last-Modified")}) {
        if (!received.contains(field) || !stored.contains(field) ||
            received.value(field) != stored.value(field))
            return false;
    }
    return true;
}

// --- Storing ---

void QNDownloadCache::storeResponseForRequest(QNHTTPRequest& request, double maxAgeSeconds)
{
    const Access guard = access();
    if (shouldStore(request))
        writeEntry(request, headersToStore(request, maxAgeSeconds));
}

bool QNDownloadCache::shouldStore(const QNHTTPRequest& request) const
{
    const int policy =
        request.cachePolicy() == DefaultCachePolicy ? defaultCachePolicy_ : request.cachePolicy();
    // Only complete 200 answers without error or credentials and with a usable key are stored;
    // IgnoreCachedDataPolicy stores nothing.
    return !storagePath_.isEmpty() && !request.error() && !request.responseHeaders().isEmpty() &&
           request.responseStatusCode() == 200 && policy != IgnoreCachedDataPolicy &&
           (!shouldRespectCacheControlHeaders_ || serverAllowsResponseCachingForRequest(request)) &&
           !carriesCredentials(request) && !keyForRequest(request).isEmpty();
}

HttpHeaders QNDownloadCache::headersToStore(const QNHTTPRequest& request,
                                            double maxAgeSeconds) const
{
    HttpHeaders headers = request.responseHeaders();
    // The body is kept decoded and whole.
    if (request.isResponseCompressed())
        headers.remove(QStringLiteral("Content-Encoding"));
    headers.remove(QStringLiteral("Transfer-Encoding"));
    // A positive max age replaces Expires and Cache-Control with max-age in whole seconds.
    // Example: 90.7 becomes "max-age=90", measured from the fetch stamp.
    if (maxAgeSeconds > 0) {
        headers.remove(QStringLiteral("Expires"));
        headers.set(QStringLiteral("Cache-Control"),
                    QStringLiteral("max-age=%1").arg(qint64(maxAgeSeconds)));
    }
    headers.set(fetchDateField, RFC1123Date::format(now_()));
    return headers;
}

bool QNDownloadCache::writeEntry(const QNHTTPRequest& request, const HttpHeaders& headers)
{
    // The folder follows the request's storage policy; any value other than session goes to the
    // permanent store.
    const QString folder = storeFolder(request.cacheStoragePolicy());
    const QString key = keyForRequest(request);
    const QString headersPath = entryPath(folder, key, headersExtension);
    const QString bodyPath = entryPath(folder, key, bodyExtension);
    // Old headers never describe the new body, even for a moment.
    ::unlink(QFile::encodeName(headersPath).constData());
    // ENODATA stands when there is neither a download file nor a whole body in memory, so nothing
    // is written and the entry is removed.
    int error = ENODATA;
    if (!request.downloadDestinationPath().isEmpty())
        error = CacheFile::copy(bodyPath, request.downloadDestinationPath());
    else if (const std::optional<QByteArray> body = bodyInMemory(request))
        error = CacheFile::write(bodyPath, *body);
    // Content-Length is set from the file written, the decoded body, so bodyIsWhole checks that
    // size and not the network's. Headers are written last, so headers never appear without a
    // complete body.
    if (error == 0) {
        HttpHeaders described = headers;
        described.set(QStringLiteral("Content-Length"),
                      QString::number(QFileInfo(bodyPath).size()));
        error = CacheFile::write(headersPath, CachedHeaders::encode(described));
    }
    // Any failure removes both files, leaving no half entry.
    if (error != 0)
        removeEntry(folder, key);
    return error == 0;
}

// --- Clearing ---

void QNDownloadCache::clearCachedResponsesForStoragePolicy(int storagePolicy)
{
    std::optional<NamedException> failure;
    {
        const Access guard = access();
        // Policies other than session and permanent are ignored.
        if (!storagePath_.isEmpty() &&
            (storagePolicy == SessionStoragePolicy || storagePolicy == PermanentStoragePolicy))
            failure = clearStore(storeFolder(storagePolicy));
    }
    if (failure)
        throw *failure;
}

std::optional<NamedException> QNDownloadCache::clearStore(const QString& folder)
{
    namespace fs = std::filesystem;
    const fs::path path(QFile::encodeName(folder).toStdString());
    std::error_code error;
    // A missing folder, or a link in its place, has nothing cleared.
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return std::nullopt;
    std::vector<fs::path> entries;
    // Names are collected first and removed afterwards, so the folder is not changed while it is
    // being listed.
    for (fs::directory_iterator it(path, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const QString name = QFile::decodeName(it->path().filename().c_str());
        // Only files of the two entry kinds are removed; anything else in the folder stays.
        if (CacheFile::isNameOfKind(name, bodyExtension) ||
            CacheFile::isNameOfKind(name, headersExtension))
            entries.push_back(it->path());
    }
    if (error)
        return folderException("FailedToTraverseCacheDirectory",
                               QStringLiteral("Listing cache directory failed at path '%1'"),
                               folder);
    for (const fs::path& entry : entries) {
        // A file already gone (ENOENT) counts as removed.
        if (::unlink(entry.c_str()) != 0 && errno != ENOENT)
            return folderException("FailedToRemoveCacheFile",
                                   QStringLiteral("Failed to remove cached data at path '%1'"),
                                   folder);
    }
    return std::nullopt;
}

// --- Class-wide ---

bool QNDownloadCache::serverAllowsResponseCachingForRequest(const QNHTTPRequest& request)
{
    return CacheControl(request.responseHeaders()).allowsStoring();
}

QString QNDownloadCache::keyForRequest(const QNHTTPRequest& request)
{
    const QByteArray url = request.url().toEncoded();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(url.constData(), std::size_t(url.size()), digest, &length, EVP_md5(), nullptr) !=
        1)
        return {};
    // The MD5 digest is 16 bytes, so a key is 32 upper-case hex digits. Equal encoded URLs always
    // share one key.
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex().toUpper());
}

bool QNDownloadCache::carriesCredentials(const QNHTTPRequest& request)
{
    const HttpHeaders& headers = request.requestHeaders();
    // Any Authorization or Cookie header, or a username, counts as credentials; the value is not
    // looked at.
    return headers.contains(QStringLiteral("Authorization")) ||
           headers.contains(QStringLiteral("Cookie")) || !request.username().isEmpty();
}
