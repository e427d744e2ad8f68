// The crop strip's angle and size arithmetic (see the header).
#include "app/palette/CropStripAngles.h"

#include "app/imageview/RotationAngles.h"

#include <algorithm>
#include <cmath>

namespace CropStripAngles {

namespace {

constexpr double kQuarter = 90.0;

// Whole degrees as the strip rounds them (single precision).
double wholeDegrees(double angle)
{
    return std::roundf(static_cast<float>(angle));
}

// +0 in place of -0, so that a snapped angle never shows as "-0°".
double withoutNegativeZero(double angle)
{
    return angle + 0.0;
}

} // namespace

double leftQuarterTurnTarget(double angle)
{
    double turned = wholeDegrees(angle - kQuarter);
    if (turned < -180.0)
        turned += 360.0;
    return withoutNegativeZero(std::ceil(turned / kQuarter) * kQuarter);
}

double rightQuarterTurnTarget(double angle)
{
    double turned = wholeDegrees(angle + kQuarter);
    if (turned >= 180.0)
        turned -= 360.0;
    return withoutNegativeZero(std::floor(turned / kQuarter) * kQuarter);
}

AngleSplit splitAngle(double angle)
{
    const double folded = RotationAngles::validateCropAngle(angle);
    const double slider = std::clamp(folded, kSliderMinimum, kSliderMaximum);
    return {slider, angle - slider};
}

long long proportionalSide(long long typed, double typedAspect, double otherAspect)
{
    if (typedAspect <= 0)
        return 0;
    return static_cast<long long>(std::trunc(double(typed) / typedAspect * otherAspect));
}

} // namespace CropStripAngles
