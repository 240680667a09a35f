// triple: the triple star window.
#include "calculation.h"
#include "thirdbody/frmtriplestar.h"

namespace dscalc::cli {

Outcome RunTriple(const std::vector<std::string>& values) {
    CollectedBoxes boxes;
    TfrmTripleStar form;
    TypeInto({&form.edtABpa, &form.edtABsep, &form.edtABCpa, &form.edtABCsep}, values);
    form.btnCalc.Click();
    return Finish(boxes, {form.edtACpa.Text(), form.edtACsep.Text()});
}

}  // namespace dscalc::cli
