#include "frmfocalratio.h"

#include "common/faults.h"
#include "common/numbers.h"
#include "common/ui/dialogs.h"

namespace dscalc {

namespace {

// Minimum focal ratio per millimetre of wire diameter. Kept to the six
// figures observers have always worked with (not 1718.87338...), so that the
// results match their tables to the last shown digit.
constexpr double kFocalRatioPerMillimetre = 1718.87;

}  // namespace

TfrmFocalRatio::TfrmFocalRatio()
    : ui::Form(DSCALC_PROGRAM_NAME, "A Suitable Focal Ratio", 296, 289, 11) {
    lblNone.SetName("Minimum focal ratio without a Barlow lens");
    lblTwoTimes.SetName("Minimum focal ratio with a 2x Barlow lens");
    lblThreeTimes.SetName("Minimum focal ratio with a 3x Barlow lens");
}

void TfrmFocalRatio::Exit() { Terminate(); }

void TfrmFocalRatio::CalcFRatio() {
    const Real diameter = ReadNumber(edtWireSize.Text());  // millimetres
    if (diameter == 0.0) {
        ShowMessageBox("Can not have a wire diameter of zero!  ", "   Input Error");
        return;
    }
    // A Barlow lens of power k multiplies the focal length by k, so the
    // telescope itself needs only 1/k of the focal ratio.
    const Real none = kFocalRatioPerMillimetre * diameter;
    const Real twoTimes = none / 2.0;
    const Real threeTimes = none / 3.0;
    lblNone.SetCaption(FormatFixed(none, 4, 2));
    lblTwoTimes.SetCaption(FormatFixed(twoTimes, 4, 2));
    lblThreeTimes.SetCaption(FormatFixed(threeTimes, 4, 2));
}

}  // namespace dscalc
