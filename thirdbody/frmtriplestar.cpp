#include "frmtriplestar.h"

#include "common/angles.h"
#include "common/faults.h"
#include "common/numbers.h"

namespace dscalc {

TfrmTripleStar::TfrmTripleStar()
    : ui::Form(DSCALC_PROGRAM_NAME, "Triple Star Reduction", 311, 429, 11) {
    SetTabOrder(
        {&edtABpa, &edtABsep, &edtABCpa, &edtABCsep, &btnCalc, &btnExit, &edtACpa, &edtACsep});
    edtABpa.SetName("AB: position angle");
    edtABsep.SetName("AB: separation");
    edtABCpa.SetName("C from the mid-point of AB: position angle");
    edtABCsep.SetName("C from the mid-point of AB: separation");
    edtACpa.SetName("AC: position angle");
    edtACsep.SetName("AC: separation");
}

void TfrmTripleStar::Exit() { Terminate(); }

void TfrmTripleStar::CalcAC() {
    const Real paAB = DegreesToRadians(ReadNumber(edtABpa.Text()));
    const Real sepAB = ReadNumber(edtABsep.Text());  // seconds of arc
    const Real paMidC = DegreesToRadians(ReadNumber(edtABCpa.Text()));
    const Real sepMidC = ReadNumber(edtABCsep.Text());

    // A to C is half of A to B plus the mid-point to C. In a frame turned so
    // that AB lies along the first axis, the mid-point to C makes the angle
    // `turn` with it, and (by the cosine rule) the square of AC is
    // h² + ρ² + 2hρ cos(turn), with h half of AB and ρ the mid-point to C.
    const Real turn = paMidC - paAB;
    const Real half = sepAB / 2.0;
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

    edtACpa.SetText(PositionAngleText(paAC, 3, 3));
    edtACsep.SetText(FormatFixed(sepAC, 3, 3));
}

}  // namespace dscalc
