// precess: the precession window.
#include "angleshift/frmprecession.h"
#include "calculation.h"

namespace dscalc::cli {

Outcome RunPrecess(const std::vector<std::string>& values) {
    CollectedBoxes boxes;
    TfrmPrecession form;
    TypeInto({&form.edtRAhr, &form.edtRAmin, &form.edtRasec, &form.edtDecDeg, &form.edtDecMin,
              &form.edtDecSec, &form.edtPM, &form.edtInitPA, &form.edtInitEp, &form.edtFinlEp},
             values);
    form.btnPrecess.Click();
    return Finish(boxes, {form.lblCpa.Caption()});
}

}  // namespace dscalc::cli
