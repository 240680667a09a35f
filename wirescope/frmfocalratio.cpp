#include "frmfocalratio.h"

#include "common/faults.h"
#include "common/numbers.h"
#include "common/sky/focal_ratio.h"
#include "common/ui/dialogs.h"

namespace dscalc {

TfrmFocalRatio::TfrmFocalRatio()
    : ui::Form(DSCALC_PROGRAM_NAME, "A Suitable Focal Ratio", 296, 289, 11) {
    lblNone.SetName("Minimum focal ratio without a Barlow lens");
    lblTwoTimes.SetName("Minimum focal ratio with a 2x Barlow lens");
    lblThreeTimes.SetName("Minimum focal ratio with a 3x Barlow lens");
    SetTips();
}

void TfrmFocalRatio::SetTips() {
    edtWireSize.SetTip("diameter of the micrometer wires in millimetres (0.01)");
}

void TfrmFocalRatio::Exit() { Terminate(); }

void TfrmFocalRatio::CalcFRatio() {
    const Real diameter = ReadNumber(edtWireSize.Text());  // millimetres
    if (diameter == 0.0) {
        ShowMessageBox("Can not have a wire diameter of zero!  ", "   Input Error");
        return;
    }
    const FocalRatios ratios = MinimumFocalRatios(diameter);
    lblNone.SetCaption(FormatFixed(ratios.none, 4, 2));
    lblTwoTimes.SetCaption(FormatFixed(ratios.twoTimes, 4, 2));
    lblThreeTimes.SetCaption(FormatFixed(ratios.threeTimes, 4, 2));
}

}  // namespace dscalc
