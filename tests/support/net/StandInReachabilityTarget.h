#pragma once
// A reachability object whose flags a test sets, from any thread; setting them asks a watching
// object to read them again. Counts its reads, so a test can wait for a recheck to have run.
#include "platform/net/NetworkReachabilityTarget.h"

#include <atomic>
#include <mutex>

namespace testsupport {

class StandInReachabilityTarget : public NetworkReachabilityTarget {
public:
    explicit StandInReachabilityTarget(std::optional<NetworkReachabilityFlags> flags = 0)
        : flags_(flags)
    {
    }

    std::optional<NetworkReachabilityFlags> flags() const override
    {
        ++reads_;
        std::lock_guard lock(mutex_);
        return flags_;
    }

    void setFlags(std::optional<NetworkReachabilityFlags> flags)
    {
        {
            std::lock_guard lock(mutex_);
            flags_ = flags;
        }
        recheckLater();
    }

    int reads() const { return reads_; }

private:
    mutable std::mutex mutex_;
    std::optional<NetworkReachabilityFlags> flags_;
    mutable std::atomic<int> reads_ = 0;
};

} // namespace testsupport
