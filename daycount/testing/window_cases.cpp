// The Julian date window through its real fields, buttons and boxes.
#include "tools/testing/window_cases.h"

#include "common/datafiles.h"
#include "daycount/frmdaycount.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmDayCount& form) {
    return {{
        "a date to its Julian date without a location file, and back",
        "Julian date and Epochs",
        std::nullopt,
        {{{{&form.edtYear, "1957"},
           {&form.edtMonth, "10"},
           {&form.edtDay, "4"},
           {&form.edtHour, "19"},
           {&form.edtMin, "26"},
           {&form.edtSec, "24"}},
          &form.btnCalc,
          // No location file yet: the box, which says where it should be and
          // what writes it, then Greenwich and Universal Time.
          {{DialogKind::Message, "File not found",
            "Geographical Location file missing.  Longitude = 0, time zone = 0 assumed. \n" +
                LocationFilePath().string() +
                " is missing.\nCreate it with Geographical Location File (sitefile)."}},
          {{&form.lblTimeClass, "Universal Time"},
           {&form.lblGrnLoc, "Greenwich"},
           {&form.lblLST, "20 : 19 : 15.8"},
           {&form.lblDotY, " 277"},
           {&form.edtJulDate, "2436116.31000"},
           {&form.lblBE, "1957.7589"},
           {&form.lblJE, "1957.7585"}}},
         // The Julian date field is the other button's input.
         {{{&form.edtJulDate, "2451545.3"}},
          &form.btnCalDate,
          {},
          {{&form.edtYear, "2000"},
           {&form.edtMonth, " 1"},
           {&form.edtDay, " 1"},
           {&form.edtHour, "19"},
           {&form.edtMin, "12"},
           {&form.edtSec, " 0"},
           {&form.lblDotY, "   1"}}}},
    }};
}

}  // namespace dscalc::tools
