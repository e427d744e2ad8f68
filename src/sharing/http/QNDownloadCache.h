#pragma once
// Answers to GET requests kept on disk, for requests that are given this cache (no request has one
// unless its code sets it). Under the root are two stores: "SessionStore", emptied whenever a root
// is taken, and "PermanentStore"; a request's cacheStoragePolicy picks one (0: the session). Each
// answer is two files named by the request's key, the MD5 of its URL in upper-case hex: the body
// as received and decoded ("<key>.cacheddata") and its headers as a JSON object
// ("<key>.cachedheaders"), with the time it was stored under "X-QNHTTPRequest-Fetch-date".
//
//   auto cache = QNDownloadCache::sharedCache();          // under the user's cache folder
//   auto request = QNHTTPRequest::requestWithURL(url, cache,
//   QNCacheDelegate::ReloadIfDifferentCachePolicy);
//
// Only whole 200 answers are kept, and only when the server allows it (no no-store or no-cache
// among the Cache-Control directives, no "Pragma: no-cache"). An answer to a request that carried
// credentials or cookies is never kept nor served, so one account's answer cannot reach another.
// Files are replaced whole (CacheFile), body first and headers last; an entry found damaged
// (headers that are not a JSON object of strings, a body missing or of another length than
// recorded, a file that cannot be read) is removed and counts as absent. Folders are private to the
// user (0700, owned, not links).
//
// Every operation holds the access lock (recursive, replaceable), so requests on the network
// thread and other threads may share one cache. The few failures that are raised rather than
// reported, a root that cannot be made or cleared, throw NamedException after the lock is released.
#include "platform/foundation/NamedException.h"
#include "sharing/http/QNCacheDelegate.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QNDownloadCache : public QNCacheDelegate {
public:
    using Clock = std::function<QDateTime()>;
    enum StoragePolicy { SessionStoragePolicy = 0, PermanentStoragePolicy = 1 };

    // One cache for the process, rooted at "QNHTTPRequestCache" in the user's cache folder, made on
    // first use (throws NamedException when its folders cannot be had; a later call tries again).
    static std::shared_ptr<QNDownloadCache> sharedCache();
    // now gives the current moment (injected by tests).
    explicit QNDownloadCache(Clock now = &QDateTime::currentDateTimeUtc);

    QString storagePath() const;
    // Empties the old root's session store, then takes path (made private, with its two stores;
    // no parent folders are made) and empties its session store. Throws NamedException
    // ("FileExistsAtCachePath", "FailedToCreateCacheDirectory", or those of clearing); the cache
    // then has no root and holds nothing.
    void setStoragePath(const QString& path);
    int defaultCachePolicy() const override;
    // 0 sets the default, 2.
    void setDefaultCachePolicy(int policy);
    bool shouldRespectCacheControlHeaders() const;
    void setShouldRespectCacheControlHeaders(bool respect);
    std::shared_ptr<std::recursive_mutex> accessLock() const;
    // Null gives the cache a lock of its own again.
    void setAccessLock(std::shared_ptr<std::recursive_mutex> lock);

    // The request's stored headers and body, session store first.
    std::optional<HttpHeaders> cachedHeadersForRequest(QNHTTPRequest& request) override;
    std::optional<QByteArray> cachedResponseDataForRequest(QNHTTPRequest& request);
    QString pathToCachedResponseDataForRequest(QNHTTPRequest& request) override;
    void removeCachedDataForRequest(QNHTTPRequest& request) override;
    // True when the stored copy may be used: not expired (when Cache-Control is respected), and, if
    // the request already has an answer, that answer is a 304 or names the same Etag and
    // Last-Modified as the copy.
    bool isCachedDataCurrentForRequest(QNHTTPRequest& request) override;
    // Stores the request's answer; a maxAge above 0 replaces the server's expiry by "max-age=".
    void storeResponseForRequest(QNHTTPRequest& request, double maxAgeSeconds) override;
    // Empties the store of the policy (0: session, 1: permanent). Throws NamedException
    // ("FailedToTraverseCacheDirectory", "FailedToRemoveCacheFile").
    void clearCachedResponsesForStoragePolicy(int storagePolicy) override;

    static bool serverAllowsResponseCachingForRequest(const QNHTTPRequest& request);
    static QString keyForRequest(const QNHTTPRequest& request);

private:
    struct Entry {
        QString headersPath;
        QString bodyPath;
        HttpHeaders headers;
    };
    // Holds the access lock as it was when taken, even if it is replaced meanwhile.
    struct Access {
        std::shared_ptr<std::recursive_mutex> mutex;
        std::unique_lock<std::recursive_mutex> lock;
    };
    Access access() const;

    std::optional<NamedException> takeStoragePath(const QString& path);
    std::optional<NamedException> clearStore(const QString& folder);
    QString storeFolder(int storagePolicy) const;
    std::optional<Entry> findEntry(const QNHTTPRequest& request);
    std::optional<Entry> readEntry(const QString& folder, const QString& key);
    bool shouldStore(const QNHTTPRequest& request) const;
    HttpHeaders headersToStore(const QNHTTPRequest& request, double maxAgeSeconds) const;
    bool writeEntry(const QNHTTPRequest& request, const HttpHeaders& headers);
    bool hasExpired(const HttpHeaders& headers) const;
    static bool carriesCredentials(const QNHTTPRequest& request);
    static bool validatorsMatch(const HttpHeaders& stored, const HttpHeaders& received);
    static void removeEntry(const QString& folder, const QString& key);

    Clock now_;
    mutable std::mutex lockSlot_; // guards accessLock_ itself
    std::shared_ptr<std::recursive_mutex> accessLock_;
    QString storagePath_;
    int defaultCachePolicy_ = ReloadIfDifferentCachePolicy;
    bool shouldRespectCacheControlHeaders_ = true;
};
