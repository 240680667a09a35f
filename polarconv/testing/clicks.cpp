// What the random clicks know of this window: the values its handlers test
// or are delicate at, and the boxes and texts it may show.
#include "tools/testing/clicks.h"

#include "polarconv/frmpaandsep.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmPAandSep>() {
    ProgramClicks p;
    p.anchors = {0.2777777, 0.27777777777, 12, 11.9999999, 12.0000001, 0.1, 89.9999999, 1e-8};
    p.sexagesimalBoxes = true;
    // The unit of the separation.
    p.words = {"degrees", "seconds of arc"};
    // Named with the unit shown beside it.
    p.separations = {"Separation: degrees", "Separation: seconds of arc"};
    return p;
}

}  // namespace dscalc::tools
