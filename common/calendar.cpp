#include "calendar.h"

namespace dscalc {

namespace {

// The calendar repeats every 400 years, 146097 days; the day numbers are
// counted in such eras, each beginning on March 1 of a year divisible by
// 400, so that the leap day is the last day of its year.
constexpr std::int64_t kDaysPerEra = 146097;
// The day number of 0000 March 1, where the era of years 0 to 399 begins.
constexpr std::int64_t kDayNumberOfEra0 = 1721120;

// The quotient rounded down, for a positive divisor: eras before year 0
// count down from -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a - 1) / b) - 1;
}

}  // namespace

// The remainders are only compared with 0, so the sign C++ gives a negative
// year's remainder does not matter (and no divisor here is -1).
bool IsLeapYear(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// After H. Hinnant's "chrono-Compatible Low-Level Date Algorithms"
// (howardhinnant.github.io/date_algorithms.html, days_from_civil and
// civil_from_days), counted from the Julian day number of the era's start
// instead of from 1970.
std::int64_t DayNumber(std::int64_t year, int typedMonth, std::int64_t day) {
    // A month outside 1 to 12 counts on in whole years (13 is January of
    // the year after, 0 December of the year before), as the day counts on
    // from the month; the windows check the month before, so only a caller
    // of the bare sum sees this, and never an overflow.
    const std::int64_t monthsFromJanuary = static_cast<std::int64_t>(typedMonth) - 1;
    year += FloorDiv(monthsFromJanuary, 12);
    const int month =
        static_cast<int>(monthsFromJanuary - FloorDiv(monthsFromJanuary, 12) * 12) + 1;
    // January and February are the last months of the year before, which
    // begins on March 1.
    const std::int64_t marchYear = month <= 2 ? year - 1 : year;
    const std::int64_t era = FloorDiv(marchYear, 400);
    const std::int64_t yearOfEra = marchYear - era * 400;          // 0 to 399
    const int monthFromMarch = month > 2 ? month - 3 : month + 9;  // 0 to 11
    // Five months from March hold 153 days (31 30 31 30 31), and the months
    // from March 1 on begin where (153 m + 2) / 5 puts them: 0, 31, 61, ...
    const std::int64_t dayFromMarch1 = (153 * monthFromMarch + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayFromMarch1;
    return kDayNumberOfEra0 + era * kDaysPerEra + dayOfEra;
}

CivilDate CivilDateOf(std::int64_t dayNumber) {
    const std::int64_t days = dayNumber - kDayNumberOfEra0;
    const std::int64_t era = FloorDiv(days, kDaysPerEra);
    const std::int64_t dayOfEra = days - era * kDaysPerEra;  // 0 to 146096
    // Years of 365 days once the leap days are taken out: one before the
    // end of every 4-year cycle (1460 days), given back at the end of every
    // century (36524 days) but the era's last (146096 days).
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayFromMarch1 =
        dayOfEra - (yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100);
    const int monthFromMarch = static_cast<int>((5 * dayFromMarch1 + 2) / 153);
    CivilDate date{};
    date.day = static_cast<int>(dayFromMarch1 - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    date.year = era * 400 + yearOfEra + (date.month <= 2 ? 1 : 0);
    return date;
}

std::int64_t DayOfYear(std::int64_t year, int month, std::int64_t day) {
    return DayNumber(year, month, day) - DayNumber(year, 1, 0);
}

}  // namespace dscalc
