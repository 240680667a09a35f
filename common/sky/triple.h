// A triple star whose third star C is measured from the mid-point of the
// close pair AB rather than from the primary A.
#pragma once

#include "common/faults.h"

namespace dscalc {

struct PolarMeasure {
    Real positionAngle;  // degrees, north through east, 0 <= θ < 360
    Real separation;     // seconds of arc, 0 or more
};

// The measure of C from A, from the measure of B from A (position angle
// θ₁ in radians, separation ρ₁ in seconds of arc) and that of C from the
// mid-point of AB (θ₂ in radians, ρ₂ in seconds of arc). On the small patch
// of sky the measures span the plane suffices: AC is half of AB plus the
// mid-point to C. In a frame turned so that AB lies along its first axis,
// with h = ρ₁/2 and Δ = θ₂ − θ₁,
//   ρ₃² = h² + ρ₂² + 2hρ₂ cos Δ   (the cosine rule),
//   θ₃ = θ₁ + atan2(2hρ₂ sin Δ, 2h² + 2hρ₂ cos Δ),
// both components of the angle taken times 2h. Edges: ρ₁ = 0 (A and B
// together) gives C's own measure (θ₂, ρ₂); ρ₂ = 0 gives (θ₁, h); C falling
// on A gives a separation of 0 (rounding never takes the sum of squares
// below 0). The position angle
// comes back reduced into one turn.
PolarMeasure TripleStarFromPrimary(Real positionAngleAB, Real separationAB, Real positionAngleMidC,
                                   Real separationMidC);

}  // namespace dscalc
