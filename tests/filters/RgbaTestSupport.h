// Comparison of working-space pixels for the filter tests.
#pragma once

#include "platform/ci/Rgba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using ci::Rgba;

namespace ci {
// Beside the type, so that the test macros find it.
inline std::ostream& operator<<(std::ostream& out, const Rgba& p)
{
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}
} // namespace ci

inline ::testing::AssertionResult nearPixel(const Rgba& actual, const Rgba& expected,
                                            float tolerance = 1e-5f)
{
    const bool near = std::fabs(actual.r - expected.r) <= tolerance &&
                      std::fabs(actual.g - expected.g) <= tolerance &&
                      std::fabs(actual.b - expected.b) <= tolerance &&
                      std::fabs(actual.a - expected.a) <= tolerance;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " is not within " << tolerance << " of " << expected;
}
