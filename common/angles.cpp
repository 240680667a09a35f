#include "angles.h"

#include <cmath>

#include "numbers.h"

namespace dscalc {

Real DegreesToRadians(Real degrees) { return degrees * kPi / 180.0; }
Real RadiansToDegrees(Real radians) { return radians * 180.0 / kPi; }

Real ReduceDegrees(Real degrees) {
    double reduced = std::fmod(degrees.Value(), 360.0);
    if (reduced < 0.0) reduced += 360.0;
    // fmod is exact, but adding 360 to a tiny negative remainder rounds to
    // 360 itself; and -0 + 0 is +0.
    if (reduced >= 360.0) reduced = 0.0;
    return Real(reduced + 0.0);
}

Real WithinHalfTurn(Real degrees) {
    Real reduced = ReduceDegrees(degrees);
    if (reduced > 180.0) reduced -= 360.0;
    return reduced;
}

std::string PositionAngleText(Real degrees, int width, int decimals) {
    const Real reduced = ReduceDegrees(degrees);
    std::string text = FormatFixed(reduced, width, decimals);
    // Only a value within half a unit of the last place below 360 rounds up
    // to it; that is north, 0.
    if (reduced > 359.0 && FormatFixed(reduced, 0, decimals) == FormatFixed(360.0, 0, decimals)) {
        text = FormatFixed(0.0, width, decimals);
    }
    return text;
}

PolarCoordinates PolarFromEquatorial(Real deltaAlpha, Real declinationPrimary,
                                     Real declinationCompanion) {
    const Real sinP = Sin(declinationPrimary);
    const Real cosP = Cos(declinationPrimary);
    const Real sinC = Sin(declinationCompanion);
    const Real cosC = Cos(declinationCompanion);
    Real cosine = sinP * sinC + cosP * cosC * Cos(deltaAlpha);
    // Rounding can carry the cosine of a vanishing separation past 1.
    if (cosine > 1.0) cosine = 1.0;
    if (cosine < -1.0) cosine = -1.0;
    const Real y = Sin(deltaAlpha) * cosP * cosC;
    const Real x = sinC - sinP * cosine;
    const Real theta = ArcTan2(y, x);
    const Real rho = ArcTan2(Sqrt(1.0 - Sqr(cosine)), cosine);
    return {ReduceDegrees(RadiansToDegrees(theta)), RadiansToDegrees(rho)};
}

}  // namespace dscalc
