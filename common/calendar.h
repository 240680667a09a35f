// The calendar of the dates the observer types (year, month, day): its leap
// years and a date as typed. The three fields are read in
// common/ui/field_readers.h.
#pragma once

#include <cstdint>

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

}  // namespace dscalc
