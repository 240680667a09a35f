#include "frmephemeris.h"

#include <string>

#include "common/numbers.h"
#include "ephemeris.h"

namespace dscalc {

TfrmEphemeris::TfrmEphemeris()
    : ui::Form(DSCALC_PROGRAM_NAME, "Position Angle & Separation of a Double Star", 393, 537, 11) {
    SetTabOrder({&edtName, &edtPeriod, &edtSMaxis, &edtInclin, &edtAscNode, &edtEpPeri, &edtEccen,
                 &edtArgPeri, &edtDateObs, &btnCalc, &btnExit, &memName, &memDate, &memPA,
                 &memSep});
    // Each element with the unit written beside its field.
    edtPeriod.SetName("Period: years");
    edtSMaxis.SetName("Semi-major Axis: arcsecs");
    edtInclin.SetName("Inclination: degrees");
    edtAscNode.SetName("Position Angle of Ascending Node: degrees");
    edtEpPeri.SetName("Epoch of Periastron: year");
    edtArgPeri.SetName("Argument of Periastron: degrees");
    edtDateObs.SetName("Date of Observation: year");
    SetTips();
}

void TfrmEphemeris::SetTips() {
    edtName.SetTip("the star's name, any text (optional); copied into the table");
    edtPeriod.SetTip("period P in years, not 0");
    edtSMaxis.SetTip("semi-major axis a in seconds of arc");
    edtInclin.SetTip("inclination i in degrees");
    edtAscNode.SetTip("position angle of the ascending node, degrees");
    edtEpPeri.SetTip("epoch of periastron T, a decimal year (1934.008)");
    edtEccen.SetTip("eccentricity e, without unit: from 0 to below 1");
    edtArgPeri.SetTip("argument of periastron, degrees");
    edtDateObs.SetTip("date of the observation, a decimal year (2025.5)");
}

void TfrmEphemeris::Exit() { Terminate(); }

void TfrmEphemeris::Calculate() {
    const OrbitElements elements =
        ReadElements(edtPeriod.Text(), edtSMaxis.Text(), edtInclin.Text(), edtAscNode.Text(),
                     edtEpPeri.Text(), edtEccen.Text(), edtArgPeri.Text());
    const Real date = ReadNumber(edtDateObs.Text());  // decimal year

    // The whole row is worked out before any column is written, so that a
    // fault or a refusal leaves the four columns in step.
    const EphemerisRow row = EphemerisRowAt(elements, date);
    memName.Append(edtName.Text());
    memDate.Append(row.date);
    memPA.Append(row.positionAngle);
    memSep.Append(row.separation);
}

}  // namespace dscalc
