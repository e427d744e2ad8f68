// Angles of the crop view: quarter-turn bases, snapping, wrapping and the gesture's quarter.
#include "app/imageview/RotationAngles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace RotationAngles;

// Each row pairs a crop-view angle in degrees with the bases expected for a left and a right
// quarter turn. For example, 100 gives -180 and -90, 270 gives 0 and -270, and -200 gives 180 and
// 270.
TEST(RotationAngles, QuarterTurnBasesFollowTheRangeTable)
{
    struct Case {
        double angle;
        double left;
        double right;
    };
    const Case cases[] = {
        {0, 0, 0},         {10, -90, 0},    {90, -90, 0},   {100, -180, -90}, {180, -270, -180},
        {269, -270, -180}, {270, 0, -270},  {359, 0, -270}, {360, 0, 0},      {-10, 0, 90},
        {-90, 0, 0},       {-100, 90, 180}, {-180, 0, 0},   {-200, 180, 270}, {-300, 270, 0},
        {-360, 0, 0},      {720, 0, 0},
    };
    // The angle is streamed into every failure, so a broken row names itself even though both
    // checks share one loop.
    for (const Case& c : cases) {
        EXPECT_EQ(leftRotationBase(c.angle), c.left) << "angle " << c.angle;
        EXPECT_EQ(rightRotationBase(c.angle), c.right) << "angle " << c.angle;
    }
    // From an unrotated picture a left turn targets 90 and a right turn -90.
    EXPECT_EQ(leftRotationBase(0) + 90, 90);
    EXPECT_EQ(rightRotationBase(0) - 90, -90);
}

TEST(RotationAngles, ValidateAngleForAngleSnapsToTheNearestQuarterWithTheSign)
{
    // Angles from 45 upward snap to the next quarter: 44.9 gives 0 but 45 gives 90. Angles of 315
    // and past wrap to 0, as 400 does. Negative angles keep their sign, so -45 gives -90 while
    // -316 wraps back to 0.
    const std::pair<double, double> cases[] = {
        {0, 0},       {44.9, 0},  {45, 90},     {134, 90},    {135, 180},
        {224.5, 180}, {225, 270}, {314, 270},   {315, 0},     {400, 0},
        {-44, 0},     {-45, -90}, {-180, -180}, {-300, -270}, {-316, 0},
    };
    for (const auto& [angle, snapped] : cases)
        EXPECT_EQ(validateAngleForAngle(angle), snapped) << "angle " << angle;
}

TEST(RotationAngles, StoredAnglesAreRadiansWithTheOppositeSign)
{
    // Stored values are radians with the sign flipped, so 90 degrees is kept as -pi/2. Both
    // readings back undo the flip; notifiedDegrees hands its result over as a float.
    EXPECT_NEAR(storedRadians(90), -kPi / 2, 1e-12);
    EXPECT_NEAR(publicDegrees(storedRadians(-37.5)), -37.5, 1e-9);
    EXPECT_FLOAT_EQ(notifiedDegrees(storedRadians(12)), 12.0f);
}

TEST(RotationAngles, RotateKeepsAngleWithinOneTurn)
{
    // withinOneTurn works in radians, hence the degree factor. 370 and -370 come down to 10 and
    // -10, keeping their sign, while exactly 360 stays 360, so only values past a full turn are
    // reduced.
    const double degree = kPi / 180;
    EXPECT_NEAR(withinOneTurn(370 * degree) / degree, 10, 1e-4);
    EXPECT_NEAR(withinOneTurn(-370 * degree) / degree, -10, 1e-4);
    EXPECT_NEAR(withinOneTurn(360 * degree) / degree, 360, 1e-9);
    // A value beyond a half turn moves by one full turn into the other side: pi+0.5 becomes
    // 0.5-pi. A value already inside, such as 1.0, comes back exactly.
    EXPECT_NEAR(wrappedIntoHalfTurn(kPi + 0.5), 0.5 - kPi, 1e-12);
    EXPECT_NEAR(wrappedIntoHalfTurn(-kPi - 0.5), kPi - 0.5, 1e-12);
    EXPECT_EQ(wrappedIntoHalfTurn(1.0), 1.0);
}

TEST(RotationAngles, CropAngleAndGestureQuarter)
{
    // 60 is kept, but 61 loses 90 to become -29 and -61 gains 90 to become 29. Larger angles land
    // in the same band: 100, -200 and 170 give 10, -20 and -10.
    const std::pair<double, double> cropCases[] = {{0, 0},    {60, 60},    {61, -29}, {-61, 29},
                                                   {100, 10}, {-200, -20}, {170, -10}};
    for (const auto& [angle, expected] : cropCases)
        EXPECT_DOUBLE_EQ(validateCropAngle(angle), expected) << "angle " << angle;

    // The expected quarter has the opposite sign to the gesture. It switches between 15 and 16
    // degrees and between 100 and 110, and is kept within one turn, so -200 gives 270 and -380
    // gives 90.
    const std::pair<double, double> gestureCases[] = {{100, -90},  {110, -180}, {-20, 90},
                                                      {0, 0},      {15, 0},     {16, -90},
                                                      {-200, 270}, {370, 0},    {-380, 90}};
    for (const auto& [angle, expected] : gestureCases)
        EXPECT_DOUBLE_EQ(validatedRotationDegree(angle), expected) << "angle " << angle;
}

} // namespace
