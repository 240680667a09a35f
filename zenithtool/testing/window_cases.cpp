// The parallactic angle window through its real fields, button and box.
#include "tools/testing/window_cases.h"

#include "zenithtool/frmzenith.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmZenith& form) {
    return {{
                "a measure corrected for refraction after the negative separation warning",
                "The Parallactic Angle and Differential Refraction",
                "51.50000\r\n0.00000\r\n0.0\r\n0\r\n",
                {{{{&form.edtYear, "2000"},
                   {&form.edtMonth, "1"},
                   {&form.edtDay, "1"},
                   {&form.edtHour, "22"},
                   {&form.edtMin, "0"},
                   {&form.edtSec, "0"},
                   {&form.edtRAh, "3"},
                   {&form.edtRAm, "0"},
                   {&form.edtRAs, "0"},
                   {&form.edtDecD, "40"},
                   {&form.edtDecM, "0"},
                   {&form.edtDecS, "0"},
                   {&form.edtTemp, "0"},
                   {&form.edtPres, "1000"},
                   {&form.edtPA, "120"},
                   {&form.edtSep, "-5"}},
                  &form.btnCalc,
                  // The warning lets the calculation go on with the separation as typed.
                  {{DialogKind::Message, "Data Error", "This is a negative separation! "}},
                  {{&form.lblPara, "48.598"},
                   {&form.lblRFR, "9.921"},
                   {&form.lblBE, "2000.0024"},
                   {&form.lblZ, "21.222"},
                   {&form.lblCorPA, "119.995"},
                   {&form.lblCorSep, "-5.001"}}}},
            },
            {
                // At the pole the field does not turn, and a separation of
                // -0 is 0 after the correction: neither shows a minus sign.
                "results that round to zero at a pole site",
                "",
                "90.00000\r\n0.00000\r\n0.0\r\n0\r\n",
                {{{{&form.edtYear, "2000"},
                   {&form.edtMonth, "1"},
                   {&form.edtDay, "1"},
                   {&form.edtHour, "22"},
                   {&form.edtMin, "0"},
                   {&form.edtSec, "0"},
                   {&form.edtRAh, "3"},
                   {&form.edtRAm, "0"},
                   {&form.edtRAs, "0"},
                   {&form.edtDecD, "40"},
                   {&form.edtDecM, "0"},
                   {&form.edtDecS, "0"},
                   {&form.edtTemp, "0"},
                   {&form.edtPres, "1000"},
                   {&form.edtPA, "120"},
                   {&form.edtSep, "-0"}},
                  &form.btnCalc,
                  {},
                  {{&form.lblRFR, "0.000"}, {&form.lblCorSep, "0.000"}}},
                 // A hair below zero is warned about, and still shown as 0.
                 {{{&form.edtSep, "-0.0004"}},
                  &form.btnCalc,
                  {{DialogKind::Message, "Data Error", "This is a negative separation! "}},
                  {{&form.lblRFR, "0.000"}, {&form.lblCorSep, "0.000"}}}},
            }};
}

}  // namespace dscalc::tools
