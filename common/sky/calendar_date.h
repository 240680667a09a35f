// The calendar date and time of day a Julian date stands for.
#pragma once

#include "common/faults.h"

namespace dscalc {

// A Universal date and time. The year is carried in a double: a Julian date
// may be typed far beyond the years an int holds.
struct UniversalInstant {
    Real year;          // astronomical numbering: 0 is 1 BC, −4712 is 4713 BC
    Real month;         // 1 to 12
    Real day;           // of the month, whole, 1 to 31
    Real hours;         // whole hours since 0 h UT, 0 to 23
    Real minutes;       // whole minutes, 0 to 59
    Real seconds;       // whole seconds, cut (not rounded), 0 to 59
    Real milliseconds;  // since 0 h UT, whole, below one day
    Real dayFraction;   // of the day since 0 h UT, as the Julian date has it, unrounded
    Real dayOfYear;     // 1 on January 1, 365 or 366 on December 31
};

// The Universal date and time of a Julian date (days, 0 or more), in the
// civil calendar of common/calendar.h (Gregorian for every year, before 1582
// as well): the inverse of JulianDate. The time of day is rounded to the
// millisecond before it is cut into hours, minutes and seconds, so that the
// binary noise of a typed fraction (.3 of a day is 19 h 12 m a few
// microseconds early) does not show in the seconds; a fraction that rounds
// to a whole day is 0 h of the next day. JD 0 is -4712 (4713 BC) November
// 24 at 12 h. From 2^50 days on: the overflow fault.
UniversalInstant CalendarDate(Real julianDate);

}  // namespace dscalc
