// The observing geometry of a star (zenith distance, parallactic angle, rate
// of field rotation) and the correction of a double star's measure for
// differential refraction.
#pragma once

#include <optional>

#include "common/faults.h"

namespace dscalc {

struct ObservingGeometry {
    Real zenithDistance;    // ζ, radians, 0 to π, without refraction
    Real parallacticAngle;  // q, radians, 0 <= q < 2π
    // The rate of field rotation dq/dt, degrees per hour of time; none when
    // it reaches 999.999 or is unbounded (at the zenith).
    std::optional<Real> fieldRotation;
};

// The geometry of the astronomical triangle pole, zenith, star for an
// observer at latitude φ (radians, north positive) and a star of declination
// δ (radians) at hour angle H (radians, west positive, need not be reduced):
//   cos ζ = sin φ sin δ + cos φ cos δ cos H,
//   tan q = sin H / (tan φ cos δ − sin δ cos H),
//   dq/dH = (tan φ cos δ cos H − sin δ) / (sin²H + (tan φ cos δ − sin δ cos H)²),
// the field turning by dq/dH · 15 degrees per hour. Both arguments of q are
// taken times |cos φ|, so the pole (φ = ±90°) has no tangent to divide by,
// and 1 − cos H and sin(φ − δ) are formed as they are, not as differences of
// nearly equal numbers, so the angle and the rate keep their precision next
// to the zenith. Edges: at the zenith itself (δ = φ, H = 0) ζ = 0, q = 0 (the
// value all along the meridian on the equator's side of the zenith) and there
// is no rate; on the meridian on the pole's side q = π.
ObservingGeometry GeometryOf(Real latitude, Real declination, Real hourAngle);

// Differential refraction is corrected no lower in the sky than this zenith
// distance, degrees: the series of the refraction in tan ζ does not hold
// beyond it.
inline constexpr double kRefractionLimit = 75.0;

// The constants of the refraction R = A tan ζ + B tan³ζ, seconds of arc, for
// a pressure P in millibars (p = P / 1.33322 millimetres of mercury) and a
// temperature T in °C (τ = T / (T + 273)):
//   A = 0.024 + 0.079017 p − 0.0826 p τ,  B = 0.004 − 0.0001101 p + 0.000028 p τ.
// A temperature of −273 °C is a division by zero.
struct RefractionConstants {
    Real a;  // seconds of arc
    Real b;  // seconds of arc
};
RefractionConstants RefractionConstantsFor(Real temperature, Real pressure);

// The refraction R = A tan ζ + B tan³ζ at zenith distance ζ (radians), in
// degrees: how far the atmosphere lifts a star. 0 at the zenith.
Real Refraction(const RefractionConstants& constants, Real zenithDistance);

// How differential refraction changes a measure at position angle θ
// (degrees) and separation ρ (seconds of arc), taken at zenith distance ζ
// and parallactic angle q (radians, from GeometryOf), of a star of
// declination δ (radians). With ψ = θ − q the pair's angle against the
// vertical circle:
//   Δρ = ρ (A + B)(1 + tan²ζ cos²ψ) · π/648000    seconds of arc,
//   Δθ = −(A + B)(tan²ζ sin ψ cos ψ + tan δ tan ζ sin q) / 3600    degrees,
// the first term of Δθ the turn of the pair itself, the second the turn of
// north at the lifted star. The measure without the atmosphere is θ + Δθ,
// ρ + Δρ; the formulas hold for ζ below kRefractionLimit. At the zenith
// (ζ = 0) the separation gains ρ (A + B) π/648000 and the angle is
// unchanged; δ = ±90° has a tangent of about 1.6·10¹⁶, taken as it is.
struct DifferentialRefraction {
    Real positionAngleChange;  // Δθ, degrees
    Real separationChange;     // Δρ, seconds of arc
};
DifferentialRefraction DifferentialRefractionOf(const RefractionConstants& constants,
                                                Real positionAngle, Real separation,
                                                Real zenithDistance, Real parallacticAngle,
                                                Real declination);

}  // namespace dscalc
