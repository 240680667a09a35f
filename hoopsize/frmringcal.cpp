#include "frmringcal.h"

#include <string>

#include "common/faults.h"
#include "common/numbers.h"
#include "common/sexagesimal.h"
#include "common/sky/ring.h"
#include "common/ui/dialogs.h"

namespace dscalc {

TfrmRingCalibration::TfrmRingCalibration()
    : ui::Form(DSCALC_PROGRAM_NAME, "Ring Micrometer Calibration", 332, 337, 11) {
    // The transit timings are asked in prompts and shown nowhere.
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

void TfrmRingCalibration::CalibrateTheRing() {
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
    for (int i = 1; i <= count; ++i) {
        const std::string caption = "Enter the timings of set " + std::to_string(i);
        const Real northIn = PromptForReading(caption, "Northerly: ingress ");
        const Real northOut = PromptForReading(caption, "Northerly: egress ");
        const Real southIn = PromptForReading(caption, "Southerly: ingress ");
        const Real southOut = PromptForReading(caption, "Southerly: egress ");

        sum += RingRadius(north, south, northIn, northOut, southIn, southOut);
    }
    lblResult.SetCaption(FormatFixed(sum / Real(count), 4, 3));
}

}  // namespace dscalc
