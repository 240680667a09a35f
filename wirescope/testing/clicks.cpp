// What the random clicks know of this window: the values its handlers test
// or are delicate at, and the boxes and texts it may show.
#include "tools/testing/clicks.h"

#include "wirescope/frmfocalratio.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmFocalRatio>() {
    ProgramClicks p;
    p.anchors = {0, 1e-320, 1e-310, 1e308, 0.01};
    p.boxes = {{"Can not have a wire diameter of zero!  ", "   Input Error"}};
    return p;
}

}  // namespace dscalc::tools
