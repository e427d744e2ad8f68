// PersistentConnectionPool: a short list; the transport keeps the idle sockets themselves, filed
// under each entry's id.
#include "sharing/http/PersistentConnectionPool.h"

#include "platform/net/HttpConnectionCache.h"

#include <algorithm>

namespace {

// A request keeps its connection for the next attempt while the place is the same; a connection
// that carries no sign-in yet becomes the signed-in one when the attempt brings an identity.
bool fitsPrevious(const PersistentConnection::Key& previous, const PersistentConnection::Key& next)
{
    // Example: previous identity empty, next identity "alice", all else equal: adopted equals
    // next, so the connection is kept. Previous "alice" with next "bob" or next empty fails both
    // tests, so a signed-in connection never serves another user or an unsigned attempt.
    if (previous == next)
        return true;
    PersistentConnection::Key adopted = previous;
    adopted.identity = next.identity;
    return previous.identity.isEmpty() && adopted == next;
}

} // namespace

PersistentConnectionPool& PersistentConnectionPool::shared()
{
    // Made on first use and never destroyed.
    static auto* pool = new PersistentConnectionPool;
    return *pool;
}

void PersistentConnectionPool::expireIdle(Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    // Only idle entries go; an entry a request still holds stays even past its time. An idle entry
    // with no expiry counts as expired, since hasExpired is true when expires is absent.
    std::erase_if(entries_, [&](const std::shared_ptr<PersistentConnection>& entry) {
        const bool expired = !entry->requestID && entry->hasExpired(now);
        if (expired)
            HttpConnectionCache::shared().close(entry->id);
        return expired;
    });
}

std::shared_ptr<PersistentConnection>
PersistentConnectionPool::findIdle(const PersistentConnection::Key& key) const
{
    // Searching from the back picks the most recently made matching idle entry. It takes no lock
    // itself; choose calls it with mutex_ held.
    const auto found = std::find_if(entries_.rbegin(), entries_.rend(), [&](const auto& entry) {
        return !entry->requestID && entry->key == key;
    });
    return found == entries_.rend() ? nullptr : *found;
}

std::shared_ptr<PersistentConnection>
PersistentConnectionPool::choose(const std::shared_ptr<PersistentConnection>& previous,
                                 const PersistentConnection::Key& key, std::uint64_t requestID,
                                 Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    std::shared_ptr<PersistentConnection> entry;
    // Unlike hasExpired, a previous entry with no expiry counts as not expired here.
    const bool previousExpired = previous && previous->expires && *previous->expires <= now;
    // Free means idle, or already marked by this same request, as on a later attempt of it.
    const bool previousFree =
        previous && (!previous->requestID || *previous->requestID == requestID);
    // A previous entry that does not fit or is busy, but has not expired, stays in the pool as it
    // is. An expired one is removed, which also closes its socket.
    if (previous && fitsPrevious(previous->key, key) && previousFree && !previousExpired) {
        entry = previous;
        // The key is overwritten, so an adopted identity becomes part of the entry's key from now
        // on.
        entry->key = key;
    } else if (previousExpired)
        remove(previous);
    if (!entry)
        entry = findIdle(key);
    if (!entry) {
        entry = std::make_shared<PersistentConnection>();
        // Ids start at 1, because the counter starts at 0 and is raised before use.
        entry->id = ++lastConnectionID_;
        entry->key = key;
        entries_.push_back(entry);
    }
    // While requestID is set, findIdle and expireIdle pass the entry by.
    entry->requestID = requestID;
    return entry;
}

void PersistentConnectionPool::remove(const std::shared_ptr<PersistentConnection>& entry)
{
    if (!entry)
        return;
    std::lock_guard lock(mutex_);
    // Matching is by pointer, so only this very entry goes.
    std::erase(entries_, entry);
    HttpConnectionCache::shared().close(entry->id);
}

std::vector<PersistentConnection> PersistentConnectionPool::entries() const
{
    std::lock_guard lock(mutex_);
    // Copies are made under the lock, so callers get a snapshot that later changes do not touch.
    std::vector<PersistentConnection> copies;
    for (const auto& entry : entries_)
        copies.push_back(*entry);
    return copies;
}

std::uint64_t PersistentConnectionPool::nextRequestID()
{
    std::lock_guard lock(mutex_);
    // Request ids start at 1.
    return ++lastRequestID_;
}

void PersistentConnectionPool::addRunningRequest()
{
    std::lock_guard lock(mutex_);
    ++running_;
}

void PersistentConnectionPool::removeRunningRequest()
{
    std::lock_guard lock(mutex_);
    --running_;
}

bool PersistentConnectionPool::isNetworkInUse() const
{
    std::lock_guard lock(mutex_);
    // running_ moves only through addRunningRequest and removeRunningRequest.
    return running_ > 0;
}
