// The calendar date the observer types in three fields (year, month, day).
#pragma once

#include <cstdint>
#include <optional>

#include "common/ui/form.h"

namespace dscalc {

// Gregorian leap years on astronomical year numbers, for every year: year 0
// (1 BC) and -4 are leap years, -100 is not, -400 is. No change to the
// Julian calendar before 1582, the same calendar JulianDate counts in.
bool IsLeapYear(std::int64_t year);

// A date as typed, Gregorian, with astronomical year numbers.
struct CheckedDate {
    int year;
    int month;
    int day;  // 0 is the last day of the month before, and lower days count back from it
};

// Reads the year, then the month, then the day field with ReadInteger and
// hands the three numbers back as read, or nothing after one "Input Error"
// box about the day or the month. Only the upper limit of the day is checked
// (day 0 or below passes, day 0 being the last day of the previous month) and
// the year never is. A field that is not a whole number ends the click in
// ReadInteger.
std::optional<CheckedDate> CheckCalendarDate(const ui::Edit& yearField, const ui::Edit& monthField,
                                             const ui::Edit& dayField);

}  // namespace dscalc
