// HostReachabilityTarget: a change is reported at once from the addresses already known, and
// again when the new lookup answers, so a slow name server delays only what it alone decides.
#include "platform/net/HostReachabilityTarget.h"

#include "platform/net/RouteLookup.h"

std::unique_ptr<HostReachabilityTarget> HostReachabilityTarget::create(const QString& hostName)
{
    auto lookup = HostNameLookup::create(hostName);
    if (!lookup)
        return nullptr;
    std::unique_ptr<HostReachabilityTarget> target(new HostReachabilityTarget(std::move(lookup)));
    target->lookup_->lookUp();
    return target;
}

HostReachabilityTarget::HostReachabilityTarget(std::shared_ptr<HostNameLookup> lookup)
    : lookup_(std::move(lookup))
{
    lookup_->setAnswerHandler([this] { recheckLater(); });
}

HostReachabilityTarget::~HostReachabilityTarget()
{
    // The lookup may outlive this target on its worker: it must not call back any more.
    lookup_->setAnswerHandler(nullptr);
}

std::optional<NetworkReachabilityFlags> HostReachabilityTarget::flags() const
{
    const auto addresses = lookup_->addresses();
    if (!addresses)
        return 0;
    for (const std::uint32_t address : *addresses) {
        const auto flags = RouteLookup::flagsForAddress(address);
        if (!flags || (*flags & NetworkReachabilityFlag::Reachable))
            return flags;
    }
    return 0;
}

void HostReachabilityTarget::networkChanged()
{
    lookup_->lookUp();
    // Last: reporting may destroy this target.
    NetworkReachabilityTarget::networkChanged();
}
