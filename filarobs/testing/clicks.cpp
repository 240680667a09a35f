// What the random clicks know of this window: the values its handlers test
// or are delicate at, and the boxes and texts it may show.
#include "tools/testing/clicks.h"

#include "filarobs/frmreduction.h"

namespace dscalc::tools {

namespace {

const std::string kMicrometerAdvice = "\nCreate it with Micrometer Calibration (filarcal).";

}  // namespace

template <>
ProgramClicks ClicksOf<TfrmReduction>() {
    ProgramClicks p;
    p.addsToMeasuresLog = true;
    p.anchors = {2000, 1582, -4712, 1900, 2024, 1,   2,    12,  13,
                 28,   29,   30,    31,   32,   0.5, 23.5, 359, 1};
    p.calendarBoxes = true;
    p.negativeCountBox = true;
    p.boxes = {{"Please enter a non-zero number of measurements ", "Division by zero error"},
               {"A reading can not be empty: type 0 for a zero reading. ", "Input Error"}};
    // The box names the file that is missing or damaged and what writes it.
    p.boxPatterns = {
        {"File not found.", "location.txt or micrometer.txt file missing. \n", kLocationAdvice},
        {"File not found.", "location.txt or micrometer.txt file missing. \n", kMicrometerAdvice},
        {"Input Error", "'", "' is not a time: type 22:15, 22 15 30 or decimal hours. "}};
    // The rule between a star's measures and its means.
    p.words = {"-----------"};
    // A single measurement has no standard deviation.
    p.mayEmpty = {"Std Dev"};
    // The line after the rule is the mean position angle.
    p.columns = {{"PA", ColumnKind::PositionAngle, "-----------"}};
    return p;
}

}  // namespace dscalc::tools
