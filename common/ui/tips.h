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

// A clock time in one field of decimal hours, turned into universal time
// with the site of the location file.
inline constexpr const char* kDecimalLocalHoursTip =
    "local clock time in decimal hours (21.5 for 21:30); the time zone and daylight saving "
    "come from the location file";

}  // namespace dscalc::ui
