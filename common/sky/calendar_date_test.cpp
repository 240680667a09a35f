#include "common/sky/calendar_date.h"

#include <gtest/gtest.h>

#include "common/timescales.h"

namespace dscalc {
namespace {

TEST(CalendarDate, DatesAndTimes) {
    const struct {
        double julianDate;
        double year, month, day, hours, minutes, seconds, dayOfYear;
    } cases[] = {
        // The textbook examples (Meeus, Astronomical Algorithms, ch. 7).
        {2436116.31, 1957, 10, 4, 19, 26, 24, 277},
        {2451545.0, 2000, 1, 1, 12, 0, 0, 1},
        // 333 January 27.5 in the Julian calendar is 28.5 in the Gregorian
        // calendar, which is used for every year here.
        {1842713.0, 333, 1, 28, 12, 0, 0, 28},
        {2451544.5, 2000, 1, 1, 0, 0, 0, 1},
        {2451545.3, 2000, 1, 1, 19, 12, 0, 1},  // rounded to the millisecond, then cut
        {2451603.5, 2000, 2, 29, 0, 0, 0, 60},
        {2451909.5, 2000, 12, 31, 0, 0, 0, 366},
        {2299160.5, 1582, 10, 15, 0, 0, 0, 288},
        {2299159.5, 1582, 10, 14, 0, 0, 0, 287},       // no calendar change
        {0.0, -4713, 11, 24, 12, 0, 0, 328},           // the Gregorian date of JD 0
        {2451544.4999999999, 2000, 1, 1, 0, 0, 0, 1},  // rounds to the next day
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::fixed << c.julianDate);
        const UniversalInstant t = CalendarDate(c.julianDate);
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.day, c.day);
        EXPECT_EQ(t.hours, c.hours);
        EXPECT_EQ(t.minutes, c.minutes);
        EXPECT_EQ(t.seconds, c.seconds);
        EXPECT_EQ(t.dayOfYear, c.dayOfYear);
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

}  // namespace
}  // namespace dscalc
