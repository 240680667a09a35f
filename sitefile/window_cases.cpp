// The location window through its real fields, radio buttons and button.
#include "tools/window_cases.h"

#include "common/datafiles.h"
#include "sitefile/frmlocation.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmLocation& form) {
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
    };
}

}  // namespace dscalc::tools
