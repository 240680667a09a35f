// The instant of an observation: the date and clock time the observer typed,
// with the site's time zone and daylight saving, turned into Universal Time,
// the Julian date, the Besselian epoch and the time arguments of the
// sidereal time; and the apparent sidereal time at the site.
#pragma once

#include "common/faults.h"

namespace dscalc {

struct ObservationTime {
    // Day of the month of the Universal date: the typed day, or the day
    // before it (possibly 0, the last day of the previous month) when the
    // zone and daylight saving take the clock time back past midnight.
    int day;
    Real universalTime;   // hours since 0 h UT of `day`; may reach 24 or more
    Real julianDateAt0h;  // days, at 0 h UT of `day`
    Real julianDate;      // days, of the instant
    Real besselianEpoch;  // years
    Real centuriesAt0h;   // Julian centuries from J2000.0 to 0 h UT of `day`
    Real centuries;       // Julian centuries from J2000.0 to the instant
};

// A date already checked and a clock time already read (decimal hours), the
// time zone (hours, east positive) and the daylight saving (hours).
ObservationTime DateObservation(int year, int month, int day, Real clockTime, Real timeZone,
                                Real daylightSaving);

// The time zone and daylight saving (hours) an observation's clock was
// kept in: none for Universal Time; for local time the site's zone, and its
// daylight saving (1 hour where the file says none) when the observation
// says it was in force. Each observation says so for itself, so a night of
// last summer is reduced as it was kept whatever the site file holds today.
struct ClockZone {
    Real timeZone;
    Real daylightSaving;
};
ClockZone ClockZoneOf(bool universal, bool daylightSaving, double siteZone, double siteSaving);

// The apparent sidereal time at a longitude (degrees, east positive), in
// hours, 0 <= s < 24. At longitude 0 it is the Greenwich value.
Real LocalSiderealTime(const ObservationTime& time, Real longitude);

}  // namespace dscalc
