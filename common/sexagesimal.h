// Times and co-ordinates typed in three fields: whole units (hours or
// degrees), minutes and seconds. The readers check each field, show a box
// for every field they refuse, and tell the caller whether the reading can be
// used; and the display helpers split a value back into three parts.
//
// Every reader reads a field whole: text that is not a number gets the box
// "'<text>' is not a valid number. " and makes the reading not valid. A
// number beyond the double range is still the overflow fault.
#pragma once

#include <string_view>

#include "common/faults.h"
#include "common/ui/form.h"

namespace dscalc {

// A sexagesimal value is negative when the first non-blank character of its
// whole-units text is "-": "-0 30 00" is half a degree south, while the minus
// of an exponent ("5e-1") is no sign. The minutes and seconds carry none.
bool TypedNegative(std::string_view wholeUnitsText);

// Hours, minutes and seconds (a time of day or a right ascension) in decimal
// hours. All three fields are read and tested, so one call may show a box for
// each, in the order hours, minutes, seconds; each box has the caption
// " Input Error". 0 <= h < 24, 0 <= m < 60 and 0 <= s < 60 are valid; a value
// at an upper bound gets its "less than" box. `valid` becomes 1.0 or 0.0, and
// `value` is written only when the reading is valid.
void ReadTimeOfDay(const ui::Edit& hours, const ui::Edit& minutes, const ui::Edit& seconds,
                   double& value, double& valid);

// Degrees, minutes and seconds of a declination in signed decimal degrees.
// The degrees field's magnitude is held to 90 on its own (90 30 00 is 90.5);
// the first refused field ends the reading, so one call shows at most one
// box. Otherwise as ReadTimeOfDay.
void ReadDeclination(const ui::Edit& degrees, const ui::Edit& minutes, const ui::Edit& seconds,
                     double& value, double& valid);

// ReadDeclination for a star whose declination may be unknown: "x" or "X"
// alone in the degrees field reads as 0 degrees and sets `unknown`; the
// minutes and seconds are read and tested as usual.
void ReadDeclinationOrUnknown(const ui::Edit& degrees, const ui::Edit& minutes,
                              const ui::Edit& seconds, double& value, double& valid, bool& unknown);

// The marked value of a refused reading of the two readers below: no valid
// right ascension or declination can equal it.
inline constexpr double kRefusedReading = 99.0;

// A right ascension in decimal hours, or kRefusedReading. Stops at the first
// refused field; its boxes say "must" where ReadTimeOfDay's say "should".
double ReadRightAscension(const ui::Edit& hours, const ui::Edit& minutes, const ui::Edit& seconds);

// ReadDeclination returning the value, or kRefusedReading.
double ReadStarDeclination(const ui::Edit& degrees, const ui::Edit& minutes,
                           const ui::Edit& seconds);

// A signed value split for display into whole units, minutes and seconds.
// `whole` carries the sign of a value below zero, negative zero included, so
// a difference of less than one unit below zero still shows its minus sign; minutes and seconds
// are never negative. The seconds are rounded to `secondsDecimals` places the
// way FormatFixed shows them, and a rounding to 60 is carried into the
// minutes, and 60 minutes into the whole units: 7 h 58 m less a hair shows
// as 7 58 0.0000, never 7 57 60.0000. `nudge` is added to the magnitude
// first, so that a value such as 0.1 h, held a little below its decimal,
// does not split into 5 m 59.99999 s.
struct SexagesimalParts {
    double whole;
    double minutes;
    double seconds;
};
SexagesimalParts SplitSexagesimal(Real value, int secondsDecimals, double nudge = 0.0);

}  // namespace dscalc
