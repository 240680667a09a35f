#include "frmtriplestar.h"

#include "common/angles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/sky/triple.h"

namespace dscalc {

TfrmTripleStar::TfrmTripleStar()
    : ui::Form(DSCALC_PROGRAM_NAME, "Triple Star Reduction", 311, 429, 11) {
    SetTabOrder(
        {&edtABpa, &edtABsep, &edtABCpa, &edtABCsep, &edtACpa, &edtACsep, &btnCalc, &btnExit});
    edtABpa.SetName("AB: position angle: degrees");
    edtABsep.SetName("AB: separation: arcsecs");
    edtABCpa.SetName("C from the mid-point of AB: position angle: degrees");
    edtABCsep.SetName("C from the mid-point of AB: separation: arcsecs");
    edtACpa.SetName("AC: position angle: degrees");
    edtACsep.SetName("AC: separation: arcsecs");
    SetTips();
}

void TfrmTripleStar::SetTips() {
    edtABpa.SetTip("position angle of B from A, degrees");
    edtABsep.SetTip("separation of B from A, seconds of arc");
    edtABCpa.SetTip("position angle of C from the mid-point of AB, degrees");
    edtABCsep.SetTip("separation of C from the mid-point of AB, seconds of arc");
}

void TfrmTripleStar::Exit() { Terminate(); }

void TfrmTripleStar::CalcAC() {
    const Real paAB = DegreesToRadians(ReadNumber(edtABpa.Text()));
    const Real sepAB = ReadNumber(edtABsep.Text());  // seconds of arc
    const Real paMidC = DegreesToRadians(ReadNumber(edtABCpa.Text()));
    const Real sepMidC = ReadNumber(edtABCsep.Text());

    const PolarMeasure ac = TripleStarFromPrimary(paAB, sepAB, paMidC, sepMidC);
    edtACpa.SetText(PositionAngleText(ac.positionAngle, 3, 3));
    edtACsep.SetText(FormatFixed(ac.separation, 3, 3));
}

}  // namespace dscalc
