// Three measures of a pair near north, with the calibration from the
// micrometer file (the image scale field left empty).
#include "common/datafiles.h"
#include "filarobs/frmreduction.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

void Example(TfrmReduction& form) {
    WriteLocationFile({"51.50000", "-0.12000", "0.0", "0"});
    WriteMicrometerFile({"0.600", "0.141", "90.000", "14.142"});
    Answers readings{"359.0", "1.0", "0.5", "12.20", "12.00", "12.25", "12.02", "12.18", "11.99"};
    Type({{form.edtYear, "2025"},
          {form.edtMonth, "6"},
          {form.edtDay, "14"},
          {form.edtHour, "23.5"},
          {form.edtNumMeas, "3"}});
    form.btnReduce.Click();
}

}  // namespace dscalc::tools
