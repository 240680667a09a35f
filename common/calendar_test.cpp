#include "common/calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "common/sky/calendar_date.h"
#include "common/timescales.h"

namespace dscalc {
namespace {

TEST(IsLeapYear, GregorianRuleOnAstronomicalYears) {
    const struct {
        int year;
        bool leap;
    } cases[] = {
        {2000, true},    {1900, false},    {2004, true},        {2005, false},
        {1600, true},    {1582, false},    {0, true},           {-4, true},
        {-1, false},     {-100, false},    {-400, true},        {-4712, true},
        {INT_MIN, true}, {INT_MAX, false}, {-2147483600, true}, {-2147483400, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

TEST(DaysInMonth, LengthsOfTheMonths) {
    const int common[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(DaysInMonth(2023, month), common[month - 1]) << month;
        EXPECT_EQ(DaysInMonth(2024, month), common[month - 1] + (month == 2)) << month;
    }
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(-4, 2), 29);
    EXPECT_EQ(DaysInMonth(-100, 2), 28);
}

// Day numbers worked out by another construction (Fliegel and Van
// Flandern's, with floor division) and, from year 1 on, by Python's
// proleptic Gregorian date ordinals + 1721425.
TEST(DayNumber, KnownDates) {
    const struct {
        std::int64_t year;
        int month, day;
        std::int64_t dayNumber;
    } cases[] = {
        {2000, 1, 1, 2451545},  // JD 2451545.0 is its noon
        {1970, 1, 1, 2440588},
        {1858, 11, 17, 2400001},  // MJD 0 begins at its 0 h
        {1582, 10, 15, 2299161},
        {1582, 10, 4, 2299150},  // eleven days before: no calendar change
        {1600, 2, 29, 2305507},
        {1700, 3, 1, 2342032},
        {2000, 2, 29, 2451604},
        {2100, 2, 28, 2488128},
        {2100, 3, 1, 2488129},
        {9999, 12, 31, 5373484},
        {400, 3, 1, 1867217},
        {333, 1, 28, 1842713},  // 333 January 27 of the Julian calendar
        {100, 3, 1, 1757644},
        {1, 1, 1, 1721426},
        {0, 3, 1, 1721120},
        {0, 2, 29, 1721119},  // year 0 (1 BC) is a leap year
        {0, 1, 1, 1721060},
        {-1, 12, 31, 1721059},
        {-100, 2, 28, 1684594},
        {-100, 3, 1, 1684595},  // -100 is not
        {-400, 2, 29, 1575022},
        {-4712, 1, 1, 38},   // JD 38.0 is its noon
        {-4713, 11, 24, 0},  // 4713 BC January 1 of the Julian calendar
        {2147483647, 12, 31, 784354017364},
        {-2147483648, 1, 1, -784350575245},
        // Years of the Julian dates up to 2^50 daycount takes, and beyond.
        {4000000000000, 3, 1, 1460970001721120},
        {-4000000000000, 3, 1, -1460969998278880},
        {8000000000000, 12, 31, 2921940001721425},
        {-8000000000000, 1, 1, -2921939998278940},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(DayNumber(c.year, c.month, c.day), c.dayNumber);
        EXPECT_EQ(CivilDateOf(c.dayNumber), (CivilDate{c.year, c.month, c.day}));
    }
}

// Every day number over a million days either side of JD 0 and of J2000 is
// one date of the calendar, the day after it is the next date, and the
// date gives the number back; JulianDate and CalendarDate put the same
// date at its noon.
TEST(DayNumber, RoundTripOverTwoMillionDays) {
    for (const std::int64_t centre : {std::int64_t{0}, std::int64_t{2451545}}) {
        CivilDate before = CivilDateOf(centre - 1000001);
        for (std::int64_t n = centre - 1000000; n <= centre + 1000000; ++n) {
            const CivilDate date = CivilDateOf(n);
            ASSERT_GE(date.month, 1) << n;
            ASSERT_LE(date.month, 12) << n;
            ASSERT_GE(date.day, 1) << n;
            ASSERT_LE(date.day, DaysInMonth(date.year, date.month)) << n;
            const bool nextDay = date.year == before.year && date.month == before.month &&
                                 date.day == before.day + 1;
            const bool nextMonth = date.year == before.year && date.month == before.month + 1 &&
                                   date.day == 1 &&
                                   before.day == DaysInMonth(before.year, before.month);
            const bool nextYear = date.year == before.year + 1 && date.month == 1 &&
                                  date.day == 1 && before.month == 12 && before.day == 31;
            ASSERT_TRUE(nextDay || nextMonth || nextYear) << n;
            ASSERT_EQ(DayNumber(date.year, date.month, date.day), n);
            ASSERT_EQ(DayOfYear(date.year, date.month, date.day),
                      n - DayNumber(date.year, 1, 1) + 1);
            const int year = static_cast<int>(date.year);
            ASSERT_EQ(JulianDate(year, date.month, date.day, 12.0), static_cast<double>(n)) << n;
            if (n >= 0) {
                const UniversalInstant noon = CalendarDate(static_cast<double>(n));
                ASSERT_EQ(noon.year, static_cast<double>(date.year)) << n;
                ASSERT_EQ(noon.month, date.month) << n;
                ASSERT_EQ(noon.day, date.day) << n;
                ASSERT_EQ(noon.hours, 12) << n;
            }
            before = date;
        }
    }
}

TEST(DayNumber, DaysOutsideTheMonthCountOn) {
    const struct {
        int year, month, day;
        int sameYear, sameMonth, sameDay;
    } cases[] = {
        {2000, 3, 0, 2000, 2, 29},
        {2023, 3, 0, 2023, 2, 28},
        {2024, 1, 0, 2023, 12, 31},
        {2000, 1, 32, 2000, 2, 1},
        {2001, 2, 29, 2001, 3, 1},
        {2005, 1, -5, 2004, 12, 26},
        {2025, 12, 32, 2026, 1, 1},
        {2000, 1, 367, 2001, 1, 1},
        {2000, 3, -60, 1999, 12, 31},
        {1, 1, 0, 0, 12, 31},
        {0, 3, -365, -1, 3, 1},
        {2024, 2, 30, 2024, 3, 1},
        // Months outside the year count on in whole years, with no overflow
        // at the ends of the int range.
        {2000, 13, 1, 2001, 1, 1},
        {2000, 0, 31, 1999, 12, 31},
        {2000, -11, 1, 1999, 1, 1},
        {2000, 25, 29, 2002, 1, 29},
        {0, INT_MIN, 1, -178956971, 4, 1},
        {0, INT_MAX, 1, 178956970, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(DayNumber(c.year, c.month, c.day), DayNumber(c.sameYear, c.sameMonth, c.sameDay));
    }
}

TEST(DayOfYear, LeapYearsOnEveryYear) {
    const struct {
        std::int64_t year;
        int month, day;
        std::int64_t dayOfYear;
    } cases[] = {
        {2000, 1, 1, 1},
        {2000, 12, 31, 366},
        {1900, 12, 31, 365},
        {2023, 3, 1, 60},
        {2024, 3, 1, 61},
        {0, 3, 1, 61},
        {-100, 3, 1, 60},
        {1957, 10, 4, 277},
        {2024, 1, 0, 0},  // the Universal date stepped back from January 1
        // Years far beyond an int, as a Julian date near 2^50 gives them.
        {4000000000000, 3, 1, 61},
        {4000000000100, 3, 1, 60},
        {4000000000004, 3, 1, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(DayOfYear(c.year, c.month, c.day), c.dayOfYear);
    }
}

}  // namespace
}  // namespace dscalc
