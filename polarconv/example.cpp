// A wide pair: an hour of right ascension and five degrees apart.
#include "polarconv/frmpaandsep.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

void Example(TfrmPAandSep& form) {
    Answers none{};
    Type({{form.edtRAhp, "10"},
          {form.edtRAmp, "00"},
          {form.edtRAsp, "00"},
          {form.edtDecDp, "+20"},
          {form.edtDecMp, "00"},
          {form.edtDecSp, "00"},
          {form.edtRAhc, "11"},
          {form.edtRAmc, "00"},
          {form.edtRAsc, "00"},
          {form.edtDecDc, "+25"},
          {form.edtDecMc, "00"},
          {form.edtDecSc, "00"}});
    form.btnConvert.Click();
}

}  // namespace dscalc::tools
