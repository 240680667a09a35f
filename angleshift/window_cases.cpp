// The precession window through its real fields, button and boxes.
#include "tools/window_cases.h"

#include "angleshift/frmprecession.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmPrecession& form) {
    return {{
        "the worked example, then sixty hours refused",
        "",
        std::nullopt,
        {{{{&form.edtRAhr, "06"},
           {&form.edtRAmin, "00"},
           {&form.edtRasec, "00"},
           {&form.edtDecDeg, "60"},
           {&form.edtDecMin, "00"},
           {&form.edtDecSec, "00"},
           {&form.edtPM, "0"},
           {&form.edtInitPA, "100"},
           {&form.edtInitEp, "1900"},
           {&form.edtFinlEp, "2000"}},
          &form.btnPrecess,
          {},
          {{&form.lblCpa, "101.113"}}},
         // The refusal clears the result: no stale figure beside bad input.
         {{{&form.edtRAhr, "060"}},
          &form.btnPrecess,
          {{DialogKind::Message, " Input Error", "The hour value must be less than 24. "}},
          {{&form.lblCpa, ""}}}},
        {{&form.lblCpa, ui::Align::Right, true, false}},
    }};
}

}  // namespace dscalc::tools
