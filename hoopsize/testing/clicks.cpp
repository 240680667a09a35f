// What the random clicks know of this window: the values its handlers test
// or are delicate at, and the boxes and texts it may show.
#include "tools/testing/clicks.h"

#include "hoopsize/frmringcal.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmRingCalibration>() {
    ProgramClicks p;
    p.anchors = {90, 89.9999, 45, 30, 0.0001, 1, 60, 2, 3};
    p.sexagesimalBoxes = true;
    p.negativeCountBox = true;
    p.boxes = {{"The two declinations can not be the same. ", "Division by zero error"},
               {"The number of timings can not be zero. ", "Division by zero error"},
               {"A reading can not be empty: type 0 for a zero reading. ", "Input Error"}};
    return p;
}

}  // namespace dscalc::tools
