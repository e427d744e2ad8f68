// RouteLookup: one request on a socket of its own per question, so that any thread may ask. A
// route the kernel refuses (no route, unreachable, prohibited) comes back as an error message and
// reads as not reachable.
#include "platform/net/RouteLookup.h"

#include "platform/net/NetlinkSocket.h"

#include <linux/rtnetlink.h>
#include <netinet/in.h>

#include <cstring>
#include <vector>

namespace {

using namespace NetworkReachabilityFlag;

struct RouteFacts {
    unsigned char type = RTN_UNSPEC;
    std::uint32_t table = RT_TABLE_UNSPEC;
    unsigned char destinationLength = 0;
    bool viaGateway = false;
};

// The payload of an IPv4 route request, naming destination when there is one.
std::vector<std::byte> routeRequest(std::optional<std::uint32_t> destination)
{
    rtmsg route{};
    route.rtm_family = AF_INET;
    route.rtm_dst_len = destination ? 32 : 0;
    std::vector<std::byte> payload(NLMSG_ALIGN(sizeof route));
    std::memcpy(payload.data(), &route, sizeof route);
    if (destination) {
        const rtattr attribute{static_cast<unsigned short>(RTA_LENGTH(sizeof *destination)),
                               RTA_DST};
        payload.resize(payload.size() + RTA_SPACE(sizeof *destination));
        std::byte* at = payload.data() + NLMSG_ALIGN(sizeof route);
        std::memcpy(at, &attribute, sizeof attribute);
        std::memcpy(at + RTA_LENGTH(0), &*destination, sizeof *destination);
    }
    return payload;
}

// Reads what matters of a route message; nothing for any other message.
std::optional<RouteFacts> routeFacts(const nlmsghdr& message)
{
    if (message.nlmsg_type != RTM_NEWROUTE || message.nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg)))
        return std::nullopt;
    const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(&message));
    RouteFacts facts{route->rtm_type, route->rtm_table, route->rtm_dst_len, false};
    int remaining = static_cast<int>(RTM_PAYLOAD(&message));
    for (const rtattr* attribute = RTM_RTA(route); RTA_OK(attribute, remaining);
         attribute = RTA_NEXT(attribute, remaining)) {
        const auto kind = attribute->rta_type;
        if (kind == RTA_GATEWAY || kind == RTA_VIA || kind == RTA_MULTIPATH)
            facts.viaGateway = true;
        if (kind == RTA_TABLE && RTA_PAYLOAD(attribute) >= sizeof facts.table)
            std::memcpy(&facts.table, RTA_DATA(attribute), sizeof facts.table);
    }
    return facts;
}

NetworkReachabilityFlags flagsOfRoute(const RouteFacts& route)
{
    if (route.type != RTN_UNICAST && route.type != RTN_LOCAL)
        return 0;
    return route.viaGateway ? Reachable : Reachable | IsDirect;
}

bool isDefaultRoute(const RouteFacts& route)
{
    return route.table == RT_TABLE_MAIN && route.destinationLength == 0 &&
           route.type == RTN_UNICAST;
}

// Asks the kernel about IPv4 routes on a socket of its own; false when it cannot be asked.
bool askKernel(std::uint16_t flags, std::optional<std::uint32_t> destination,
               const NetlinkSocket::MessageHandler& handler)
{
    auto socket = NetlinkSocket::open();
    return socket && socket->exchange(RTM_GETROUTE, NLM_F_REQUEST | flags,
                                      routeRequest(destination), handler);
}

// The kernel's choice of route to address.
std::optional<NetworkReachabilityFlags> routeTo(std::uint32_t address)
{
    NetworkReachabilityFlags flags = 0;
    const auto takeRoute = [&](const nlmsghdr& message) {
        if (const auto route = routeFacts(message))
            flags = flagsOfRoute(*route);
    };
    if (!askKernel(0, address, takeRoute))
        return std::nullopt;
    return flags;
}

// The first default route of the main table, from a listing of every IPv4 route.
std::optional<NetworkReachabilityFlags> defaultRoute()
{
    std::optional<NetworkReachabilityFlags> found;
    const auto takeRoute = [&](const nlmsghdr& message) {
        if (const auto route = routeFacts(message); route && !found && isDefaultRoute(*route))
            found = flagsOfRoute(*route);
    };
    if (!askKernel(NLM_F_DUMP, std::nullopt, takeRoute))
        return std::nullopt;
    return found.value_or(0);
}

} // namespace

std::optional<NetworkReachabilityFlags> RouteLookup::flagsForAddress(std::uint32_t address)
{
    return address == INADDR_ANY ? defaultRoute() : routeTo(address);
}
