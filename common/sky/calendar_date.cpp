#include "calendar_date.h"

#include <cstdint>

#include "common/calendar.h"

namespace dscalc {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

// From 2^50 days on, 1461·C (the days of C years of 365.25 days, times 4)
// passes 2^53 and the day counts below are no longer whole in a double: the
// month and the day would come out as figures no date has.
constexpr double kLargestJulianDate = 1125899906842624.0;

}  // namespace

UniversalInstant CalendarDate(Real julianDate) {
    if (julianDate >= kLargestJulianDate) RaiseFault(FaultKind::Overflow);
    // A Julian date begins at noon: the civil day begins half a day earlier.
    Real wholeDays = Int(julianDate);
    Real fraction = Frac(julianDate) + 0.5;
    if (fraction >= 1.0) {
        fraction = fraction - 1.0;
        wholeDays = wholeDays + 1.0;
    }
    Real milliseconds = Floor(fraction * kMillisecondsPerDay + 0.5);
    Real civilDays = wholeDays;
    if (milliseconds >= kMillisecondsPerDay) {
        milliseconds = milliseconds - kMillisecondsPerDay;
        civilDays = civilDays + 1.0;
    }

    // Days counted from a March-based year, so that the leap day falls at
    // the end of the count; alpha takes out the Gregorian century days.
    const Real alpha = Floor(civilDays / 36524.25 - 51.12264);
    const Real a = civilDays + 1 + alpha - Floor(alpha / 4);
    const Real b = a + 1524;
    const Real c = Floor(b / 365.25 - 0.33429);
    const Real p = Floor(365.25 * c);
    const Real e = Floor((b - p) / 30.6001);
    const Real day = b - p - Floor(30.6001 * e);
    const Real month = e < 14 ? e - 1 : e - 13;
    const Real year = month > 2 ? c - 4716 : c - 4715;

    const Real hours = Int(milliseconds / 3600000.0);
    const Real minutes = Int((milliseconds - hours * 3600000.0) / 60000.0);
    const Real seconds = Int((milliseconds - hours * 3600000.0 - minutes * 60000.0) / 1000.0);
    return {year, month, day, hours, minutes, seconds, milliseconds, fraction};
}

Real DayOfYear(Real year, Real month, Real day) {
    // The year is whole and below 2^42 in magnitude for every Julian date
    // CalendarDate takes, so it converts exactly.
    const Real k = IsLeapYear(static_cast<std::int64_t>(year.Value())) ? 1 : 2;
    return Int(275 * month / 9) - k * Int((month + 9) / 12) + day - 30;
}

}  // namespace dscalc
