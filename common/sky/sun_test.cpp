#include "common/sky/sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "common/faults.h"
#include "common/timescales.h"

namespace dscalc {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// A second, fuller solar theory to check the low-precision one against:
// Meeus, Astronomical Algorithms (2nd ed.), chapter 25, with the century
// terms of the mean elements, nutation and aberration, and the apparent
// sidereal time of chapter 12.
double ReferenceSunAltitude(double jd, double latitude, double longitude) {
    const double t = (jd - 2451545.0) / 36525.0;
    const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double m = (357.52911 + 35999.05029 * t - 0.0001537 * t * t) * kDegree;
    const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m) +
                     (0.019993 - 0.000101 * t) * std::sin(2 * m) + 0.000289 * std::sin(3 * m);
    const double omega = (125.04 - 1934.136 * t) * kDegree;
    const double lambda = (l0 + c - 0.00569 - 0.00478 * std::sin(omega)) * kDegree;
    const double epsilon0 = 23.0 + 26.0 / 60 + 21.448 / 3600 - 46.8150 / 3600 * t;
    const double epsilon = (epsilon0 + 0.00256 * std::cos(omega)) * kDegree;
    const double ra = std::atan2(std::cos(epsilon) * std::sin(lambda), std::cos(lambda));
    const double dec = std::asin(std::sin(epsilon) * std::sin(lambda));
    const double nutationInRA = -17.20 / 3600 * std::sin(omega) * std::cos(epsilon);
    const double d = jd - 2451545.0;
    const double sidereal = 280.46061837 + 360.98564736629 * d + 0.000387933 * t * t -
                            t * t * t / 38710000.0 + nutationInRA;
    const double h = (sidereal + longitude) * kDegree - ra;
    const double phi = latitude * kDegree;
    return std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h)) /
           kDegree;
}

// The reference crossing of a height near `guess`, found on its own grid
// of minutes and refined by bisection.
std::optional<double> ReferenceCrossing(double guess, double latitude, double longitude,
                                        double height, bool setting) {
    const double minute = 1.0 / 1440.0;
    for (double t = guess - 30 * minute; t < guess + 30 * minute; t += minute) {
        const double a = ReferenceSunAltitude(t, latitude, longitude) - height;
        const double b = ReferenceSunAltitude(t + minute, latitude, longitude) - height;
        if ((setting && a >= 0 && b < 0) || (!setting && a < 0 && b >= 0)) {
            double lo = t, hi = t + minute;
            for (int i = 0; i < 30; ++i) {
                const double mid = 0.5 * (lo + hi);
                const double f = ReferenceSunAltitude(mid, latitude, longitude) - height;
                ((f >= 0) == setting ? lo : hi) = mid;
            }
            return 0.5 * (lo + hi);
        }
    }
    return std::nullopt;
}

TEST(NightOf, SunsetTwilightAndSunriseAgreeWithAFullerTheoryWithinAMinute) {
    int checked = 0;
    for (int year = 1900; year <= 2100; year += 25) {
        for (const int month : {1, 3, 6, 9, 12}) {
            for (int latitude = -60; latitude <= 60; latitude += 15) {
                const double longitude = 15.0 * (year % 7) - 40;
                const Night night = NightOf(year, month, 15, latitude, longitude, 0);
                const struct {
                    const std::optional<double>& event;
                    double height;
                    bool setting;
                } events[] = {
                    {night.sunset, kSunsetAltitude, true},
                    {night.nauticalEnd, kNauticalAltitude, true},
                    {night.astronomicalEnd, kAstronomicalAltitude, true},
                    {night.astronomicalStart, kAstronomicalAltitude, false},
                    {night.nauticalStart, kNauticalAltitude, false},
                    {night.sunrise, kSunsetAltitude, false},
                };
                for (const auto& e : events) {
                    if (!e.event) continue;
                    const std::optional<double> reference =
                        ReferenceCrossing(*e.event, latitude, longitude, e.height, e.setting);
                    ASSERT_TRUE(reference) << year << "-" << month << " at " << latitude;
                    EXPECT_LT(std::abs(*e.event - *reference) * 1440.0, 1.0)
                        << year << "-" << month << " at " << latitude << " height " << e.height;
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 1500);
}

TEST(NightOf, TheDarkHoursFollowTheDeepestTwilightTheSunReaches) {
    // London in March: astronomical darkness.
    Night night = NightOf(2026, 3, 15, 51.5, -0.12, 0);
    ASSERT_TRUE(night.sunset && night.astronomicalEnd && night.sunrise);
    EXPECT_EQ(night.darkAltitude, kAstronomicalAltitude);
    EXPECT_EQ(night.darkStart, night.astronomicalEnd);
    EXPECT_EQ(night.darkEnd, night.astronomicalStart);
    EXPECT_LT(*night.sunset, *night.nauticalEnd);
    EXPECT_LT(*night.astronomicalStart, *night.sunrise);
    // London at midsummer: the Sun never gets 18° down; the dark hours are
    // those below −12°.
    night = NightOf(2026, 6, 21, 51.5, -0.12, 1);
    EXPECT_FALSE(night.astronomicalEnd);
    EXPECT_EQ(night.darkAltitude, kNauticalAltitude);
    EXPECT_EQ(night.darkStart, night.nauticalEnd);
    // Near the pole: midnight sun, and the polar night dark all 24 hours.
    night = NightOf(2026, 6, 21, 89.0, 0, 0);
    EXPECT_TRUE(night.sunNeverSets);
    EXPECT_FALSE(night.sunset || night.darkStart);
    night = NightOf(2026, 12, 21, 89.0, 0, 0);
    EXPECT_TRUE(night.sunNeverRises);
    ASSERT_TRUE(night.darkStart && night.darkEnd);
    EXPECT_DOUBLE_EQ(*night.darkEnd - *night.darkStart, 1.0);
    night = NightOf(2026, 6, 21, -90.0, 0, 0);
    EXPECT_TRUE(night.sunNeverRises);
}

TEST(PrecessFromJ2000, CarriesThetaPerseiAsTheWorkedExampleDoes) {
    // Meeus, example 21.b: theta Persei to 2028 November 13.19 TD, its
    // proper motion over the 28.86 years added to the J2000 place first.
    const Equatorial j2000{2 + 44 / 60.0 + (11.986 + 0.03425 * 28.86705) / 3600,
                           49 + 13 / 60.0 + (42.48 - 0.0895 * 28.86705) / 3600};
    const Equatorial ofDate = PrecessFromJ2000(j2000, 2462088.69);
    EXPECT_NEAR(ofDate.rightAscension * 3600, 2 * 3600 + 46 * 60 + 11.331, 0.002);
    EXPECT_NEAR(ofDate.declination * 3600, 49 * 3600 + 20 * 60 + 54.54, 0.02);
    EXPECT_NEAR(PrecessFromJ2000(j2000, 2451545.0).declination, j2000.declination, 1e-12);
}

TEST(TransitAndHoursAbove, AgreeWithTheAltitudeStepByStep) {
    const double latitude = 51.5, longitude = -0.12;
    const double from = JulianDate(2026, 3, 15, Real(19.5)).Value();
    const double to = JulianDate(2026, 3, 16, Real(4.75)).Value();
    for (const Equatorial star :
         {Equatorial{7.58, 31.89}, Equatorial{12.69, -1.45}, Equatorial{18.74, 39.67},
          Equatorial{2.53, 89.26}, Equatorial{6.75, -16.7}, Equatorial{16.0, -60.0}}) {
        const double transit = TransitAfter(star.rightAscension, longitude, from);
        EXPECT_GE(transit, from);
        EXPECT_LT(transit - from, 1.0);
        EXPECT_NEAR(AltitudeAt(star, latitude, longitude, transit),
                    TransitAltitude(latitude, star.declination), 1e-6);
        for (const double minimum : {-10.0, 0.0, 20.0, 30.0, 60.0}) {
            double up = 0;
            const double step = 10.0 / 86400.0;
            for (double t = from + step / 2; t < to; t += step) {
                if (AltitudeAt(star, latitude, longitude, t) >= minimum) up += step;
            }
            EXPECT_NEAR(HoursAbove(star, latitude, longitude, from, to, minimum), up * 24.0, 0.01)
                << star.rightAscension << " " << minimum;
        }
    }
    // At a pole nothing rises or sets.
    EXPECT_DOUBLE_EQ(HoursAbove(Equatorial{3, 10}, 90, 0, from, to, 5), (to - from) * 24);
    EXPECT_DOUBLE_EQ(HoursAbove(Equatorial{3, 10}, 90, 0, from, to, 15), 0);
    EXPECT_DOUBLE_EQ(HoursAbove(Equatorial{3, 10}, 90, 0, to, from, 5), 0);
}

TEST(ClockTime, RoundsToTheMinuteAndWrapsAtMidnight) {
    const double midnight = JulianDate(2026, 3, 16, Real(0)).Value();
    EXPECT_EQ(ClockTime(midnight, 0), "00:00");
    EXPECT_EQ(ClockTime(midnight - 20.0 / 86400, 0), "00:00");
    EXPECT_EQ(ClockTime(midnight - 40.0 / 86400, 0), "23:59");
    EXPECT_EQ(ClockTime(midnight, 5.5), "05:30");
    EXPECT_EQ(ClockTime(midnight, -10), "14:00");
}

}  // namespace
}  // namespace dscalc
