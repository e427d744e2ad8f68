#pragma once
// A network check with a fixed answer, for tests that install it through
// ServiceUtils::setNetworkReachability.
#include "platform/foundation/NetworkReachability.h"

namespace testsupport {

class FixedReachability : public NetworkReachability {
public:
    explicit FixedReachability(bool reachable) : reachable_(reachable) {}
    bool isReachable() const override { return reachable_; }

private:
    bool reachable_;
};

} // namespace testsupport
