// zenith: the zenith distance and refraction window.
#include "calculation.h"
#include "zenithtool/frmzenith.h"

namespace dscalc::cli {

Outcome RunZenith(const std::vector<std::string>& values) {
    CollectedBoxes boxes;
    TfrmZenith form;
    TypeInto({&form.edtYear, &form.edtMonth, &form.edtDay, &form.edtHour, &form.edtMin,
              &form.edtSec, &form.edtRAh, &form.edtRAm, &form.edtRAs, &form.edtDecD, &form.edtDecM,
              &form.edtDecS, &form.edtTemp, &form.edtPres, &form.edtPA, &form.edtSep},
             values);
    form.btnCalc.Click();
    return Finish(boxes, {form.lblPara.Caption(), form.lblRFR.Caption(), form.lblBE.Caption(),
                          form.lblZ.Caption(), form.lblCorPA.Caption(), form.lblCorSep.Caption()});
}

}  // namespace dscalc::cli
