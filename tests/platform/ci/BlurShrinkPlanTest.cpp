// The shrink of wide blurs: the largest power of two that leaves the least small radius asked
// for (2 for "CIGaussianBlur", 3 for the tonal filters' wide blurs), none below a radius of 6,
// and a small radius that makes up the rest of the deviation.
#include "platform/ci/BlurShrinkPlan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ci::BlurShrinkPlan;

TEST(BlurShrinkPlan, ShrinksByTheLargestPowerOfTwoThatLeavesTheLeastRadius)
{
    struct Case {
        double radius;
        double leastSmallRadius;
        int factor;
    };
    const Case cases[] = {
        {0.5, 2, 1},
        {4, 2, 1},
        {5.9, 2, 1},
        {6, 2, 2},
        {7.9, 2, 2},
        {8, 2, 4},
        {40, 2, 16},
        {0.5, 3, 1},
        {2.9, 3, 1},
        {6, 3, 2},
        {11.9, 3, 2},
        {12, 3, 4},
        {40, 3, 8},
        {100, 3, 32},
        {102.4, 3, 32},
        {200, 3, 64},
        {1e30, 3, BlurShrinkPlan::kMaximumFactor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlurShrinkPlan::forRadius(c.radius, c.leastSmallRadius).factor, c.factor)
            << c.radius << " with at least " << c.leastSmallRadius;
}

TEST(BlurShrinkPlan, TheSmallBlurMakesUpTheRestOfTheDeviation)
{
    // Unshrunk, the blur is the radius itself.
    EXPECT_EQ(BlurShrinkPlan::forRadius(3, 2).smallRadius, 3);
    // Shrunk by 4, the box (15 / 12) and the upscale (16 / 6) take part of the variance.
    const BlurShrinkPlan plan = BlurShrinkPlan::forRadius(12, 3);
    ASSERT_EQ(plan.factor, 4);
    EXPECT_DOUBLE_EQ(plan.smallRadius, std::sqrt(144 - 15.0 / 12 - 16.0 / 6) / 4);
}

} // namespace
