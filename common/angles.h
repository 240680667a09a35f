// Angles: degree and radian conversion, position angles kept in one turn,
// and the polar co-ordinates (position angle and separation) of one star
// seen from another, from their equatorial co-ordinates.
#pragma once

#include <string>

#include "faults.h"

namespace dscalc {

// π, the double nearest to it. Every conversion between degrees and radians
// in the suite goes through this one value (the frames' and the O−C's own
// copies hold the same double).
inline constexpr double kPi = 3.14159265358979323846;

Real DegreesToRadians(Real degrees);
Real RadiansToDegrees(Real radians);

// An angle in degrees brought into one turn, 0 <= result < 360. Negative zero
// becomes 0, and a value a hair below a whole turn, which would read 360.000
// when shown, is taken as 0: a position angle is never written as 360.
Real ReduceDegrees(Real degrees);

// An angle in degrees brought within half a turn of zero, -180 < result <=
// 180: the difference between two readings of a circle taken the short way
// round, so that 359.5 and 0.5 differ by 1 and not by 359.
Real WithinHalfTurn(Real degrees);

// A position angle as text: brought into one turn first, and 0 when the
// rounding to `decimals` places would show a whole turn (359.9996 with three
// decimals is 0.000, not 360.000).
std::string PositionAngleText(Real degrees, int width, int decimals);

// Position angle (degrees, north through east, 0 <= θ < 360) and separation
// (degrees) of a companion from its primary, from the difference in right
// ascension Δα (companion minus primary, radians) and the two declinations
// (radians), on the sphere:
//   C = cos ρ = sin δp sin δc + cos δp cos δc cos Δα
//   θ = atan2(sin Δα cos δp cos δc, sin δc − sin δp C)
//   ρ = atan2(|P × C|, C), P and C the unit vectors of the two stars,
// which keeps its precision from 0 to 180° (the arc cosine of C would lose
// all of it below about 0.3″). C is held within [−1, 1] for θ. Two identical
// positions give ρ = 0 and θ = 0; at a pole θ is measured from the meridian
// of Δα = 0.
struct PolarCoordinates {
    Real positionAngle;  // degrees
    Real separation;     // degrees
};
PolarCoordinates PolarFromEquatorial(Real deltaAlpha, Real declinationPrimary,
                                     Real declinationCompanion);

}  // namespace dscalc
