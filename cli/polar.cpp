// polar: the co-ordinates conversion window.
#include "calculation.h"
#include "polarconv/frmpaandsep.h"

namespace dscalc::cli {

Outcome RunPolar(const std::vector<std::string>& values) {
    CollectedBoxes boxes;
    TfrmPAandSep form;
    TypeInto({&form.edtRAhp, &form.edtRAmp, &form.edtRAsp, &form.edtDecDp, &form.edtDecMp,
              &form.edtDecSp, &form.edtRAhc, &form.edtRAmc, &form.edtRAsc, &form.edtDecDc,
              &form.edtDecMc, &form.edtDecSc},
             values);
    form.btnConvert.Click();
    return Finish(
        boxes, {form.lblDiffRAh.Caption(), form.lblDiffRAm.Caption(), form.lblDiffRAs.Caption(),
                form.lblDiffDecD.Caption(), form.lblDiffDecM.Caption(), form.lblDiffDecS.Caption(),
                form.lblPA.Caption(), form.lblSep.Caption(), form.lblSepUnits.Caption()});
}

}  // namespace dscalc::cli
