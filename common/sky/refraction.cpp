#include "refraction.h"

#include "common/angles.h"

namespace dscalc {

namespace {

constexpr double kHighRotation = 999.999;  // degrees per hour

}  // namespace

ObservingGeometry GeometryOf(Real latitude, Real declination, Real hourAngle) {
    const Real sinPhi = Sin(latitude), cosPhi = Cos(latitude);
    const Real sinDelta = Sin(declination), cosDelta = Cos(declination);
    const Real sinH = Sin(hourAngle);
    // 1 − cos H and sin(φ − δ), taken as they are rather than as differences
    // of numbers next to 1 and of equal products: near the zenith both are
    // small, and the angle and the rate there are their ratios.
    const Real versine = 2 * Sqr(Sin(hourAngle / 2));
    const Real offMeridian = Sin(latitude - declination);

    // cos ζ = cos(φ − δ) − cos δ cos φ (1 − cos H). Next to the zenith
    // rounding can carry the cosine a hair past 1.
    Real cosZeta = Cos(latitude - declination) - cosDelta * cosPhi * versine;
    if (cosZeta > 1.0) cosZeta = 1.0;
    if (cosZeta < -1.0) cosZeta = -1.0;

    // q = atan2(sin H, D), D = tan φ cos δ − sin δ cos H, with both arguments
    // taken times |cos φ|.
    const Real side = cosPhi < 0.0 ? -1.0 : 1.0;
    const Real y = Abs(cosPhi) * sinH;
    const Real x = side * (offMeridian + cosPhi * sinDelta * versine);
    Real q = 0.0;
    if (x != 0.0 || y != 0.0) q = ArcTan2(y, x);
    if (q < 0.0) q = q + 2 * kPi;

    // dq/dH taken times cos²φ above and below, and 15° of hour angle to the
    // hour. Compared before dividing: next to the zenith both terms vanish
    // together.
    const Real numerator = 15 * (offMeridian - sinPhi * cosDelta * versine) * cosPhi;
    const Real denominator = Sqr(x) + Sqr(y);
    std::optional<Real> rotation;
    if (Abs(numerator) < kHighRotation * denominator) rotation = numerator / denominator;
    return {ArcCos(cosZeta), q, rotation};
}

RefractionConstants RefractionConstantsFor(Real temperature, Real pressure) {
    const Real p = pressure / 1.33322;  // millimetres of mercury
    const Real tau = temperature / (temperature + 273);
    const Real a = 0.024 + 0.079017 * p - 0.0826 * p * tau;
    const Real b = 0.004 - 0.0001101 * p + 0.000028 * p * tau;
    return {a, b};
}

Real Refraction(const RefractionConstants& constants, Real zenithDistance) {
    const Real tanZeta = Tan(zenithDistance);
    return (constants.a * tanZeta + constants.b * tanZeta * Sqr(tanZeta)) / 3600;
}

DifferentialRefraction DifferentialRefractionOf(const RefractionConstants& constants,
                                                Real positionAngle, Real separation,
                                                Real zenithDistance, Real parallacticAngle,
                                                Real declination) {
    const Real& a = constants.a;
    const Real& b = constants.b;
    const Real& q = parallacticAngle;
    const Real tanZeta = Tan(zenithDistance);
    const Real psi = DegreesToRadians(positionAngle) - q;
    const Real sinPsi = Sin(psi), cosPsi = Cos(psi);
    // Refraction shortens the component along the vertical most; 648000
    // seconds of arc are π radians.
    const Real separationChange =
        separation * (a + b) * (1 + Sqr(tanZeta) * Sqr(cosPsi)) * kPi / 648000;
    const Real angleChange =
        -(a + b) * (Sqr(tanZeta) * sinPsi * cosPsi + Tan(declination) * tanZeta * Sin(q)) / 3600;
    return {angleChange, separationChange};
}

}  // namespace dscalc
