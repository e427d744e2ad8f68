// AddressReachabilityTarget: every question goes to the kernel, which answers at once.
#include "platform/net/AddressReachabilityTarget.h"

#include "platform/net/RouteLookup.h"

std::optional<NetworkReachabilityFlags> AddressReachabilityTarget::flags() const
{
    return RouteLookup::flagsForAddress(address_);
}
