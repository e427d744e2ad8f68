#pragma once
// Whether the machine is on a network (the kit's ServiceUtils::connectedToNetwork asks). The
// system's answer comes from SystemNetworkReachability; tests and special set-ups install another.
// The setting "NetworkAlwaysOnline" (true) declares the machine online whatever the check says.
class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    // True when a network is reachable without first making a connection.
    virtual bool isReachable() const = 0;
};
