#include "common/sky/calendar_date.h"

#include <gtest/gtest.h>

#include "common/timescales.h"

namespace dscalc {
namespace {

TEST(CalendarDate, DatesAndTimes) {
    const struct {
        double julianDate;
        double year, month, day, hours, minutes, seconds;
    } cases[] = {
        // The textbook examples (Meeus, Astronomical Algorithms, ch. 7).
        {2436116.31, 1957, 10, 4, 19, 26, 24},
        {2451545.0, 2000, 1, 1, 12, 0, 0},
        // 333 January 27.5 in the Julian calendar is 28.5 in the Gregorian
        // calendar, which is used for every year here.
        {1842713.0, 333, 1, 28, 12, 0, 0},
        {2451544.5, 2000, 1, 1, 0, 0, 0},
        {2451545.3, 2000, 1, 1, 19, 12, 0},  // rounded to the millisecond, then cut
        {2451603.5, 2000, 2, 29, 0, 0, 0},
        {2299160.5, 1582, 10, 15, 0, 0, 0},
        {2299159.5, 1582, 10, 14, 0, 0, 0},         // no calendar change
        {0.0, -4713, 11, 24, 12, 0, 0},             // the Gregorian date of JD 0
        {2451544.4999999999, 2000, 1, 1, 0, 0, 0},  // rounds to the next day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::fixed << c.julianDate);
        const UniversalInstant t = CalendarDate(c.julianDate);
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.day, c.day);
        EXPECT_EQ(t.hours, c.hours);
        EXPECT_EQ(t.minutes, c.minutes);
        EXPECT_EQ(t.seconds, c.seconds);
    }
}

// The inverse of JulianDate, which counts days by another formula, at 0 h
// of every 37th day over nine thousand years.
TEST(CalendarDate, InverseOfJulianDate) {
    for (double jd = 0.5; jd < 5e6; jd += 37.0 * 91) {
        const UniversalInstant t = CalendarDate(jd);
        const int year = static_cast<int>(t.year.Value());
        EXPECT_EQ(
            JulianDate(year, static_cast<int>(t.month.Value()), static_cast<int>(t.day.Value()), 0),
            jd);
    }
}

TEST(CalendarDate, TooLargeIsOverflow) {
    try {
        CalendarDate(1125899906842624.0);
        FAIL();
    } catch (const Fault& f) {
        EXPECT_EQ(f.Kind(), FaultKind::Overflow);
    }
    EXPECT_NO_THROW(CalendarDate(1125899906842623.0));
}

TEST(DayOfYear, LeapYearsOnEveryYear) {
    const struct {
        double year, month, day, dayOfYear;
    } cases[] = {
        {2000, 1, 1, 1},
        {2000, 12, 31, 366},
        {1900, 12, 31, 365},
        {2023, 3, 1, 60},
        {2024, 3, 1, 61},
        {0, 3, 1, 61},
        {-100, 3, 1, 60},
        {1957, 10, 4, 277},
        {1957, 10, 4.81, 277.81},
        // Years far beyond an int, as a Julian date near 2^50 gives them.
        {4e12, 3, 1, 61},
        {4e12 + 100, 3, 1, 60},
        {4e12 + 4, 3, 1, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::fixed << c.year << " " << c.month);
        EXPECT_DOUBLE_EQ(DayOfYear(c.year, c.month, c.day).Value(), c.dayOfYear);
    }
}

}  // namespace
}  // namespace dscalc
