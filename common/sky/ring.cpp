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

namespace {

// Timings made up for a chord through the centre come back, after rounding,
// with a half chord a few units of the last place longer or shorter than the
// radius. Within this part of the radius a half chord is taken as the
// diameter's: the chord passes through the centre.
constexpr double kThroughCentre = 1e-12;

// R² − h² with the rounding of a chord through the centre taken as 0.
Real ChordExcess(Real radius, Real halfChord) {
    const Real excess = Sqr(radius) - Sqr(halfChord);
    return Abs(excess) <= 2.0 * kThroughCentre * Sqr(radius) ? Real(0.0) : excess;
}

// A step in the companion's distance below this (″) ends the search.
constexpr double kSettled = 1e-6;
// The search ends after this many steps whatever the last one was.
constexpr int kMaxSteps = 100;
// The companion's path is bracketed to this (″), far below any figure shown,
// within some 40 halvings of a ring of 600″; the halvings stop at the
// last there are in any case.
constexpr double kBracketed = 1e-9;
constexpr int kMaxHalvings = 200;

}  // namespace

std::optional<Real> CompanionDeclination(TransitSides sides, Real radius, Real primaryDeclination,
                                         Real primaryIngress, Real primaryEgress,
                                         Real companionIngress, Real companionEgress) {
    const Real primaryRad = DegreesToRadians(primaryDeclination);
    const Real primaryExcess =
        ChordExcess(radius, HalfChord(primaryRad, primaryIngress, primaryEgress));
    if (primaryExcess < 0.0) return std::nullopt;
    const Real primaryDistance = Sqrt(primaryExcess);

    // The companion's path at distance y (″) from the centre puts it at
    // δ(y) = δP + Δ(y), Δ one of y − yP, yP − y, yP + y as the sides say;
    // there its half chord is h(y) = K cos δ(y) (egress − ingress). The path
    // is found where the chord fits the ring:
    //   F(y) = y² + h(y)² − R² = 0,
    //   F'(y) = 2y + 2 h(y) h'(y),  h'(y) = −K sin δ(y) (egress − ingress) dδ/dy.
    // Over a ring's width cos δ hardly changes, so F is all but the parabola
    // (y − v)² + F(v), its vertex v a hair from the centre: v = −h h', some
    // R² tan δ / 206265 ″ (0.006″ for a ring of 60″ at 20°), on the side of
    // the centre towards the nearer pole.
    const Real radiansPerArcsec = DegreesToRadians(1.0 / 3600.0);
    const Real slope = sides == TransitSides::South ? -1.0 : 1.0;  // dΔ/dy
    const Real duration = companionEgress - companionIngress;
    const Real radiusSquared = Sqr(radius);
    const auto declinationAt = [&](Real y) {
        return primaryRad + DeclinationOffset(sides, primaryDistance, y) * radiansPerArcsec;
    };
    const auto f = [&](Real y) {
        return Sqr(y) + Sqr(HalfChord(declinationAt(y), companionIngress, companionEgress)) -
               radiusSquared;
    };
    const auto fPrime = [&](Real y) {
        const Real declination = declinationAt(y);
        const Real h = HalfChord(declination, companionIngress, companionEgress);
        const Real hPrime =
            -Real(kHalfChordRate) * Sin(declination) * duration * slope * radiansPerArcsec;
        return 2.0 * y + 2.0 * h * hPrime;
    };
    // A half chord at the centre that is the radius to the last digits or
    // so: the path through the centre.
    if (ChordExcess(radius, HalfChord(declinationAt(0.0), companionIngress, companionEgress)) ==
        0.0) {
        const Real offset = DeclinationOffset(sides, primaryDistance, 0.0);
        return DegreesToRadians(primaryDeclination + offset / 3600.0);
    }

    // The sides answered put the companion's path at y >= 0, and only there
    // is it looked for: near the centre the root on the other side (2v − y)
    // fits the timings as well, but it is the other answer's path. F(R) =
    // h(R)² >= 0, so where F(0) <= 0 a root lies in [0, R]; where F(0) > 0 the
    // side holds a root only when the vertex lies on it with F(v) <= 0, and
    // the one nearer the centre, in [0, v], is taken.
    Real low = 0.0;
    Real high = Abs(radius);
    if (f(low) > 0.0) {
        // The vertex, where F' = 0: v = −h(v) h'(v).
        Real vertex = 0.0;
        for (int step = 0; step < kMaxSteps; ++step) {
            const Real next = vertex - fPrime(vertex) / 2.0;
            const Real change = next - vertex;
            vertex = next;
            if (Abs(change) < kSettled) break;
        }
        if (vertex <= 0.0 || f(vertex) > 0.0) return std::nullopt;  // no path on this side
        high = vertex;
    }
    // Halving the bracket [low, high], F(low) > 0 >= F(high) or the other way
    // round, until it is below kBracketed.
    const bool fallsAtLow = f(low) > 0.0;
    for (int step = 0; step < kMaxHalvings && high - low > kBracketed; ++step) {
        const Real middle = (low + high) / 2.0;
        if ((f(middle) > 0.0) == fallsAtLow) {
            low = middle;
        } else {
            high = middle;
        }
    }
    const Real distance = (low + high) / 2.0;
    const Real offset = DeclinationOffset(sides, primaryDistance, distance);
    return DegreesToRadians(primaryDeclination + offset / 3600.0);
}

}  // namespace dscalc
