// Reachability: the routes come from the kernel (no packet is sent to find them), host names from
// the system's resolver on a worker. Nothing here dials connections, so the connection-required
// questions answer false unless a stand-in object says otherwise.
#include "sharing/http/Reachability.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/net/AddressReachabilityTarget.h"
#include "platform/net/HostReachabilityTarget.h"

namespace {

using namespace NetworkReachabilityFlag;

// 169.254.0.0, the IPv4 link-local network, in host byte order.
constexpr in_addr_t linkLocalNetwork = 0xA9FE0000;

} // namespace

// The host name itself becomes the key, so two monitors of the same name compare equal through
// isEqual.
std::unique_ptr<Reachability> Reachability::reachabilityWithHostName(const QString& hostName)
{
    return withTarget(HostReachabilityTarget::create(hostName), hostName);
}

std::unique_ptr<Reachability> Reachability::reachabilityWithAddress(const sockaddr_in& address)
{
    // Only IPv4 is accepted. Any other family gives nothing before a target is made.
    if (address.sin_family != AF_INET)
        return nullptr;
    const in_addr_t raw = address.sin_addr.s_addr;
    return withTarget(std::make_unique<AddressReachabilityTarget>(raw), makeAddressKey(raw));
}

std::unique_ptr<Reachability> Reachability::reachabilityForInternetConnection()
{
    return withTarget(std::make_unique<AddressReachabilityTarget>(htonl(INADDR_ANY)),
                      internetConnectionKey);
}

std::unique_ptr<Reachability> Reachability::reachabilityForLocalWiFi()
{
    // linkLocalNetwork is kept in host order, so htonl turns it into the network order the target
    // expects.
    return withTarget(std::make_unique<AddressReachabilityTarget>(htonl(linkLocalNetwork)),
                      localWiFiConnectionKey);
}

QString Reachability::makeAddressKey(in_addr_t address)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
    return QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
}

std::unique_ptr<Reachability>
Reachability::withTarget(std::unique_ptr<NetworkReachabilityTarget> target, const QString& key)
{
    // A target that could not be made gives no monitor at all, rather than one that would always
    // answer not reachable.
    if (!target)
        return nullptr;
    auto monitor = std::make_unique<Reachability>(std::move(target));
    monitor->setKey(key);
    return monitor;
}

Reachability::Reachability(std::unique_ptr<NetworkReachabilityTarget> reachabilityRef)
    : reachabilityRef_(std::move(reachabilityRef))
{
}

Reachability::~Reachability()
{
    // Watching stops here because the callback captures this. A change reported after destruction
    // would otherwise post a dangling sender.
    stopNotifier();
}

QString Reachability::key() const
{
    // The mutex lets the key be read on one thread while another thread sets it.
    std::lock_guard lock(keyMutex_);
    return key_;
}

void Reachability::setKey(const QString& key)
{
    std::lock_guard lock(keyMutex_);
    key_ = key;
}

bool Reachability::startNotifier()
{
    // The flags passed to the callback are ignored. Observers ask again through
    // currentReachabilityStatus. With no target the result is false and nothing is watched.
    return reachabilityRef_ && reachabilityRef_->startWatching([this](NetworkReachabilityFlags) {
        NotificationCenter::defaultCenter().post(changedNotification, this);
    });
}

void Reachability::stopNotifier()
{
    if (reachabilityRef_)
        reachabilityRef_->stopWatching();
}

Reachability::NetworkStatus Reachability::currentReachabilityStatus() const
{
    return networkStatusForFlags(reachabilityFlags());
}

Reachability::NetworkStatus
Reachability::networkStatusForFlags(NetworkReachabilityFlags flags) const
{
    if (!(flags & Reachable))
        return NotReachable;
    // Every monitor except the link-local one answers 1 as soon as the Reachable bit is set.
    if (key() != localWiFiConnectionKey)
        return ReachableViaWWAN;
    // The link-local monitor also needs IsDirect, meaning the route needs no gateway. If Reachable
    // is set but IsDirect is not, it reads as not reachable.
    return (flags & IsDirect) ? ReachableViaWiFi : NotReachable;
}

bool Reachability::isReachable() const
{
    return currentReachabilityStatus() != NotReachable;
}

bool Reachability::isReachableViaWWAN() const
{
    return currentReachabilityStatus() == ReachableViaWWAN;
}

bool Reachability::isReachableViaWiFi() const
{
    return currentReachabilityStatus() == ReachableViaWiFi;
}

bool Reachability::isConnectionRequired() const
{
    return hasFlags(ConnectionRequired);
}

bool Reachability::isConnectionOnDemand() const
{
    // hasFlags needs both bits together. ConnectionOnTraffic without ConnectionRequired gives
    // false.
    return hasFlags(ConnectionRequired | ConnectionOnTraffic);
}

bool Reachability::isInterventionRequired() const
{
    return hasFlags(ConnectionRequired | InterventionRequired);
}

NetworkReachabilityFlags Reachability::reachabilityFlags() const
{
    // Flags that cannot be read become 0, so every status question then answers not reachable.
    return reachabilityRef_ ? reachabilityRef_->flags().value_or(0) : 0;
}

bool Reachability::isEqual(const Reachability& other) const
{
    const QString mine = key();
    // A null key is never equal to anything, not even to another monitor with a null key.
    return !mine.isNull() && mine == other.key();
}

bool Reachability::hasFlags(NetworkReachabilityFlags wanted) const
{
    return (reachabilityFlags() & wanted) == wanted;
}
