#include "frmringcal.h"

#include <string>

#include "common/angles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "common/ring.h"
#include "common/sexagesimal.h"
#include "common/ui/dialogs.h"

namespace dscalc {

TfrmRingCalibration::TfrmRingCalibration()
    : ui::Form(DSCALC_PROGRAM_NAME, "Ring Micrometer Calibration", 332, 337, 11) {
    edtDecNdeg.SetName("Declination of the northerly star: degrees");
    edtDecNmin.SetName("Declination of the northerly star: minutes");
    edtDecNsec.SetName("Declination of the northerly star: seconds");
    edtDecSdeg.SetName("Declination of the southerly star: degrees");
    edtDecSmin.SetName("Declination of the southerly star: minutes");
    edtDecSsec.SetName("Declination of the southerly star: seconds");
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

    const Real cosNorth = Cos(DegreesToRadians(north));
    const Real cosSouth = Cos(DegreesToRadians(south));
    // Half-chord rate in degrees per second of time, as the spacing is in
    // degrees.
    const Real rate = Real(kHalfChordRate) / 3600.0;

    Real sum;  // seconds of arc
    for (int i = 1; i <= count; ++i) {
        const std::string caption = "Enter the timings of set " + std::to_string(i);
        const Real northIn = PromptForNumber(caption, "Northerly: ingress ");
        const Real northOut = PromptForNumber(caption, "Northerly: egress ");
        const Real southIn = PromptForNumber(caption, "Southerly: ingress ");
        const Real southOut = PromptForNumber(caption, "Southerly: egress ");

        // Half chords hN = a·rate and hS = b·rate (degrees) of two parallel
        // chords a distance D apart on a circle of radius R:
        //   R = (D / 2) · √(1 + ((hS + hN) / D)²) · √(1 + ((hS − hN) / D)²).
        const Real a = cosNorth * (northOut - northIn);
        const Real b = cosSouth * (southOut - southIn);
        const Real p = (b + a) * rate / spacing;
        const Real q = (b - a) * rate / spacing;
        const Real u = 1.0 / Sqrt(Sqr(p) + 1.0);
        const Real v = 1.0 / Sqrt(Sqr(q) + 1.0);
        sum += (3600.0 * spacing) / (2.0 * u * v);
    }
    lblResult.SetCaption(FormatFixed(sum / Real(count), 4, 3));
}

}  // namespace dscalc
