// Two stars a minute of arc apart in declination, one timing set.
#include "hoopsize/frmringcal.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

void Example(TfrmRingCalibration& form) {
    Answers timings{"0", "8", "0", "10"};
    Type({{form.edtDecNdeg, "+10"},
          {form.edtDecNmin, "00"},
          {form.edtDecNsec, "00"},
          {form.edtDecSdeg, "+9"},
          {form.edtDecSmin, "59"},
          {form.edtDecSsec, "00"},
          {form.edtTimings, "1"}});
    form.btnCalibrate.Click();
}

}  // namespace dscalc::tools
