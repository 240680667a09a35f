// focal: the focal ratio window.
#include "calculation.h"
#include "wirescope/frmfocalratio.h"

namespace dscalc::cli {

Outcome RunFocal(const std::vector<std::string>& values) {
    CollectedBoxes boxes;
    TfrmFocalRatio form;
    TypeInto({&form.edtWireSize}, values);
    form.btnCalcFRatio.Click();
    return Finish(
        boxes, {form.lblNone.Caption(), form.lblTwoTimes.Caption(), form.lblThreeTimes.Caption()});
}

}  // namespace dscalc::cli
