// Rotation angles: quarter-turn bases, snapping and wrapping, as the crop view's tools use them.
#include "app/imageview/RotationAngles.h"

#include <cmath>

namespace RotationAngles {

double publicDegrees(double storedRadians)
{
    // Uses the single-precision pi, so a round trip through storedRadians matches the view's
    // arithmetic. Example: -pi/2 stored is 90 public.
    return storedRadians / -kPi * 180.0;
}

double storedRadians(double publicDegrees)
{
    return publicDegrees / 180.0 * -kPi;
}

namespace {

struct QuarterRow {
    double low;
    bool lowIncluded;
    double high;
    bool highIncluded;
    double left;
    double right;
};

// First matching row wins; anything else (exact quarters below zero, a full turn or more) is 0.
constexpr QuarterRow kQuarterRows[] = {
    {0, false, 90, true, -90, 0},         {90, true, 180, false, -180, -90},
    {180, true, 270, false, -270, -180},  {270, true, 360, false, 0, -270},
    {-90, false, 0, false, 0, 90},        {-180, false, -90, false, 90, 180},
    {-270, false, -180, false, 180, 270}, {-360, false, -270, false, 270, 0},
};

// Rows are tried in order. Example: 90 matches the first row, giving left -90 and right 0. -90
// matches no row, since every range below zero excludes it, so both bases are 0.
const QuarterRow* quarterRowFor(double a)
{
    for (const QuarterRow& row : kQuarterRows) {
        const bool aboveLow = row.lowIncluded ? a >= row.low : a > row.low;
        const bool belowHigh = row.highIncluded ? a <= row.high : a < row.high;
        if (aboveLow && belowHigh)
            return &row;
    }
    return nullptr;
}

} // namespace

double leftRotationBase(double degrees)
{
    const QuarterRow* row = quarterRowFor(degrees);
    return row ? row->left : 0;
}

double rightRotationBase(double degrees)
{
    const QuarterRow* row = quarterRowFor(degrees);
    return row ? row->right : 0;
}

double validateAngleForAngle(double degrees)
{
    // Truncation drops the fraction before the bands are compared. Example: -100 gives c = 100 and
    // base 90, so the result is -90. 350 falls in no band and gives 0.
    const double c = std::abs(std::trunc(degrees));
    double base = 0;
    if (c >= 45 && c < 135)
        base = 90;
    else if (c >= 135 && c < 225)
        base = 180;
    else if (c >= 225 && c < 315)
        base = 270;
    return degrees < 0 ? -base : base;
}

double withinOneTurn(double radians)
{
    // Compares in degrees and corrects by a single turn only, so an angle beyond two turns stays
    // outside the range.
    if (radians / kPi * 180.0 > 360.0)
        radians -= kTwoPi;
    if (radians / kPi * 180.0 < -360.0)
        radians += kTwoPi;
    return radians;
}

double wrappedIntoHalfTurn(double radians)
{
    if (radians > kPi)
        return radians - kTwoPi;
    if (radians < -kPi)
        return radians + kTwoPi;
    return radians;
}

double validateCropAngle(double degrees)
{
    // Example: 100 becomes 10, and -70 becomes 20. Exactly ±60 is left as it is.
    while (degrees < -60)
        degrees += 90;
    while (degrees > 60)
        degrees -= 90;
    return degrees;
}

double validatedRotationDegree(double degrees)
{
    // Only one turn is removed. Example: 400 becomes 40, whose magnitude is above 15, so the
    // result is -90. Exactly 90 stays a magnitude of 90 in the loop, then counts one quarter for
    // the leftover, so it gives -90.
    if (degrees >= 360)
        degrees -= 360;
    else if (degrees <= -360)
        degrees += 360;
    double magnitude = std::abs(degrees);
    int quarters = 0;
    while (magnitude > 90) {
        ++quarters;
        magnitude -= 90;
    }
    if (magnitude > 15)
        ++quarters;
    const double result = quarters * 90.0;
    return degrees > 0 ? -result : result;
}

float notifiedDegrees(double storedRadians)
{
    // Equals publicDegrees narrowed to float, the type the notification carries.
    return static_cast<float>(-storedRadians * 180.0 / kPi);
}

} // namespace RotationAngles
