// The location window through its real fields, radio buttons and button.
#include "tools/testing/window_cases.h"

#include "common/datafiles.h"
#include "sitefile/frmlocation.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmLocation& form) {
    constexpr const char* kSydney = "-33.86667\r\n151.20833\r\n10.0\r\n0\r\n";
    return {
        {
            "half a degree south of the equator with daylight saving",
            "",
            std::nullopt,
            {{{{&form.edtLatDeg, "-0"}, {&form.edtLatMin, "30"}, {&form.edtTimeZone, "5.75"}},
              &form.btnStore,
              {},
              {{&form.lblLatDeci, "-0.50000"}},
              std::nullopt,
              {&form.radYes},
              {{LocationFilePath, "-0.50000\r\n0.00000\r\n5.8\r\n1\r\n"}}}},
        },
        {
            // Opened on the file it wrote, it writes the same file again.
            "opened on the stored site, written back unchanged",
            "",
            kSydney,
            {{{},
              &form.btnStore,
              {},
              {{&form.edtLatDeg, "-33"},
               {&form.edtLatMin, "52"},
               {&form.edtLatSec, "0"},
               {&form.edtLongDeg, "151"},
               {&form.edtLongMin, "12"},
               {&form.edtLongSec, "30"},
               {&form.edtTimeZone, "10"},
               {&form.lblLatDeci, "-33.86667"},
               {&form.lblLongDeci, "151.20833"}},
              std::nullopt,
              {},
              {{LocationFilePath, kSydney}}}},
        },
        {
            // Daylight saving switched on: one click on the radio pair and
            // one on Create File.
            "opened half a degree south, daylight saving switched on",
            "",
            "-0.50000\r\n0.00000\r\n0.0\r\n0\r\n",
            {{{},
              &form.btnStore,
              {},
              {{&form.edtLatDeg, "-0"}, {&form.edtLatMin, "30"}, {&form.edtLatSec, "0"}},
              std::nullopt,
              {&form.radYes},
              {{LocationFilePath, "-0.50000\r\n0.00000\r\n0.0\r\n1\r\n"}}}},
        },
    };
}

}  // namespace dscalc::tools
