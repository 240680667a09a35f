// What the random clicks know of this window: the values its handlers test
// or are delicate at, and the boxes and texts it may show.
#include "tools/testing/clicks.h"

#include "thirdbody/frmtriplestar.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmTripleStar>() {
    ProgramClicks p;
    p.anchors = {0, 1e-300, 180, 90, 1, 2, 0.5};
    p.separations = {"AC: separation: arcsecs"};
    return p;
}

}  // namespace dscalc::tools
