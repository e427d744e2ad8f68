#pragma once
// Reachability read from the kernel's IPv4 routes, as `ip route get` reads them: an address is
// reachable when its route delivers (to another host or to this one), and reached directly when
// that route has no gateway. The zero address stands for the internet: a default route of the
// main table. Asking sends nothing onto the network.
#include "platform/net/NetworkReachabilityFlags.h"

#include <cstdint>
#include <optional>

class RouteLookup {
public:
    RouteLookup() = delete;

    // The flags of address (network byte order); nothing when the kernel cannot be asked.
    static std::optional<NetworkReachabilityFlags> flagsForAddress(std::uint32_t address);
};
