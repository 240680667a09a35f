// A pair at +40° seen from latitude 51.5° N in the evening of 2000 January 1.
#include "common/datafiles.h"
#include "tools/build/examples.h"
#include "zenithtool/frmzenith.h"

namespace dscalc::tools {

void Example(TfrmZenith& form) {
    WriteLocationFile({"51.50000", "0.00000", "0.0", "0"});
    Answers none{};
    Type({{form.edtYear, "2000"},
          {form.edtMonth, "1"},
          {form.edtDay, "1"},
          {form.edtHour, "22"},
          {form.edtMin, "0"},
          {form.edtSec, "0"},
          {form.edtRAh, "3"},
          {form.edtRAm, "0"},
          {form.edtRAs, "0"},
          {form.edtDecD, "40"},
          {form.edtDecM, "0"},
          {form.edtDecS, "0"},
          {form.edtTemp, "0"},
          {form.edtPres, "1000"},
          {form.edtPA, "120"},
          {form.edtSep, "5"}});
    form.btnCalc.Click();
}

}  // namespace dscalc::tools
