// The calibration window through its real fields, button, prompts, columns
// and boxes.
#include "tools/testing/window_cases.h"

#include "common/datafiles.h"
#include "filarcal/frmcalibration.h"

namespace dscalc::tools {

std::vector<WindowCase> WindowCases(TfrmCalibration& form) {
    const std::string a = "  Calibration Readings", pa = "Position Angle Measurements, First Star",
                      dd = "Double Distance Measurements, First Star",
                      pa2 = "Position Angle Measurements, Second Star",
                      dd2 = "Double Distance Measurements, Second Star";
    const std::vector<ShownText> results = {
        {&form.lblMeanAngle, "0.600"},  {&form.lblStDvAngle, "0.141"},
        {&form.lblMeanScale, "90.000"}, {&form.lblStDvScale, "14.142"},
        {&form.memPAa, "99.500"},       {&form.memSep2b, "5.000"}};
    return {
        {
            "one reading of each star, then Escape at the first prompt",
            "Micrometer Calibration",
            std::nullopt,
            {{{{&form.edtCalbPAa, "100"},
               {&form.edtCalbSepA, "10"},
               {&form.edtNumMeasA, "1"},
               {&form.edtCalbPAb, "50"},
               {&form.edtCalbSepB, "20"},
               {&form.edtNumMeasB, "1"}},
              &form.btnCalibrate,
              {{DialogKind::Message, a, "Enter the measurements for the first calibration star. "},
               {DialogKind::Message, a, "Enter the position angle readings. "},
               {DialogKind::Prompt, pa, "Enter position angle reading (in deg) 1", "99.5"},
               {DialogKind::Message, a, "Enter the double distance measurements "},
               {DialogKind::Prompt, dd, "Enter the first reading (in mm) 1", "12.20"},
               {DialogKind::Prompt, dd, "Enter the second reading (in mm) 1", "12.00"},
               {DialogKind::Message, a, "Enter the measurements for the second calibration star. "},
               {DialogKind::Message, a, "Enter the position angle readings. "},
               {DialogKind::Prompt, pa2, "Enter position angle reading (in deg) 1", "49.3"},
               {DialogKind::Message, a, "Enter the double distance measurements "},
               {DialogKind::Prompt, dd2, "Enter the first reading (in mm) 1", "5.5"},
               {DialogKind::Prompt, dd2, "Enter the second reading (in mm) 1", "5.0"}},
              results,
              std::nullopt,
              {},
              {{MicrometerFilePath, "0.600\r\n0.141\r\n90.000\r\n14.142\r\n"}}},
             // Escape ends the click quietly: the columns, results and file
             // stay as they were.
             {{},
              &form.btnCalibrate,
              {{DialogKind::Message, a, "Enter the measurements for the first calibration star. "},
               {DialogKind::Message, a, "Enter the position angle readings. "},
               {DialogKind::Cancel, pa, "Enter position angle reading (in deg) 1"}},
              results,
              std::nullopt,
              {},
              {{MicrometerFilePath, "0.600\r\n0.141\r\n90.000\r\n14.142\r\n"}}}},
        },
        {
            "a negative number of measurements",
            "",
            std::nullopt,
            {{{{&form.edtNumMeasA, "2"}, {&form.edtNumMeasB, "-2"}},
              &form.btnCalibrate,
              {{DialogKind::Message, "Input Error",
                "The number of measurements can not be negative. "}}}},
        },
    };
}

}  // namespace dscalc::tools
