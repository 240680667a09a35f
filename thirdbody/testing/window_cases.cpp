// The triple star window through its real fields and button.
#include "tools/testing/window_cases.h"

#include "thirdbody/frmtriplestar.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmTripleStar& form) {
    return {{
        "the worked example",
        "",
        std::nullopt,
        {{{{&form.edtABpa, "45"},
           {&form.edtABsep, "2"},
           {&form.edtABCpa, "90"},
           {&form.edtABCsep, "10"}},
          &form.btnCalc,
          {},
          {{&form.edtACpa, "86.222"}, {&form.edtACsep, "10.730"}},
          "Triple Star Reduction\n"
          "AB: position angle: degrees\t45\n"
          "AB: separation: arcsecs\t2\n"
          "C from the mid-point of AB: position angle: degrees\t90\n"
          "C from the mid-point of AB: separation: arcsecs\t10\n"
          "\n"
          "AC: position angle: degrees\t86.222\n"
          "AC: separation: arcsecs\t10.730\n"}},
        {{&form.edtACpa, ui::Align::Left, false, false},
         {&form.edtACsep, ui::Align::Left, false, false}},
    }};
}

}  // namespace dscalc::tools
