#pragma once
// The system's network state: Qt's network information (NetworkManager) when it has an answer,
// else the network interfaces: some interface other than loopback is up, running and has an
// address that is not link-local.
#include "platform/foundation/NetworkReachability.h"

class SystemNetworkReachability : public NetworkReachability {
public:
    bool isReachable() const override;
    // The interface test alone (also the fallback of isReachable).
    static bool hasActiveInterface();
};
