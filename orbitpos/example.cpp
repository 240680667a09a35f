// An orbit of a hundred years, predicted for 2025 and for 2030.
#include "orbitpos/frmephemeris.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

void Example(TfrmEphemeris& form) {
    Answers none{};
    Type({{form.edtName, "Example"},
          {form.edtPeriod, "100"},
          {form.edtSMaxis, "1"},
          {form.edtInclin, "60"},
          {form.edtAscNode, "100"},
          {form.edtEpPeri, "2000"},
          {form.edtEccen, "0.5"},
          {form.edtArgPeri, "30"},
          {form.edtDateObs, "2025"}});
    form.btnCalc.Click();
    Type({{form.edtDateObs, "2030"}});
    form.btnCalc.Click();
}

}  // namespace dscalc::tools
