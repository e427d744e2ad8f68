#pragma once
// The process-wide accounting of the bytes that requests move, and the limit on them. The body
// stream of each request reports what it reads and asks how much it may read now; a limited
// throttle answers with the allowance left in the current second.
#include <cstdint>

class BandwidthThrottle {
public:
    virtual ~BandwidthThrottle() = default;

    virtual bool isBandwidthThrottled() const = 0;
    // Bytes a body stream may read now (meaningful while throttled).
    virtual std::uint64_t maxUploadReadLength() = 0;
    virtual void incrementBandwidthUsedInLastSecond(std::uint64_t bytes) = 0;

    // The throttle every request uses.
    static BandwidthThrottle& shared();
};
