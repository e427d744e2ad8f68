#pragma once
// A throttle that sets no limit and only counts the bytes it is told of: what requests use
// unless a limit is wanted.
#include "sharing/http/BandwidthThrottle.h"

#include <atomic>
#include <limits>

class UnthrottledBandwidth : public BandwidthThrottle {
public:
    bool isBandwidthThrottled() const override { return false; }
    std::uint64_t maxUploadReadLength() override
    {
        return std::numeric_limits<std::uint64_t>::max();
    }
    void incrementBandwidthUsedInLastSecond(std::uint64_t bytes) override { used_ += bytes; }

    std::uint64_t bytesUsed() const { return used_; }

private:
    std::atomic<std::uint64_t> used_{0};
};
