// The filar reduction through its real fields and button.
#include "tools/window_cases.h"

#include "common/datafiles.h"
#include "filarobs/frmreduction.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmReduction& form) {
    return {{
        // No image scale typed, so the calibration is needed, and it is not
        // there: the box says which file is missing and what writes it.
        "no micrometer file: the box names it and its calculator",
        "Micrometer Reduction",
        "51.50000\r\n-0.12000\r\n0.0\r\n0\r\n",
        {{{{&form.edtYear, "2000"}, {&form.edtMonth, "1"}, {&form.edtDay, "1"}},
          &form.btnReduce,
          {{DialogKind::Message, "File not found.",
            "location.txt or micrometer.txt file missing. \n" + MicrometerFilePath().string() +
                " is missing.\nCreate it with Micrometer Calibration (filarcal)."}},
          {{&form.edtImageScale, ""}}}},
    }};
}

}  // namespace dscalc::tools
