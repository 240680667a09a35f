// The daylight-saving box of an observation: it starts as the location file
// says and follows the file until the observer ticks or clears it, so that
// the usual night needs no click and last summer's night needs one.
#pragma once

#include "common/datafiles.h"
#include "common/faults.h"
#include "form.h"

namespace dscalc::ui {

inline void FollowSiteSaving(CheckBox& box, const Site& site) {
    if (!box.Changed()) box.SetChecked(site.daylightSaving != 0.0);
}

// When the window opens: a location file that does not read leaves the box
// clear, and the reduction says what is wrong with the file.
inline void FollowSiteSaving(CheckBox& box) {
    try {
        FollowSiteSaving(box, ReadSite());
    } catch (const Fault&) {
    }
}

}  // namespace dscalc::ui
