#include "frmephemeris.h"

#include <string>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/measures/log.h"
#include "common/measures/orbit_residuals.h"
#include "common/numbers.h"
#include "ephemeris.h"

namespace dscalc {

TfrmEphemeris::TfrmEphemeris()
    : ui::Form(DSCALC_PROGRAM_NAME, "Position Angle & Separation of a Double Star", 880, 700, 11) {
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
    // Measures against the orbit.
    SetTabOrder([this] {
        std::vector<ui::Control*> order = TabOrder();
        order.insert(order.end(), {&tblOC});
        return order;
    }());
    tblOC.SetName("Measures against the Orbit");
    SetMeasuresTips();
    ClearMeasures(
        "Calculate compares the measures log's measures of the pair named above with the orbit.");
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
    OrbitElements elements{};
    try {
        elements =
            ReadElements(edtPeriod.Text(), edtSMaxis.Text(), edtInclin.Text(), edtAscNode.Text(),
                         edtEpPeri.Text(), edtEccen.Text(), edtArgPeri.Text());
    } catch (...) {
        ClearMeasures("The elements are not valid: no measures are compared with them.");
        throw;
    }
    ShowMeasures(elements);
    const Real date = ReadNumber(edtDateObs.Text());  // decimal year

    // The whole row is worked out before any column is written, so that a
    // fault or a refusal leaves the four columns in step.
    const EphemerisRow row = EphemerisRowAt(elements, date);
    memName.Append(edtName.Text());
    memDate.Append(row.date);
    memPA.Append(row.positionAngle);
    memSep.Append(row.separation);
}

// Measures against the orbit.

std::vector<std::string> TfrmEphemeris::MeasuresHeadings() {
    return {"Epoch", "PA", "Sep", "PA (orbit)", "Sep (orbit)", "O-C PA", "O-C Sep", "Note"};
}

void TfrmEphemeris::SetMeasuresTips() {
    tblOC.SetTip(
        "the measures log's measures of the pair, each against the orbit at its epoch: the "
        "predicted PA and Sep as a row above shows them, and observed minus computed (O-C)");
}

TfrmEphemeris::PairOfMeasures TfrmEphemeris::MeasuredPair() const {
    return {edtName.Text(), "", ""};
}

void TfrmEphemeris::ClearMeasures(const std::string& why) {
    tblOC.SetRows({});
    lblOCSource.SetCaption(why);
}

void TfrmEphemeris::ShowMeasures(const OrbitElements& elements) {
    const PairOfMeasures pair = MeasuredPair();
    const bool byDesignations = !pair.wds.empty() || !pair.discoverer.empty();
    const std::string log = ShownPath(measures::LogFilePath());
    if (!byDesignations && measures::NormalisedDesignation(pair.name).empty()) {
        ClearMeasures(
            "Type the pair's discoverer or WDS designation as the Name of the Star to compare its "
            "measures with the orbit.");
        return;
    }
    std::vector<measures::Row> rows;
    try {
        rows = measures::ReadLog();
    } catch (const InputRefused&) {
        ClearMeasures("The measures log " + log + " does not read: no measures are compared.");
        return;
    } catch (const Fault&) {
        ClearMeasures("The measures log " + log + " does not read: no measures are compared.");
        return;
    }
    if (rows.empty()) {
        ClearMeasures("No measures log yet (" + log + "): no measures to compare.");
        return;
    }
    std::vector<ui::Table::Cells> cells;
    for (const measures::Row& row : rows) {
        if (byDesignations ? !measures::IsOfPair(row, pair.wds, pair.discoverer)
                           : !measures::IsNamed(row, pair.name))
            continue;
        const measures::Residual r = measures::ResidualOf(row, elements);
        using measures::Column;
        using measures::IndexOf;
        cells.push_back({row[IndexOf(Column::Epoch)], row[IndexOf(Column::PositionAngle)],
                         row[IndexOf(Column::Separation)], r.positionAngle, r.separation,
                         r.positionAngleOC, r.separationOC, r.note});
    }
    const std::string count = std::to_string(cells.size());
    lblOCSource.SetCaption(cells.empty()
                               ? "No measures of " + pair.name + " in the measures log " + log + "."
                               : count + (cells.size() == 1 ? " measure" : " measures") + " of " +
                                     pair.name + " from the measures log " + log + ".");
    tblOC.SetRows(std::move(cells));
}

}  // namespace dscalc
