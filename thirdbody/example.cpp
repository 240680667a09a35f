// B at 45°, 2" from A; C at 90°, 10" from the mid-point of AB.
#include "thirdbody/frmtriplestar.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

void Example(TfrmTripleStar& form) {
    Answers none{};
    Type({{form.edtABpa, "45"},
          {form.edtABsep, "2"},
          {form.edtABCpa, "90"},
          {form.edtABCsep, "10"}});
    form.btnCalc.Click();
}

}  // namespace dscalc::tools
