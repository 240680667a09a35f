// A position angle measured in 1900 at +60°, referred to 2000.
#include "angleshift/frmprecession.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

void Example(TfrmPrecession& form) {
    Answers none{};
    Type({{form.edtRAhr, "06"},
          {form.edtRAmin, "00"},
          {form.edtRasec, "00"},
          {form.edtDecDeg, "60"},
          {form.edtDecMin, "00"},
          {form.edtDecSec, "00"},
          {form.edtPM, "0"},
          {form.edtInitPA, "100"},
          {form.edtInitEp, "1900"},
          {form.edtFinlEp, "2000"}});
    form.btnPrecess.Click();
}

}  // namespace dscalc::tools
