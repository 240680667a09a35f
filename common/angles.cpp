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
    // The separation from the cross and dot products of the two unit
    // vectors, (cos δp, 0, sin δp) and (cos δc cos Δα, cos δc sin Δα, sin δc):
    // ρ = atan2(|P × C|, P · C), accurate at every separation, where the
    // arc cosine of a number next to 1 loses its digits below an arcsecond.
    // The middle component, sin δp cos δc cos Δα − cos δp sin δc, is taken
    // as sin(δp − δc) − 2 sin δp cos δc sin²(Δα/2), free of the cancellation
    // of two nearly equal products.
    const Real crossX = sinP * cosC * Sin(deltaAlpha);
    const Real crossY = Sin(declinationPrimary - declinationCompanion) -
                        2.0 * sinP * cosC * Sqr(Sin(deltaAlpha / 2.0));
    const Real crossZ = cosP * cosC * Sin(deltaAlpha);
    const Real crossLength = Sqrt(Sqr(crossX) + Sqr(crossY) + Sqr(crossZ));
    const Real rho = ArcTan2(crossLength, cosine);
    // The position angle from the same stable components: towards east,
    // cos δc sin Δα; towards north, cos δp sin δc − sin δp cos δc cos Δα,
    // which is −crossY. (Taken as sin δc − sin δp cos ρ it is a difference
    // of nearly equal numbers, 1e-3° off at 0.01 mas.)
    // (0.0 − makes a vanishing north +0, so that one star on the other is
    // at 0°, as polarconv and hoopobs show it, not at 180°.)
    const Real theta = ArcTan2(cosC * Sin(deltaAlpha), 0.0 - crossY);
    return {ReduceDegrees(RadiansToDegrees(theta)), RadiansToDegrees(rho)};
}

}  // namespace dscalc
