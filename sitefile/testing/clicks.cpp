// What the random clicks know of this window: the values its handlers test
// or are delicate at, and the boxes and texts it may show.
#include "tools/testing/clicks.h"

#include "sitefile/frmlocation.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmLocation>() {
    ProgramClicks p;
    p.anchors = {90, 180, 181, 12, 12.0000001, 60, 59.999999, 0.0000001};
    p.boxes = {{"Latitude must lie between -90 and 90 degrees ", "Input error"},
               {"The minutes must lie between 0 and 60 ", "Input Error"},
               {"The seconds must lie between 0 and 60 ", "Input Error"},
               {"Longitude must lie between -180 and 180 deg ", "Input error"},
               {"Time zone must lie between -12 and 12 hours ", "Input error"}};
    return p;
}

}  // namespace dscalc::tools
