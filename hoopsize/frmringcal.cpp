#include "frmringcal.h"

#include <string>
#include <vector>

#include "common/faults.h"
#include "common/numbers.h"
#include "common/sky/ring.h"
#include "common/ui/dialogs.h"
#include "common/ui/field_readers.h"

namespace dscalc {

TfrmRingCalibration::TfrmRingCalibration()
    : ui::Form(DSCALC_PROGRAM_NAME, "Ring Micrometer Calibration", 670, 337, 11),
      cmdCalibrateAgain(
          *this, "Calibrate &Again", "Ctrl+Shift+R", [this] { CalibrateTheRing(true); }, false),
      cmdDeleteSet(
          *this, "&Delete Set", "", [this] { DeleteSet(); }, false) {
    // A larger window is a longer list of the timings: its table takes the
    // added height and width; the buttons follow the bottom edge.
    GrowRowAt(258);
    GrowColumnAt(400);
    grpListed.GrowRowAt(120);
    grpListed.GrowColumnAt(160);
    // Each timing cell takes what its prompt takes; the mark is the
    // calibration's own.
    tblTimings.SetCellCheck([this](std::size_t row, std::size_t column, const std::string& typed) {
        if (column == 4) return tblTimings.Rows()[row][4];
        return ui::CheckedReading(typed);
    });
    tblTimings.PressOnDelete(btnDeleteSet);
    tblTimings.OnSelectionChanged(
        [this] { cmdDeleteSet.SetEnabled(!tblTimings.Selection().empty()); });
    tblTimings.SetName("Timings listed");
    listedResults_.Watch(tblTimings);
    // The fields, the timings listed, the result (read where it stands),
    // then the buttons under them.
    SetTabOrder({&edtDecNdeg, &edtDecNmin, &edtDecNsec, &edtDecSdeg, &edtDecSmin, &edtDecSsec,
                 &edtTimings, &tblTimings, &btnCalibrateAgain, &btnDeleteSet, &btnCalibrate,
                 &btnQuit});
    // What the short headings stand for, read with the table.
    tblTimings.SetTip(
        "N in, N out: the northerly star's ingress and egress; S in, S out: the southerly "
        "star's; seconds of time");
    // The transit timings are asked in prompts; the copied results keep
    // them as typed, beside the table that lists them.
    KeepPromptAnswers();
    edtDecNdeg.SetName("Declination of the northerly star: degrees");
    edtDecNmin.SetName("Declination of the northerly star: minutes");
    edtDecNsec.SetName("Declination of the northerly star: seconds");
    edtDecSdeg.SetName("Declination of the southerly star: degrees");
    edtDecSmin.SetName("Declination of the southerly star: minutes");
    edtDecSsec.SetName("Declination of the southerly star: seconds");
    SetTips();
}

void TfrmRingCalibration::SetTips() {
    edtDecNdeg.SetTip(
        "northerly star's declination, degrees, -90 to +90 (a minus sign for the south; -0 for "
        "less than a degree south)");
    edtDecNmin.SetTip("minutes of arc, 0 to below 60");
    edtDecNsec.SetTip("seconds of arc, 0 to below 60; decimals allowed");
    edtDecSdeg.SetTip(
        "southerly star's declination, degrees, -90 to +90 (a minus sign for the south; -0 for "
        "less than a degree south)");
    edtDecSmin.SetTip("minutes of arc, 0 to below 60");
    edtDecSsec.SetTip("seconds of arc, 0 to below 60; decimals allowed");
    edtTimings.SetTip("number of timing sets, a whole number (four timings each)");
}

void TfrmRingCalibration::Exit() { Terminate(); }

void TfrmRingCalibration::DeleteSet() {
    if (ui::DeleteSelectedRows(tblTimings)) listedResults_.OutOfDate();
    cmdCalibrateAgain.SetEnabled(tblTimings.RowCount() > 0);
}

void TfrmRingCalibration::CalibrateTheRing(bool again) {
    const auto typedNorth = ReadDeclination(edtDecNdeg, edtDecNmin, edtDecNsec);
    const auto typedSouth = ReadDeclination(edtDecSdeg, edtDecSmin, edtDecSsec);
    if (!typedNorth || !typedSouth) return;
    const double north = *typedNorth, south = *typedSouth;  // degrees

    // The distance between the two paths, in degrees. Its sign stays with
    // the radius: a negative radius tells the observer the rows are swapped.
    const Real spacing = Real(north) - Real(south);
    if (spacing == 0.0) {
        ShowMessageBox("The two declinations can not be the same. ", "Division by zero error");
        return;
    }
    // Again: the sets listed, as the observer left them; the count follows.
    const std::vector<std::vector<Real>> listed =
        again ? ui::TableReadings(tblTimings, 4) : std::vector<std::vector<Real>>{};
    if (again) edtTimings.SetText(std::to_string(listed.size()));
    const int count = ReadInteger(edtTimings.Text());
    if (count < 0) {
        ShowMessageBox("The number of measurements can not be negative. ", "Input Error");
        return;
    }
    if (count == 0) {
        ShowMessageBox("The number of timings can not be zero. ", "Division by zero error");
        return;
    }

    Real sum;  // seconds of arc
    std::vector<ui::Table::Cells> rows;
    std::vector<Real> radii;
    for (int i = 1; i <= count; ++i) {
        const std::string caption = "Enter the timings of set " + std::to_string(i);
        const auto timing = [&](std::size_t column, const char* prompt) {
            return again ? listed[i - 1][column] : Real(PromptForReading(caption, prompt));
        };
        const Real northIn = timing(0, "Northerly: ingress ");
        const Real northOut = timing(1, "Northerly: egress ");
        const Real southIn = timing(2, "Southerly: ingress ");
        const Real southOut = timing(3, "Southerly: egress ");

        radii.push_back(RingRadius(north, south, northIn, northOut, southIn, southOut));
        sum += radii.back();
        rows.push_back({ui::ReadingText(northIn), ui::ReadingText(northOut),
                        ui::ReadingText(southIn), ui::ReadingText(southOut), ""});
    }
    lblResult.SetCaption(FormatFixed(sum / Real(count), 4, 3));
    const std::vector<bool> wild = ui::BeyondThreeSigma(radii);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (wild[i]) rows[i][4] = ui::MarkText({"Radius"});
    }
    tblTimings.SetRows(std::move(rows));
    listedResults_.Current();
    cmdCalibrateAgain.SetEnabled(true);
}

}  // namespace dscalc
