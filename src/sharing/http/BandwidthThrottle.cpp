// BandwidthThrottle: every request and body stream shares the one limiter.
#include "sharing/http/BandwidthThrottle.h"

#include "sharing/http/BandwidthLimiter.h"

BandwidthThrottle& BandwidthThrottle::shared()
{
    return BandwidthLimiter::shared();
}
