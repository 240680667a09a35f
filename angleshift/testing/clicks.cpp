// What the random clicks know of this window: the values its handlers test
// or are delicate at, and the boxes and texts it may show.
#include "tools/testing/clicks.h"

#include "angleshift/frmprecession.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmPrecession>() {
    ProgramClicks p;
    p.anchors = {2000, 1900, 2100, 1e6, -1e6, 90, 89.9999999, 1e5};
    p.sexagesimalBoxes = true;
    p.boxes = {{"The declination must lie between -90 and +90 degrees. ", " Input Error"}};
    return p;
}

}  // namespace dscalc::tools
