// The ring calibration through its real fields, button and prompts.
#include "tools/testing/window_cases.h"

#include "hoopsize/frmringcal.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmRingCalibration& form) {
    const std::string set1 = "Enter the timings of set 1";
    return {{
        "one set of timings",
        "",
        std::nullopt,
        {{{{&form.edtDecNdeg, "+10"},
           {&form.edtDecNmin, "00"},
           {&form.edtDecNsec, "00"},
           {&form.edtDecSdeg, "+9"},
           {&form.edtDecSmin, "59"},
           {&form.edtDecSsec, "00"},
           {&form.edtTimings, "1"}},
          &form.btnCalibrate,
          {{DialogKind::Prompt, set1, "Northerly: ingress ", "0"},
           {DialogKind::Prompt, set1, "Northerly: egress ", "8"},
           {DialogKind::Prompt, set1, "Southerly: ingress ", "0"},
           {DialogKind::Prompt, set1, "Southerly: egress ", "10"}},
          {{&form.lblResult, "75.294"}}}},
        {{&form.lblResult, ui::Align::Left, true, false}},
    }};
}

}  // namespace dscalc::tools
