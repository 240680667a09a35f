// The apparent orbit of a visual binary: where the companion stands, in
// position angle and separation, on a given date.
#pragma once

#include <cmath>
#include <optional>

#include "common/faults.h"

namespace dscalc {

// The seven Campbell elements of a visual binary's orbit.
struct OrbitElements {
    Real period;                // P, years; may be negative (the orbit run backwards in time)
    Real semiMajorAxis;         // a, seconds of arc
    Real inclination;           // i, degrees
    Real ascendingNode;         // Ω, degrees, a position angle
    Real periastronEpoch;       // T, the date of periastron passage, decimal years
    Real eccentricity;          // e, 0 <= e < 1
    Real argumentOfPeriastron;  // ω, degrees, from the node in the direction of motion
};

// Below this fraction of the semi-major axis the two stars are taken to be
// in eclipse: a separation that is 0 but for rounding, relative to the
// orbit's own size, so that an orbit of a few microarcseconds gives its
// places as one of a few seconds does. orbitpos's "Stars in eclipse" row,
// the O−C table's eclipse note and the command line's ephemeris (no row in
// eclipse) all go by this one threshold.
inline constexpr double kEclipseFraction = 1e-9;

// The mean anomaly M in radians at `date` (decimal years), brought within
// half a turn of periastron: −π < M <= π. Only the fraction of a period since
// periastron counts, and it is taken before the multiplication by 2π, so that
// a date many periods away loses no more precision than the fraction itself.
Real MeanAnomaly(Real date, Real periastronEpoch, Real period);

// The eccentric anomaly E, radians, solving Kepler's equation
//   E − e sin E = M
// for a mean anomaly 0 <= M <= π and an eccentricity 0 <= e < 1; the root
// lies in [M, π]. The residual |E − e sin E − M| is at most 10⁻¹² rad for
// every such pair, the near-parabolic orbit (e a hair below 1, M next to 0)
// included. Newton's iteration from a starting value of M + e sin M / (1 +
// sin M − sin(M + e)) settles in a few steps for ordinary orbits; where it
// does not, a Newton step safeguarded by bisection on the bracket takes
// over, started near periastron from the root of the cubic
//   (1 − e) E + e E³/6 = M
// (Kepler's equation with sin E cut after its second term), which is exact
// in the limit M → 0 and stays good as e → 1. Edges: M = 0 gives E = 0,
// e = 0 gives E = M. Nothing when M or e lies outside these ranges or is
// not finite.
std::optional<Real> SolveKepler(Real meanAnomaly, Real eccentricity);

// The companion's place relative to the primary as seen on the sky.
struct ApparentPosition {
    bool eclipse;        // separation below kEclipseFraction of a: no angle to show
    Real positionAngle;  // θ, degrees, north through east, 0 <= θ < 360; 0 in eclipse
    Real separation;     // ρ, seconds of arc; below kEclipseFraction · a in eclipse
};

// The position angle and separation of the companion at `date` (decimal
// years) from the Campbell elements, following the classical construction of
// the apparent orbit (Thiele's, as in the standard texts of astronomical
// algorithms):
//   M from the date, E from Kepler's equation,
//   true anomaly  v = 2 arctan(√((1 + e)/(1 − e)) tan(E/2)),
//   radius vector r = a (1 − e cos E),
//   tan(θ − Ω) = sin(v + ω) cos i / cos(v + ω),
//   ρ = r cos(v + ω) / cos(θ − Ω).
// θ − Ω is taken in the quadrant of (sin(v + ω) cos i, cos(v + ω)); when the
// second is 0 it is 90° for a positive first and 270° otherwise. ρ is
// formed as r √(x² + y²), safe from overflow, so an edge-on orbit (i = 90°)
// passes through ρ = 0 rather than dividing by it. A semi-major axis of 0 or
// below always reads as an eclipse. Nothing when Kepler's equation cannot be
// solved for these elements. Arithmetic faults (an overflow from extreme
// elements, a period of 0) are thrown, in the order of the steps above.
std::optional<ApparentPosition> OrbitPosition(const OrbitElements& elements, Real date);

}  // namespace dscalc
