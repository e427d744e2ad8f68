#pragma once
// How a target can be reached, as bits. The routes we read can only say whether a target has a
// route and whether that route needs a router: nothing here dials a connection on demand, so the
// connection-required family of bits is never set by the system (a stand-in in a test may set it).
#include <cstdint>

using NetworkReachabilityFlags = std::uint32_t;

namespace NetworkReachabilityFlag {
// The target has a usable route (to another host or to this one).
constexpr NetworkReachabilityFlags Reachable = 1u << 0;
// The route reaches the target on the link itself, without a gateway.
constexpr NetworkReachabilityFlags IsDirect = 1u << 1;
// A connection would first have to be made.
constexpr NetworkReachabilityFlags ConnectionRequired = 1u << 2;
// That connection would be made by the first traffic to the target.
constexpr NetworkReachabilityFlags ConnectionOnTraffic = 1u << 3;
// That connection needs the user (a password, a dial-up prompt).
constexpr NetworkReachabilityFlags InterventionRequired = 1u << 4;
} // namespace NetworkReachabilityFlag
