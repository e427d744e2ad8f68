#pragma once
// The kept-alive connections of all requests, in the order they were made, and the count of
// requests on the network now. Everything is guarded by one recursive lock, which callers also
// hold around several steps. Removing an entry closes its idle connection.
#include "sharing/http/PersistentConnection.h"

#include <memory>
#include <mutex>
#include <vector>

class PersistentConnectionPool {
public:
    using Clock = PersistentConnection::Clock;

    static PersistentConnectionPool& shared();

    std::recursive_mutex& mutex() { return mutex_; }

    // Removes the idle entries whose time has passed.
    void expireIdle(Clock::time_point now);
    // The entry for a request with requestID: its previous one while that still fits the key and
    // has not expired (an expired one is removed; one without identity takes the key's identity,
    // as a connection does when an attempt signs it in); else the last idle entry with the key;
    // else a new entry. The entry is marked as used by the request.
    std::shared_ptr<PersistentConnection>
    choose(const std::shared_ptr<PersistentConnection>& previous,
           const PersistentConnection::Key& key, std::uint64_t requestID, Clock::time_point now);
    void remove(const std::shared_ptr<PersistentConnection>& entry);
    std::vector<PersistentConnection> entries() const;

    std::uint64_t nextRequestID();
    void addRunningRequest();
    void removeRunningRequest();
    bool isNetworkInUse() const;

private:
    std::shared_ptr<PersistentConnection> findIdle(const PersistentConnection::Key& key) const;

    mutable std::recursive_mutex mutex_;
    std::vector<std::shared_ptr<PersistentConnection>> entries_;
    std::uint64_t lastConnectionID_ = 0;
    std::uint64_t lastRequestID_ = 0;
    int running_ = 0;
};
