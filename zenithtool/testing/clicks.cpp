// What the random clicks know of this window: the values its handlers test
// or are delicate at, and the boxes and texts it may show.
#include "tools/testing/clicks.h"

#include "zenithtool/frmzenith.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmZenith>() {
    ProgramClicks p;
    p.anchors = {-273.16, -273.15, -273, 273, 75, 74.9999, 1013.25, 0,       2000,
                 2024,    2,       29,   31,  90, 89.9999, 51.5,    23.9999, 59.99};
    p.sexagesimalBoxes = true;
    p.calendarBoxes = true;
    p.boxPatterns = {
        {"File not found.", "Geographical location file missing. \n", kLocationAdvice},
        {"Input Error", "'", "' is not a time: type 22:15, 22 15 30 or decimal hours. "}};
    p.boxes = {{"This is a negative separation! ", "Data Error"},
               {"This temperature is below absolute zero! ", "Data Error"},
               {"This is a negative air pressure. ", "Data Error"}};
    // Refraction too high to correct, past 75 degrees from the zenith.
    p.words = {"HIGH", " z > 75\u00b0"};
    return p;
}

}  // namespace dscalc::tools
