#include "precession.h"

#include "common/angles.h"

namespace dscalc {

Real PrecessPositionAngle(Real rightAscension, Real declination, Real properMotion,
                          Real positionAngle, Real initialDate, Real finalDate) {
    const Real& alpha = rightAscension;
    const Real& delta = declination;
    const Real T = (finalDate - 2000.0) / 100.0;
    const Real t = (initialDate - finalDate) / 100.0;

    // μ sin δ mas per year over 100 t years, in degrees.
    const Real properMotionTurn = properMotion * Sin(delta) * t / 36000.0;

    // z and θ in seconds of arc, in nested form.
    const Real zSeconds = ((0.018203 * t + (0.000066 * T + 1.09468)) * t +
                           ((-0.000139 * T + 1.39656) * T + 2306.2181)) *
                          t;
    const Real thetaSeconds = ((-0.041833 * t - (0.000217 * T + 0.42665)) * t +
                               (2004.3109 - (0.000217 * T + 0.8533) * T)) *
                              t;
    const Real z = DegreesToRadians(zSeconds / 3600.0);
    const Real theta = DegreesToRadians(thetaSeconds / 3600.0);

    const Real numerator = Sin(alpha - z) * Sin(theta);
    const Real denominator = Cos(delta) * Cos(theta) + Sin(delta) * Sin(theta) * Cos(alpha - z);
    Real p;
    if (denominator != 0.0) {
        p = ArcTan2(numerator, denominator);
        if (p < 0.0) p += 2.0 * kPi;
    } else {
        // With the numerator 0 too the direction is undefined: 0/0, the
        // invalid operation.
        p = (kPi / 2.0) * numerator / Abs(numerator);
    }
    return ReduceDegrees(positionAngle - RadiansToDegrees(p) - properMotionTurn);
}

}  // namespace dscalc
