#include "calendar_date.h"

#include <cstdint>

#include "common/calendar.h"

namespace dscalc {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

// The largest Julian date taken, 2^50 days (some 3·10^12 years): from there
// on a double holds a Julian date to a quarter of a day or coarser, and no
// time of day shown would be the typed one's. daycount's Find Calendar Date
// answers such a date with the overflow box, and its tests hold it there.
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

    // Whole and below 2^50, so exact in the integer day count.
    const CivilDate date = CivilDateOf(static_cast<std::int64_t>(civilDays.Value()));

    const Real hours = Int(milliseconds / 3600000.0);
    const Real minutes = Int((milliseconds - hours * 3600000.0) / 60000.0);
    const Real seconds = Int((milliseconds - hours * 3600000.0 - minutes * 60000.0) / 1000.0);
    return {static_cast<double>(date.year),
            date.month,
            date.day,
            hours,
            minutes,
            seconds,
            milliseconds,
            fraction,
            static_cast<double>(DayOfYear(date.year, date.month, date.day))};
}

}  // namespace dscalc
