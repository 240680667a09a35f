// The tooltips of the date and clock fields that several windows share, so
// that they read the same in every window.
#pragma once

#include "form.h"

namespace dscalc::ui {

inline void SetDateTips(Edit& year, Edit& month, Edit& day) {
    year.SetTip("year, a whole number (2025)");
    month.SetTip("month, a whole number from 1 to 12");
    day.SetTip("day of the month, a whole number");
}

// A clock time in three fields.
inline void SetClockTips(Edit& hours, Edit& minutes, Edit& seconds) {
    hours.SetTip("hours of the local clock, 0 to below 24");
    minutes.SetTip("minutes of the clock, 0 to below 60");
    seconds.SetTip("seconds of the clock, 0 to below 60; decimals allowed");
}

// A clock time in one field, kept in UT or in the site's local time as the
// observation's own buttons say.
inline constexpr const char* kClockTimeTip =
    "clock time of the observation: 22:15, 22 15 30 or decimal hours (21.5 for 21:30); UT or "
    "local time as marked below, the local time zone from the location file";
inline void SetClockKeptTips(RadioButton& universal, RadioButton& local, CheckBox& saving) {
    universal.SetTip("the time was read from a clock kept in Universal Time");
    local.SetTip("the time was read from a clock kept in the site's local time");
    saving.SetTip(
        "daylight saving was in force that night (local time only); starts as the location "
        "file says");
}

}  // namespace dscalc::ui
