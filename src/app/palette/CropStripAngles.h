#pragma once
// The arithmetic of the crop strip's rotation controls. The picture's angle (degrees, as the crop
// view reports it) is always the angle slider's value plus a saved coarse part; quarter turns snap
// to the next multiple of 90 in their direction, and the size fields keep a locked proportion.
// Plain functions, so that each rule can be checked case by case.
namespace CropStripAngles {

// The angle slider's range, in degrees.
inline constexpr double kSliderMinimum = -20.0;
inline constexpr double kSliderMaximum = 20.0;

// Where a left (counter-clockwise) or right quarter turn from angle lands: whole degrees within
// [-180, 180], snapped to a multiple of 90 (left: 0 -> -90, 30 -> 0, -180 -> 90; right: 30 -> 90,
// 170 -> -180).
double leftQuarterTurnTarget(double angle);
double rightQuarterTurnTarget(double angle);

// An angle split between the slider (the angle folded into [-60, 60], held to the slider's range)
// and the coarse rest, so that slider + saved is the angle (47 -> 20 + 27, 75 -> -15 + 90).
struct AngleSplit {
    double slider = 0;
    double saved = 0;
};
AngleSplit splitAngle(double angle);

// The other side of a crop size whose proportion is locked: typed / typedAspect * otherAspect,
// truncated towards zero (4:3 with a width of 1001 gives a height of 750).
long long proportionalSide(long long typed, double typedAspect, double otherAspect);

} // namespace CropStripAngles
