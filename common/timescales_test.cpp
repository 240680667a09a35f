#include "common/timescales.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace dscalc {
namespace {

// Half a unit in the last shown place: Julian dates to five decimals,
// epochs to four, sidereal time to a tenth of a second.
constexpr double kDayTolerance = 0.5e-5;
constexpr double kHourTolerance = 0.05 / 3600;

double Hours(int h, int m, double s) { return h + m / 60.0 + s / 3600.0; }

TEST(ToUniversalTime, StepsBackADayOnlyWhenUTIsNegative) {
    const struct {
        double clock, zone, saving;
        int day;
        double ut;
        int dayAfter;
    } cases[] = {
        {0.5, 2, 0, 1, 22.5, 0},      // into the last day of the previous month
        {22.0, -5, 0, 10, 27.0, 10},  // a western evening passes 24 h
        {0.5, 0, 1, 15, 23.5, 14},    // daylight saving alone
        {2.0, 1, 1, 15, 0.0, 15},     // exactly 0 h stays on the day
        {12.0, 0, 0, 0, 12.0, 0},
        {23.0, -14, 0, INT_MAX, 37.0, INT_MAX},
        {0.0, 0.5, 0, INT_MIN + 1, 23.5, INT_MIN},
    };
    for (const auto& c : cases) {
        int day = c.day;
        EXPECT_EQ(ToUniversalTime(c.clock, c.zone, c.saving, day), c.ut)
            << c.clock << " " << c.zone << " " << c.saving;
        EXPECT_EQ(day, c.dayAfter);
    }
}

TEST(ToUniversalTime, NoDayBeforeTheMostNegativeOne) {
    int day = INT_MIN;
    try {
        ToUniversalTime(0.5, 2, 0, day);
        ADD_FAILURE() << "stepped back from day " << INT_MIN;
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.Kind(), FaultKind::Overflow);
    }
    EXPECT_EQ(day, INT_MIN);
    EXPECT_EQ(ToUniversalTime(12.0, 2, 0, day), 10.0) << "no step, no fault";
}

TEST(JulianDate, AtZeroHoursIsExact) {
    const struct {
        int year, month, day;
        double jd;
    } cases[] = {
        {2000, 1, 1, 2451544.5},   {2000, 3, 1, 2451604.5},   // 2000 is a leap year
        {1900, 3, 1, 2415079.5},                              // 1900 is not
        {2000, 2, 29, 2451603.5},  {2000, 3, 0, 2451603.5},   // day 0: end of February
        {2023, 12, 31, 2460309.5}, {2024, 1, 0, 2460309.5},   // and of the year before
        {1582, 10, 15, 2299160.5}, {1582, 10, 4, 2299149.5},  // no calendar change
        {1987, 4, 10, 2446895.5},  {-4712, 1, 1, 37.5},      {0, 3, 1, 1721119.5},
        {0, 1, 1, 1721059.5},      {-1, 12, 31, 1721058.5},  {1, 1, 1, 1721425.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JulianDate(c.year, c.month, c.day, 0), c.jd)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(JulianDate, AddsUniversalTimeAsAFractionOfTheDay) {
    EXPECT_EQ(JulianDate(2000, 1, 1, 12.0), 2451545.0);
    EXPECT_EQ(JulianDate(-4712, 1, 1, 12.0), 38.0);
    EXPECT_NEAR(JulianDate(1957, 10, 4, 19.44).Value(), 2436116.31, kDayTolerance);
    // The callers form JD₀ + UT / 24 themselves; it must be the same value.
    EXPECT_EQ(JulianDate(1957, 10, 4, 19.44), JulianDate(1957, 10, 4, 0) + Real(19.44) / 24);
    // UT past 24 h runs on into the next day.
    EXPECT_EQ(JulianDate(2000, 1, 1, 36.0), JulianDate(2000, 1, 2, 12.0));
}

// Years, months and days are read from the fields as any 32-bit number. The
// dates are nonsense there, but the arithmetic must stay exact: 400
// Gregorian years are always 146097 days.
TEST(JulianDate, HoldsAtTheEndsOfTheIntegerRange) {
    EXPECT_EQ(JulianDate(INT_MAX, 1, 1, 0) - JulianDate(INT_MAX - 400, 1, 1, 0), 146097);
    EXPECT_EQ(JulianDate(INT_MIN + 400, 3, 1, 0) - JulianDate(INT_MIN, 3, 1, 0), 146097);
    EXPECT_EQ(JulianDate(2000, 1, INT_MAX, 0) - JulianDate(2000, 1, 1, 0), INT_MAX - 1.0);
    EXPECT_EQ(JulianDate(2000, 1, 1, 0) - JulianDate(2000, 1, INT_MIN, 0), 1.0 - INT_MIN);
    for (const int month : {INT_MIN, -1, 0, 13, INT_MAX}) {
        const double jd = JulianDate(INT_MIN, month, INT_MIN, 0).Value();
        EXPECT_EQ(jd - std::floor(jd), 0.5) << month;
        EXPECT_TRUE(std::isfinite(JulianDate(INT_MAX, month, INT_MAX, 23.9).Value())) << month;
    }
}

TEST(Epochs, FromTheJulianDate) {
    EXPECT_NEAR(BesselianEpoch(2451545.0).Value(), 2000.0012775, 1e-7);
    EXPECT_EQ(JulianEpoch(2451545.0), 2000.0);
    EXPECT_EQ(JulianCenturies(2451545.0), 0.0);
    EXPECT_EQ(JulianCenturies(2451545.0 + 36525), 1.0);
    EXPECT_EQ(BesselianEpoch(2415020.31352), 1900.0);
    EXPECT_NEAR(BesselianEpoch(2436116.31).Value(), 1957.7589, 0.5e-4);
    EXPECT_NEAR(JulianEpoch(2436116.31).Value(), 1957.7585, 0.5e-4);
}

// The sidereal time of an instant, formed as the calculators form it.
Real SiderealTimeAt(int year, int month, int day, double ut) {
    const Real jd0 = JulianDate(year, month, day, 0);
    const Real jd = jd0 + Real(ut) / 24;
    return ApparentSiderealTime(ut, JulianCenturies(jd0), JulianCenturies(jd));
}

TEST(ApparentSiderealTime, KnownInstants) {
    EXPECT_NEAR(SiderealTimeAt(2000, 1, 1, 12.0).Value(), Hours(18, 41, 49.7), kHourTolerance);
    // Not reduced: negative before the autumn of 1999.
    const Real s1987 = SiderealTimeAt(1987, 4, 10, 0.0);
    EXPECT_NEAR(s1987.Value(), -298.8205, 0.5e-4);
    EXPECT_NEAR(ReduceHours(s1987).Value(), 13.17948, 0.5e-5);
    EXPECT_NEAR(ReduceHours(s1987).Value(), Hours(13, 10, 46.1), kHourTolerance);
    EXPECT_NEAR(ReduceHours(SiderealTimeAt(1957, 10, 4, 19.44)).Value(), Hours(20, 19, 15.8),
                kHourTolerance);
}

TEST(ReduceHours, BringsHoursIntoOneDay) {
    const struct {
        double hours, reduced;
    } cases[] = {
        {-6.0, 18.0}, {-0.5, 23.5}, {24.0, 0.0}, {49.5, 1.5}, {0.0, 0.0},    {-24.0, 0.0},
        {23.5, 23.5}, {-48.0, 0.0}, {-0.0, 0.0}, {1e20, 0.0}, {-1e-16, 0.0},  // 24 - 1e-16 is 24
    };
    for (const auto& c : cases) {
        const Real r = ReduceHours(c.hours);
        EXPECT_EQ(r, c.reduced) << c.hours;
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 24);
    }
}

}  // namespace
}  // namespace dscalc
