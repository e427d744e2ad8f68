#pragma once
// Rotation angles of the crop view. The user sees degrees; the view stores radians with the
// opposite sign. These functions snap, wrap and convert angles; they hold no state, so they can
// be checked case by case. Pi is taken in single precision wherever the view's arithmetic is.
namespace RotationAngles {

// Pi and two pi as single-precision numbers.
inline constexpr double kPi = 3.1415927410125732;
inline constexpr double kTwoPi = 6.2831854820251465;

// The angle the user sees (degrees) of a stored angle (radians, opposite sign), and back.
double publicDegrees(double storedRadians);
double storedRadians(double publicDegrees);

// The quarter below which a left or a right quarter turn starts from angle (degrees).
double leftRotationBase(double degrees);
double rightRotationBase(double degrees);

// angle snapped to the nearest quarter turn (0, 90, 180 or 270, with angle's sign).
double validateAngleForAngle(double degrees);

// A stored angle brought back within one turn: above 360 degrees it loses a turn, below -360 it
// gains one.
double withinOneTurn(double radians);
// An angle wrapped into [-pi, pi] by one step of a turn.
double wrappedIntoHalfTurn(double radians);

// The angle (degrees) moved by quarter turns into [-60, 60].
double validateCropAngle(double degrees);
// The quarter turn a rotation gesture ends on: whole quarters, plus one when more than 15
// degrees are left over, with the opposite sign (100 -> -90, 110 -> -180, -20 -> 90).
double validatedRotationDegree(double degrees);

// The degrees "kAngleDegreesChanged" carries for a stored angle (single precision).
float notifiedDegrees(double storedRadians);

} // namespace RotationAngles
