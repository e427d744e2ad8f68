#pragma once
// Reachability of one IPv4 address, read from the kernel's route to it; the zero address stands
// for the internet (a default route).
#include "platform/net/NetworkReachabilityTarget.h"

#include <cstdint>

class AddressReachabilityTarget : public NetworkReachabilityTarget {
public:
    // address in network byte order.
    explicit AddressReachabilityTarget(std::uint32_t address) : address_(address) {}

    std::optional<NetworkReachabilityFlags> flags() const override;
    std::uint32_t address() const { return address_; }

private:
    const std::uint32_t address_;
};
