#pragma once
// A network check that answers what the test says, installed with
// ServiceUtils::setNetworkReachability (and removed again with nullptr).
#include "kit/NetworkReachability.h"

class FixedReachability : public NetworkReachability {
public:
    explicit FixedReachability(bool reachable) : reachable_(reachable) {}
    bool isReachable() const override { return reachable_; }

private:
    bool reachable_;
};
