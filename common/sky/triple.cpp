#include "triple.h"

#include "common/angles.h"

namespace dscalc {

PolarMeasure TripleStarFromPrimary(Real positionAngleAB, Real separationAB, Real positionAngleMidC,
                                   Real separationMidC) {
    const Real& paAB = positionAngleAB;
    const Real& sepMidC = separationMidC;
    const Real turn = positionAngleMidC - paAB;
    const Real half = separationAB / 2.0;
    const Real squares = Sqr(half) + Sqr(sepMidC);
    const Real cross = (2.0 * half) * sepMidC;
    const Real along = Cos(turn) * cross;
    // The sum is (h - ρ)² at least, never below zero; rounding can leave it
    // a hair under when C falls on A, and that is a separation of 0.
    Real sumOfSquares = squares + along;
    if (sumOfSquares < 0.0) sumOfSquares = 0.0;
    const Real sepAC = Sqrt(sumOfSquares);

    // The components of AC along AB and across it, both multiplied by 2h:
    // 2h (h + ρ cos(turn)) and 2h ρ sin(turn).
    const Real across = Sin(turn) * cross;
    const Real alongAB = (squares + (Sqr(half) - Sqr(sepMidC))) + along;
    Real fromB;  // radians, from the direction of B to that of C, seen from A
    if (half == 0.0) {
        // A and B together: the mid-point is A itself, and C's own measure
        // is its measure from A.
        fromB = turn;
    } else if (alongAB != 0.0) {
        fromB = ArcTan2(across, alongAB);
    } else {
        fromB = across > 0.0 ? kPi / 2.0 : 3.0 * kPi / 2.0;
    }
    const Real paAC = RadiansToDegrees(paAB + fromB);
    return {ReduceDegrees(paAC), sepAC};
}

}  // namespace dscalc
