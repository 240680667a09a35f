#include "precession.h"

#include <algorithm>
#include <cmath>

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

EquatorialPlace PlaceOfDate(double rightAscension, double declination, double julianDate) {
    constexpr double kRadian = 3.14159265358979323846 / 180.0;  // a degree, in radians
    const double T = (julianDate - 2451545.0) / 36525.0;        // Julian centuries from J2000
    const double arcsecond = kRadian / 3600.0;
    const double zeta = ((0.017998 * T + 0.30188) * T + 2306.2181) * T * arcsecond;
    const double z = ((0.018203 * T + 1.09468) * T + 2306.2181) * T * arcsecond;
    const double theta = ((-0.041833 * T - 0.42665) * T + 2004.3109) * T * arcsecond;
    const double alpha0 = rightAscension * 15.0 * kRadian + zeta;
    const double delta0 = declination * kRadian;
    const double a = std::cos(delta0) * std::sin(alpha0);
    const double b =
        std::cos(theta) * std::cos(delta0) * std::cos(alpha0) - std::sin(theta) * std::sin(delta0);
    const double c =
        std::sin(theta) * std::cos(delta0) * std::cos(alpha0) + std::cos(theta) * std::sin(delta0);
    double hours = (std::atan2(a, b) + z) / kRadian / 15.0;
    hours = std::fmod(hours, 24.0);
    if (hours < 0) hours += 24.0;
    if (hours >= 24.0) hours = 0;
    return {hours, std::asin(std::clamp(c, -1.0, 1.0)) / kRadian};
}

}  // namespace dscalc
