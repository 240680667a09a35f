// Wires a hundredth of a millimetre thick.
#include "tools/build/examples.h"
#include "wirescope/frmfocalratio.h"

namespace dscalc::tools {

void Example(TfrmFocalRatio& form) {
    Answers none{};
    Type({{form.edtWireSize, "0.01"}});
    form.btnCalcFRatio.Click();
}

}  // namespace dscalc::tools
