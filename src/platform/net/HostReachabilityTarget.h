#pragma once
// Reachability of one host name: the route to its first IPv4 address that has one. The name is
// looked up when the target is made and again after each change the kernel reports; until the
// first answer, and when the name is unknown, the host is not reachable.
#include "platform/net/HostNameLookup.h"
#include "platform/net/NetworkReachabilityTarget.h"

#include <QString>

class HostReachabilityTarget : public NetworkReachabilityTarget {
public:
    // Nothing for a name that cannot be a host name.
    static std::unique_ptr<HostReachabilityTarget> create(const QString& hostName);
    ~HostReachabilityTarget() override;

    std::optional<NetworkReachabilityFlags> flags() const override;

protected:
    void networkChanged() override;

private:
    explicit HostReachabilityTarget(std::shared_ptr<HostNameLookup> lookup);

    const std::shared_ptr<HostNameLookup> lookup_;
};
