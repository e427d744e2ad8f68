// BandwidthThrottle: made once, never destroyed (requests may still count while the process exits).
#include "sharing/http/BandwidthThrottle.h"

#include "sharing/http/UnthrottledBandwidth.h"

BandwidthThrottle& BandwidthThrottle::shared()
{
    static auto* throttle = new UnthrottledBandwidth;
    return *throttle;
}
