#include "ring.h"

#include "common/angles.h"

namespace dscalc {

Real HalfChord(Real declination, Real ingress, Real egress) {
    return kHalfChordRate * Cos(declination) * (egress - ingress);
}

Real RingRadius(Real northDeclination, Real southDeclination, Real northIngress, Real northEgress,
                Real southIngress, Real southEgress) {
    const Real spacing = northDeclination - southDeclination;  // degrees
    const Real cosNorth = Cos(DegreesToRadians(northDeclination));
    const Real cosSouth = Cos(DegreesToRadians(southDeclination));
    // The half-chord rate in degrees per second of time, as the spacing is
    // in degrees.
    const Real rate = Real(kHalfChordRate) / 3600.0;
    const Real a = cosNorth * (northEgress - northIngress);
    const Real b = cosSouth * (southEgress - southIngress);
    const Real p = (b + a) * rate / spacing;
    const Real q = (b - a) * rate / spacing;
    const Real u = 1.0 / Sqrt(Sqr(p) + 1.0);
    const Real v = 1.0 / Sqrt(Sqr(q) + 1.0);
    return (3600.0 * spacing) / (2.0 * u * v);
}

std::optional<Real> ChordDistance(Real radius, Real halfChord) {
    const Real radiusSquared = Sqr(radius);
    const Real halfSquared = Sqr(halfChord);
    if (halfSquared > radiusSquared) return std::nullopt;
    return Sqrt(radiusSquared - halfSquared);
}

Real DeclinationOffset(TransitSides sides, Real primaryDistance, Real companionDistance) {
    switch (sides) {
    case TransitSides::North:
        return companionDistance - primaryDistance;
    case TransitSides::South:
        return primaryDistance - companionDistance;
    case TransitSides::Opposite:
        break;
    }
    return primaryDistance + companionDistance;
}

std::optional<Real> CompanionDeclination(TransitSides sides, Real radius, Real primaryDeclination,
                                         Real primaryIngress, Real primaryEgress,
                                         Real companionIngress, Real companionEgress) {
    const Real primaryRad = DegreesToRadians(primaryDeclination);
    const auto primaryDistance =
        ChordDistance(radius, HalfChord(primaryRad, primaryIngress, primaryEgress));
    if (!primaryDistance) return std::nullopt;
    auto companionDistance =
        ChordDistance(radius, HalfChord(primaryRad, companionIngress, companionEgress));
    if (!companionDistance) return std::nullopt;
    Real offset = DeclinationOffset(sides, *primaryDistance, *companionDistance);
    Real companionRad = DegreesToRadians(primaryDeclination + offset / 3600.0);
    companionDistance =
        ChordDistance(radius, HalfChord(companionRad, companionIngress, companionEgress));
    if (!companionDistance) return std::nullopt;
    offset = DeclinationOffset(sides, *primaryDistance, *companionDistance);
    return DegreesToRadians(primaryDeclination + offset / 3600.0);
}

}  // namespace dscalc
