// 2000 January 1 at noon, Greenwich.
#include "common/datafiles.h"
#include "daycount/frmdaycount.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

void Example(TfrmDayCount& form) {
    WriteLocationFile({"51.47700", "0.00000", "0.0", "0"});
    Answers none{};
    Type({{form.edtYear, "2000"},
          {form.edtMonth, "1"},
          {form.edtDay, "1"},
          {form.edtHour, "12"},
          {form.edtMin, "0"},
          {form.edtSec, "0"}});
    form.btnCalc.Click();
}

}  // namespace dscalc::tools
