// What the random clicks know of this window: the values its handlers test
// or are delicate at, and the boxes and texts it may show.
#include "tools/testing/clicks.h"

#include "filarcal/frmcalibration.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmCalibration>() {
    ProgramClicks p;
    p.anchors = {0.0005, 0.001, 1, 5, 100, 359.5, 180.0005};
    p.negativeCountBox = true;
    p.boxes = {
        {"Please enter a non-zero number of measurements ", "Division by zero error"},
        {"The number of measurements can not be zero. ", "Input Error"},
        {"A reading can not be empty: type 0 for a zero reading. ", "Input Error"},
        {"Enter the measurements for the first calibration star. ", "  Calibration Readings"},
        {"Enter the measurements for the second calibration star. ", "  Calibration Readings"},
        {"Enter the position angle readings. ", "  Calibration Readings"},
        {"Enter the double distance measurements ", "  Calibration Readings"},
        {"The two double distance readings can not be the same. ",
         "Potential division by zero error"}};
    return p;
}

}  // namespace dscalc::tools
