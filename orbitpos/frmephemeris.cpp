#include "frmephemeris.h"

#include <optional>
#include <string>

#include "common/angles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/sky/orbit.h"
#include "common/ui/dialogs.h"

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
    const Real period = ReadNumber(edtPeriod.Text());  // years
    if (period == 0.0) {
        ShowMessageBox("The period can not be zero", "Divide by zero error");
        return;
    }
    const Real semiMajorAxis = ReadNumber(edtSMaxis.Text());   // seconds of arc
    const Real inclination = ReadNumber(edtInclin.Text());     // degrees
    const Real ascendingNode = ReadNumber(edtAscNode.Text());  // degrees, position angle
    const Real periastron = ReadNumber(edtEpPeri.Text());      // decimal year
    const Real e = ReadNumber(edtEccen.Text());
    if (Floor(e) != 0.0) {
        ShowMessageBox("The eccentricity must lie in the range [0,1) ", "Erroneous input value");
        return;
    }
    const Real argumentOfPeriastron = ReadNumber(edtArgPeri.Text());  // degrees
    const Real date = ReadNumber(edtDateObs.Text());                  // decimal year

    // The whole row is worked out before any column is written, so that a
    // fault or a refusal leaves the four columns in step.
    const std::string dateText = FormatFixed(date, 4, 4);
    const OrbitElements elements{
        period, semiMajorAxis, inclination, ascendingNode, periastron, e, argumentOfPeriastron};
    const std::optional<ApparentPosition> position = OrbitPosition(elements, date);
    if (!position) {
        ShowMessageBox("Kepler's equation did not converge for these elements. ",
                       "Erroneous input value");
        return;
    }
    std::string paText = "Stars in";
    std::string sepText = "eclipse";
    if (!position->eclipse) {
        paText = PositionAngleText(position->positionAngle, 3, 3);
        sepText = FormatFixed(position->separation, 3, 3);
    }

    memName.Append(edtName.Text());
    memDate.Append(dateText);
    memPA.Append(paText);
    memSep.Append(sepText);
}

}  // namespace dscalc
