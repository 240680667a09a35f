// The ephemeris window through its real fields, button, columns and box.
#include "tools/window_cases.h"

#include "orbitpos/frmephemeris.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmEphemeris& form) {
    const std::vector<ShownText> twoDates = {{&form.memName, "\nAB"},
                                             {&form.memDate, "2025.0000\n2030.0000"},
                                             {&form.memPA, "275.052\n279.918"},
                                             {&form.memSep, "1.204\n1.321"}};
    return {{
        "two dates of the worked example, then a zero period",
        "",
        std::nullopt,
        {{{{&form.edtPeriod, "100"},
           {&form.edtSMaxis, "1"},
           {&form.edtInclin, "60"},
           {&form.edtAscNode, "100"},
           {&form.edtEpPeri, "2000"},
           {&form.edtEccen, "0.5"},
           {&form.edtArgPeri, "30"},
           {&form.edtDateObs, "2025"}},
          &form.btnCalc,
          {},
          {}},
         {{{&form.edtName, "AB"}, {&form.edtDateObs, "2030"}},
          &form.btnCalc,
          {},
          twoDates,
          "Position Angle & Separation of a Double Star\n"
          "\n"
          "Name\tDate\tPA\tSep\n"
          "\t2025.0000\t275.052\t1.204\n"
          "AB\t2030.0000\t279.918\t1.321\n"},
         // The period box leaves the columns as they were.
         {{{&form.edtPeriod, ""}},
          &form.btnCalc,
          {{DialogKind::Message, "Divide by zero error", "The period can not be zero"}},
          twoDates}},
        {{&form.memName, ui::Align::Left, false, true},
         {&form.memSep, ui::Align::Right, false, true}},
    }};
}

}  // namespace dscalc::tools
