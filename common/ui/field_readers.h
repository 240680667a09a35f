// The fields a date, a time or a co-ordinate is typed in, read with the
// boxes that refuse them: a calendar date in three fields (year, month,
// day), and times and co-ordinates in three fields of whole units (hours or
// degrees), minutes and seconds, or a clock time in one. A reader shows a
// box for every field it refuses and returns the reading, or nothing when
// it cannot be used.
//
// Every sexagesimal reader reads a field whole: text that is not a number
// gets the box "'<text>' is not a valid number. ", and the reading is
// refused. A number beyond the double range is still the overflow fault.
#pragma once

#include <optional>

#include "common/calendar.h"
#include "form.h"

namespace dscalc {

// Reads the year, then the month, then the day field with ReadInteger and
// hands the three numbers back as read, or nothing after one "Input Error"
// box about the day or the month. Only the upper limit of the day is checked
// (day 0 or below passes, day 0 being the last day of the previous month) and
// the year never is. A field that is not a whole number ends the click in
// ReadInteger.
std::optional<CheckedDate> CheckCalendarDate(const ui::Edit& yearField, const ui::Edit& monthField,
                                             const ui::Edit& dayField);

// Hours, minutes and seconds (a time of day or a right ascension) in decimal
// hours, or nothing when a field was refused. All three fields are read and
// tested, so one call may show a box for each, in the order hours, minutes,
// seconds; each box has the caption " Input Error". 0 <= h < 24,
// 0 <= m < 60 and 0 <= s < 60 are valid; a value at an upper bound gets its
// "less than" box.
std::optional<double> ReadTimeOfDay(const ui::Edit& hours, const ui::Edit& minutes,
                                    const ui::Edit& seconds);

// Degrees, minutes and seconds of a declination in signed decimal degrees,
// or nothing when a field was refused. The degrees field's magnitude is held
// to 90 on its own (90 30 00 is 90.5); the first refused field ends the
// reading, so one call shows at most one box.
std::optional<double> ReadDeclination(const ui::Edit& degrees, const ui::Edit& minutes,
                                      const ui::Edit& seconds);

// A declination that the observer may mark as not known.
struct DeclinationReading {
    double degrees;  // signed decimal degrees; 0 plus the minutes and seconds when unknown
    bool unknown;
};

// ReadDeclination for a star whose declination may be unknown: "x" or "X"
// alone in the degrees field reads as 0 degrees and marks the reading
// unknown; the minutes and seconds are read and tested as usual.
std::optional<DeclinationReading> ReadDeclinationOrUnknown(const ui::Edit& degrees,
                                                           const ui::Edit& minutes,
                                                           const ui::Edit& seconds);

// A right ascension in decimal hours, or nothing when a field was refused.
// Stops at the first refused field, and its boxes say "must" where
// ReadTimeOfDay's say "should".
std::optional<double> ReadRightAscension(const ui::Edit& hours, const ui::Edit& minutes,
                                         const ui::Edit& seconds);

// A clock time typed in one field, in decimal hours: decimal hours as
// before ("21.5", read as any number field is, empty being 0), or hours and
// minutes with optional seconds, separated by a colon or by blanks ("22:15",
// "22 15 30", "22:15:30.5"). In the second form the hours are a whole number
// 0 to 23, the minutes a whole number 0 to 59 and the seconds 0 to below 60;
// anything else gets the box "'<text>' is not a time: type 22:15, 22 15 30
// or decimal hours. " (caption "Input Error") and gives nothing.
std::optional<double> ReadClockTime(const ui::Edit& field);

// ReadTimeOfDay for a clock time, which may also be typed whole in the
// hours field ("22:15", "22 15 30", read as ReadClockTime reads it) while
// the minutes and seconds fields are left empty.
std::optional<double> ReadClockTimeOfDay(const ui::Edit& hours, const ui::Edit& minutes,
                                         const ui::Edit& seconds);

}  // namespace dscalc
