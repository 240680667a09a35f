// Time scales for dating an observation: Universal Time from the clock, the
// Julian date, the Besselian and Julian epochs, and the apparent sidereal
// time at Greenwich. Pure calculations on the checked type: the callers have
// checked the date and the time of day before.
#pragma once

#include "common/faults.h"

namespace dscalc {

// Universal Time in hours from the clock time, the time zone (hours, east
// positive) and the daylight saving (hours). A result below 0 is taken into
// the day before: 24 h are added and `day` steps back by one, possibly to 0,
// which JulianDate reads as the last day of the previous month. A result of
// 24 h or more is left as it is; UT / 24 added to the Julian date of the
// entered day still gives the right instant. Stepping back from the most
// negative day number there is has no day to go to: the overflow fault,
// with `day` unchanged.
Real ToUniversalTime(Real clockTime, Real timeZone, Real daylightSaving, int& day);

// The Julian date in days of a civil date (the Gregorian calendar of
// common/calendar.h, for all years, with astronomical year numbers; month 1
// to 12) and a Universal Time in hours: 2451545.0 is 2000 January 1 at 12 h
// UT. Day 0 is the last day of the month before. With universalTime 0 the
// result ends in .5 and is exact.
Real JulianDate(int year, int month, int day, Real universalTime);

// Years, as decimals such as 2000.0013.
Real BesselianEpoch(Real julianDate);
Real JulianEpoch(Real julianDate);

// Julian centuries of 36525 days from 2000 January 1 at 12 h UT.
Real JulianCenturies(Real julianDate);

// The apparent sidereal time at Greenwich in hours, not reduced to one day:
// the mean sidereal time at 0 h UT of the day (centuriesAt0h) carried on by
// universalTime hours since that 0 h, plus the equation of the equinoxes for
// the instant (centuries).
Real ApparentSiderealTime(Real universalTime, Real centuriesAt0h, Real centuries);

// Hours brought into one day, 0 <= h < 24.
Real ReduceHours(Real hours);

}  // namespace dscalc
