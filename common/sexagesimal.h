// Times and co-ordinates in whole units (hours or degrees), minutes and
// seconds: the sign of a value typed in three fields, and a value split
// back into three parts for display. The fields themselves are read, with
// their boxes, in common/ui/field_readers.h.
#pragma once

#include <string_view>

#include "common/faults.h"

namespace dscalc {

// A sexagesimal value is negative when the first non-blank character of its
// whole-units text is "-": "-0 30 00" is half a degree south, while the minus
// of an exponent ("5e-1") is no sign. The minutes and seconds carry none.
bool TypedNegative(std::string_view wholeUnitsText);

// A signed value split for display into whole units, minutes and seconds.
// `whole` carries the sign of a value below zero, as negative zero when the
// value lies less than one unit below zero, so that FormatFixedSigned shows
// "-0"; a value whose parts all show as zero has no sign. Minutes and seconds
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
