// The conversion window through its real fields, button and boxes.
#include "tools/testing/window_cases.h"

#include "polarconv/frmpaandsep.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmPAandSep& form) {
    return {
        {
            "two positions to an angle and a separation, then 24 hours refused",
            "",
            std::nullopt,
            {{{{&form.edtRAhp, "10"},
               {&form.edtRAmp, "00"},
               {&form.edtRAsp, "00"},
               {&form.edtDecDp, "+20"},
               {&form.edtDecMp, "00"},
               {&form.edtDecSp, "00"},
               {&form.edtRAhc, "11"},
               {&form.edtRAmc, "00"},
               {&form.edtRAsc, "00"},
               {&form.edtDecDc, "+25"},
               {&form.edtDecMc, "00"},
               {&form.edtDecSc, "00"}},
              &form.btnConvert,
              {},
              {{&form.lblDiffRAh, " 1"},
               {&form.lblDiffDecD, " 5"},
               {&form.lblPA, "67.384"},
               {&form.lblSep, "14.721"},
               {&form.lblSepUnits, "degrees"}}},
             // The refusal leaves the results as they were.
             {{{&form.edtRAhc, "24"}},
              &form.btnConvert,
              {{DialogKind::Message, " Input Error", "The hour value should be less than 24. "}},
              {{&form.lblPA, "67.384"}, {&form.lblSep, "14.721"}}}},
        },
        {
            "pairs a thousandth of a second of arc apart",
            "",
            std::nullopt,
            {{{{&form.edtRAhp, "12"},
               {&form.edtRAmp, "00"},
               {&form.edtRAsp, "00"},
               {&form.edtDecDp, "-0"},
               {&form.edtDecMp, "00"},
               {&form.edtDecSp, "00.0005"},
               {&form.edtRAhc, "12"},
               {&form.edtRAmc, "00"},
               {&form.edtRAsc, "00"},
               {&form.edtDecDc, "+0"},
               {&form.edtDecMc, "00"},
               {&form.edtDecSc, "00.0005"}},
              &form.btnConvert,
              {},
              {{&form.lblPA, "0.000"},
               {&form.lblSep, "0.001"},
               {&form.lblSepUnits, "seconds of arc"}}},
             {{{&form.edtDecDp, "+10"},
               {&form.edtDecSp, "00"},
               {&form.edtRAsc, "00.0000667"},
               {&form.edtDecDc, "+10"},
               {&form.edtDecSc, "00"}},
              &form.btnConvert,
              {},
              {{&form.lblPA, "90.000"}, {&form.lblSep, "0.001"}}}},
        }};
}

}  // namespace dscalc::tools
