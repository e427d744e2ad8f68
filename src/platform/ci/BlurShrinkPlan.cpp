// The shrink of a wide blur (see the header).
#include "platform/ci/BlurShrinkPlan.h"

#include <algorithm>
#include <cmath>

namespace ci {

BlurShrinkPlan BlurShrinkPlan::forRadius(double radius, double leastSmallRadius)
{
    BlurShrinkPlan plan;
    // The factor doubles while the radius is at least kShrinkFromRadius, under the cap, and the
    // shrunk radius would stay at least leastSmallRadius: radius 20 with a least of 2 passes 10, 5
    // and 2.5, then stops at 8 because 20 / 16 is 1.25.
    while (radius >= kShrinkFromRadius && plan.factor < kMaximumFactor &&
           radius / (plan.factor * 2) >= leastSmallRadius)
        plan.factor *= 2;
    if (plan.factor == 1) {
        plan.smallRadius = radius;
        return plan;
    }
    const double f2 = double(plan.factor) * plan.factor;
    // With factor 8 and radius 20: 400 - 63 / 12 - 64 / 6 is about 384.08, whose square root 19.6
    // divided by 8 gives a small radius of about 2.45.
    const double variance = radius * radius - (f2 - 1) / 12.0 - f2 / 6.0;
    // A negative variance is clamped to zero, so the small blur does nothing rather than taking
    // the square root of a negative number.
    plan.smallRadius = std::sqrt(std::max(variance, 0.0)) / plan.factor;
    return plan;
}

} // namespace ci
