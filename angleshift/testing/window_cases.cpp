// The precession window through its real fields, button and boxes.
#include "tools/testing/window_cases.h"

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
            },
            {
                "at the poles and past them",
                "",
                std::nullopt,
                {// At the pole itself equal dates give back the typed angle.
                 {{{&form.edtRAhr, "06"},
                   {&form.edtRAmin, "00"},
                   {&form.edtRasec, "00"},
                   {&form.edtDecDeg, "-90"},
                   {&form.edtDecMin, "00"},
                   {&form.edtDecSec, "00"},
                   {&form.edtPM, "0"},
                   {&form.edtInitPA, "390"},
                   {&form.edtInitEp, "2000"},
                   {&form.edtFinlEp, "2000"}},
                  &form.btnPrecess,
                  {},
                  {{&form.lblCpa, "30.000"}}},
                 // Half a degree past either pole is no place on the sky.
                 {{{&form.edtDecDeg, "90"}, {&form.edtDecMin, "30"}},
                  &form.btnPrecess,
                  {{DialogKind::Message, " Input Error",
                    "The declination must lie between -90 and +90 degrees. "}},
                  {{&form.lblCpa, ""}}},
                 {{{&form.edtDecDeg, "-90"}},
                  &form.btnPrecess,
                  {{DialogKind::Message, " Input Error",
                    "The declination must lie between -90 and +90 degrees. "}},
                  {{&form.lblCpa, ""}}},
                 {{{&form.edtDecDeg, "89"}, {&form.edtDecMin, "59"}, {&form.edtDecSec, "59.9"}},
                  &form.btnPrecess,
                  {},
                  {{&form.lblCpa, "30.000"}}}},
            }};
}

}  // namespace dscalc::tools
