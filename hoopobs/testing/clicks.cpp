// What the random clicks know of this window: the values its handlers test
// or are delicate at, and the boxes and texts it may show.
#include "tools/testing/clicks.h"

#include "hoopobs/frmringobs.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmRingReduction>() {
    ProgramClicks p;
    p.addsToMeasuresLog = true;
    p.anchors = {0, 1e-300, 90, 89.9999, 45, 30, 60, 120, 2000, 2, 29, 0.5, 1, 5, 10};
    p.sexagesimalBoxes = true;
    p.calendarBoxes = true;
    p.negativeCountBox = true;
    p.boxes = {{"Can not have a zero number of measurements ", "Division by zero error"},
               {"A reading can not be empty: type 0 for a zero reading. ", "Input Error"}};
    p.boxPatterns = {
        {"File not found.", "location.txt file missing. \n", kLocationAdvice},
        {"Input Error", "'", "' is not N, S or O. "},
        {"Input Error", "'", "' is not a time: type 22:15, 22 15 30 or decimal hours. "},
        {"Data Error", "The half chord of set ", " is longer than the ring radius. "}};
    p.separations = {"Separation: sec of arc"};
    p.promptAnswers = {
        {"Transit sides: N(orth), S(outh), O(pposite)",
         {"N", "S", "O", "n", "s", "o", "N", "S", "O", "", "x", "NS", " N", "north"}}};
    return p;
}

}  // namespace dscalc::tools
