// The ring micrometer: stars drift across a ring in the focal plane with the
// diurnal motion, and the time from ingress to egress measures the chord
// their path cuts across the ring. Durations are in seconds of time,
// distances on the sky in seconds of arc unless said otherwise.
#pragma once

#include <optional>

#include "common/faults.h"

namespace dscalc {

// The Earth turns once relative to the fixed stars in one stellar day of
// 86164.0989 seconds of time, so a star on the equator drifts 1296000″ in
// that time: 15.041067178656 seconds of arc per second of time. A star of
// declination δ drifts at that rate times cos δ, and since the ring is timed
// from ingress to egress, half the rate times the duration is HALF the chord:
//   half chord (″) = kHalfChordRate · cos δ · (egress − ingress) (s).
// Written out to these digits rather than worked out from the stellar day:
// hoopsize's radius and hoopobs's offsets, shown to their last decimal, and
// the tests that hold them come from this very double.
inline constexpr double kHalfChordRate = 15.041067178656 / 2.0;  // 7.520533589328 ″/s

// The half chord (″) cut by a star of declination δ (radians) timed from
// ingress to egress (seconds of time). Negative when the egress was typed
// before the ingress; 0 at a pole, where a star does not drift.
Real HalfChord(Real declination, Real ingress, Real egress);

// The ring's radius (″) from one set of timings of two stars whose paths
// cross the ring on either side of its centre or on the same side: the
// northerly star at declination δN, the southerly at δS (degrees, δN ≠ δS).
// Their half chords hN and hS (degrees) are two parallel chords a distance
// D = δN − δS apart on a circle of radius R, so R² = hN² + xN² = hS² + xS²
// with xS − xN = D, which gives
//   R = (D / 2) · √(1 + ((hS + hN) / D)²) · √(1 + ((hS − hN) / D)²).
// The sign of D stays with R: a negative radius tells the observer the two
// stars were entered the wrong way round. D = 0 is a division by zero.
Real RingRadius(Real northDeclination, Real southDeclination, Real northIngress, Real northEgress,
                Real southIngress, Real southEgress);

// On which sides of the ring's centre the paths of the two stars crossed.
enum class TransitSides { North, South, Opposite };

// The companion's declination minus the primary's (″) from the distances of
// their paths from the ring's centre. On opposite sides the companion is
// taken as the northern star.
Real DeclinationOffset(TransitSides sides, Real primaryDistance, Real companionDistance);

// The declination (radians) of a companion whose declination is unknown,
// from one set of ring transits of it and of a primary of known declination
// δP (degrees) through a ring of radius R (″). The primary's path lies at
// yP = √(R² − hP²) from the centre. The companion's half chord hC needs its
// own declination, δP plus the offset its distance yC gives, so yC is found
// where yC² + hC(yC)² = R² holds, by halving a bracket to 1e-9″. The
// distance is kept on the side of the centre the answer names (yC >= 0):
// within some R² tan δ / 206265 ″ of the centre (0.006″ for a ring of 60″ at
// 20°, 0.1″ at 80°, more for a wide ring) the path on the other side fits
// the timings too, but it is another answer's. Where that side holds two
// paths, the one nearer the centre is taken. A half chord within 1e-12 of
// its length of the radius is taken as the radius: the path through the
// centre, on either side. Nothing when the primary's half chord is longer
// than the radius, or when no path of the companion on the side answered
// fits the ring.
std::optional<Real> CompanionDeclination(TransitSides sides, Real radius, Real primaryDeclination,
                                         Real primaryIngress, Real primaryEgress,
                                         Real companionIngress, Real companionEgress);

}  // namespace dscalc
