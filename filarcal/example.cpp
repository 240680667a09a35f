// Two calibration stars, one position angle and one double distance each.
#include "filarcal/frmcalibration.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

void Example(TfrmCalibration& form) {
    Answers readings{"99.5", "12.20", "12.00", "49.3", "5.5", "5.0"};
    Type({{form.edtCalbPAa, "100"},
          {form.edtCalbSepA, "10"},
          {form.edtNumMeasA, "1"},
          {form.edtCalbPAb, "50"},
          {form.edtCalbSepB, "20"},
          {form.edtNumMeasB, "1"}});
    form.btnCalibrate.Click();
}

}  // namespace dscalc::tools
