// The focal ratio window through its real field, button and box.
#include "tools/testing/window_cases.h"

#include "wirescope/frmfocalratio.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmFocalRatio& form) {
    return {{
        "a wire of 0.01, then none",
        "",
        std::nullopt,
        {{{{&form.edtWireSize, "0.01"}},
          &form.btnCalcFRatio,
          {},
          {{&form.lblNone, "17.19"}, {&form.lblTwoTimes, "8.59"}, {&form.lblThreeTimes, "5.73"}},
          "A Suitable Focal Ratio\n"
          "Diameter of micrometer wires (mm)\t0.01\n"
          "\n"
          "Minimum focal ratio without a Barlow lens\t17.19\n"
          "Minimum focal ratio with a 2x Barlow lens\t8.59\n"
          "Minimum focal ratio with a 3x Barlow lens\t5.73\n"},
         // The refusal leaves the results as they were.
         {{{&form.edtWireSize, ""}},
          &form.btnCalcFRatio,
          {{DialogKind::Message, "   Input Error", "Can not have a wire diameter of zero!  "}},
          {{&form.lblNone, "17.19"}, {&form.lblThreeTimes, "5.73"}}}},
        {{&form.lblNone, ui::Align::Right, true, false}},
    }};
}

}  // namespace dscalc::tools
