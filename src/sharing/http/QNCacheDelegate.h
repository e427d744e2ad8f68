#pragma once
// What a request asks of a response cache. A request with a cache may answer from a stored copy
// instead of the network (policy 3), send the copy's validators and keep the copy when the server
// says it is still current (policy 2), or fall back on the copy when the network fails (policy 4);
// after every completed download it hands the response to the cache to store, whatever the policy.
// How copies are stored and judged current is the cache's own business.
#include "platform/net/HttpHeaders.h"

#include <QString>

#include <optional>

class QNHTTPRequest;

class QNCacheDelegate {
public:
    enum CachePolicy {
        DefaultCachePolicy = 0,           // the cache's own default, taken when the request starts
        IgnoreCachedDataPolicy = 1,       // neither read nor validate stored copies
        ReloadIfDifferentCachePolicy = 2, // revalidate; use the copy while it is current
        OnlyLoadIfNotCachedCachePolicy = 3, // use a stored copy without going to the network
        AskServerIfModifiedCachePolicy = 4, // go to the network, use a stored copy if it fails
    };

    virtual ~QNCacheDelegate() = default;

    virtual int defaultCachePolicy() const = 0;
    // The stored copy's response headers and the path of its body; nothing / empty when none.
    virtual std::optional<HttpHeaders> cachedHeadersForRequest(QNHTTPRequest& request) = 0;
    virtual QString pathToCachedResponseDataForRequest(QNHTTPRequest& request) = 0;
    virtual bool isCachedDataCurrentForRequest(QNHTTPRequest& request) = 0;
    virtual void removeCachedDataForRequest(QNHTTPRequest& request) = 0;
    virtual void storeResponseForRequest(QNHTTPRequest& request, double maxAgeSeconds) = 0;
    virtual void clearCachedResponsesForStoragePolicy(int storagePolicy) = 0;
};
