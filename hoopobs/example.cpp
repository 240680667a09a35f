// A pair 10" apart in declination, two timing sets through a 60" ring.
#include "common/datafiles.h"
#include "hoopobs/frmringobs.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

void Example(TfrmRingReduction& form) {
    WriteLocationFile({"51.50000", "0.00000", "0.0", "0"});
    Answers timings{"0", "10", "2", "12", "n", "100", "110", "101", "111", "n"};
    Type({{form.edtYear, "2000"},
          {form.edtMonth, "1"},
          {form.edtDay, "1"},
          {form.edtHour, "12.0"},
          {form.edtDecDegP, "+20"},
          {form.edtDecMinP, "00"},
          {form.edtDecSecP, "00"},
          {form.edtDecDegC, "+20"},
          {form.edtDecMinC, "00"},
          {form.edtDecSecC, "10"},
          {form.edtRing, "60"},
          {form.edtNumObs, "2"}});
    form.btnCalc.Click();
}

}  // namespace dscalc::tools
