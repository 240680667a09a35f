// The civil calendar (leap years, the lengths of the months, a date's day
// number and the date of a day number), and the calendar date the observer
// types in three fields (year, month, day), which are read in
// common/ui/field_readers.h.
#pragma once

#include <cstdint>

namespace dscalc {

// The civil calendar of every date in the suite: the Gregorian calendar for
// every year, before 1582 as well (no change to the Julian calendar), with
// astronomical year numbers (year 0 is 1 BC, -4712 is 4713 BC). The windows'
// Julian dates, the day of the year, the log's UT dates and the frames'
// dates all count in it, so that a date turned into days and back is the
// date typed.

// Gregorian leap years on astronomical year numbers, for every year: year 0
// (1 BC) and -4 are leap years, -100 is not, -400 is.
bool IsLeapYear(std::int64_t year);

// 28 to 31, for a month of 1 to 12.
int DaysInMonth(std::int64_t year, int month);

// A date of the civil calendar: month 1 to 12, day 1 to DaysInMonth.
struct CivilDate {
    std::int64_t year;
    int month;
    int day;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The day number of a civil date: the Julian day number, which counts the
// days from -4713 November 24 (4713 BC January 1 of the Julian calendar) as
// day 0; 2000 January 1 is day 2451545. The day numbered n begins at 0 h UT,
// Julian date n - 0.5, so a Julian date JD falls on day floor(JD + 0.5).
// The month is 1 to 12 (13 counts on to January of the year after, 0 back
// to December of the year before); the day counts on from the first of the month
// whatever its size: 0 is the last day of the month before, 32 of January
// is February 1. Exact for years and days within +-10^14.
std::int64_t DayNumber(std::int64_t year, int month, std::int64_t day);

// The date of a day number: the inverse of DayNumber, for every day number
// within +-10^16.
CivilDate CivilDateOf(std::int64_t dayNumber);

// The day of the year: 1 on January 1, 365 or 366 on December 31; a day
// outside the month counts on as in DayNumber (January 0 is day 0).
std::int64_t DayOfYear(std::int64_t year, int month, std::int64_t day);

// A date as typed, Gregorian, with astronomical year numbers.
struct CheckedDate {
    int year;
    int month;
    int day;  // 0 is the last day of the month before, and lower days count back from it
};

}  // namespace dscalc
