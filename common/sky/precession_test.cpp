#include "common/sky/precession.h"

#include <gtest/gtest.h>

#include "common/angles.h"

namespace dscalc {
namespace {

Real Precess(double raHours, double decDeg, double pm, double pa, double from, double to) {
    return PrecessPositionAngle(DegreesToRadians(15 * raHours), DegreesToRadians(decDeg), pm, pa,
                                from, to);
}

TEST(PrecessPositionAngle, WorkedExamples) {
    // Tolerances of 0.0005° hold the three shown decimals.
    EXPECT_NEAR(Precess(6, 0, 0, 100, 1900, 2000).Value(), 100.557, 0.0005);
    EXPECT_NEAR(Precess(6, 60, 0, 100, 1900, 2000).Value(), 101.113, 0.0005);
    // Back again: at 6 h the star's right ascension barely moves, so the
    // same co-ordinates serve both ways.
    EXPECT_NEAR(Precess(6, 60, 0, 101.113, 2000, 1900).Value(), 100.0, 0.0005);
    // On the equator the proper motion does not turn north; at 30° it turns
    // it by μ sin δ · years: 1000 mas/yr · 0.5 · 100 yr = 50000 mas.
    EXPECT_NEAR(Precess(6, 0, 1e6, 100, 1900, 2000).Value(), 100.557, 0.0005);
    EXPECT_NEAR(
        (Precess(0, 30, 1000, 100, 1900, 2000) - Precess(0, 30, 0, 100, 1900, 2000)).Value(),
        50000.0 / 3.6e6, 1e-12);
}

// Equal dates give the angle back, reduced into one turn, at every
// declination from pole to pole.
TEST(PrecessPositionAngle, EqualDatesGiveTheAngleBack) {
    for (const double dec : {-90.0, -45.0, 0.0, 60.0, 89.9999, 90.0}) {
        for (const double pa : {30.0, -30.0, 360.0, 725.0}) {
            SCOPED_TRACE(::testing::Message() << dec << " " << pa);
            EXPECT_EQ(Precess(6, dec, 500, pa, 2000, 2000), ReduceDegrees(pa));
        }
    }
}

// The mean place of date from J2000: Meeus's worked example 21.b (theta
// Persei to 2028 November 13.19 TD, its proper motion added to the J2000
// place first) to his figures, and the place kept at J2000 itself and near
// the pole.
TEST(PlaceOfDate, MeeusExampleAndItsEdges) {
    const struct {
        double raHours, decDegrees, julianDate;
        double raDegrees, declination, tolerance;  // of date
    } cases[] = {
        {2 + 44 / 60.0 + 12.975 / 3600, 49 + 13 / 60.0 + 39.896 / 3600, 2462088.69, 41.547214,
         49.348483, 2e-6},
        {6.5, -20.25, 2451545.0, 97.5, -20.25, 1e-12},
        // Polaris, whose right ascension moves the most: 2h 31.8m to 3h 48.1m by 2050.
        {2 + 31 / 60.0 + 49.09 / 3600, 89 + 15 / 60.0 + 50.8 / 3600, 2469807.5, 57.0253, 89.4547,
         1e-4},
    };
    for (const auto& c : cases) {
        const EquatorialPlace place = PlaceOfDate(c.raHours, c.decDegrees, c.julianDate);
        EXPECT_NEAR(place.rightAscension * 15, c.raDegrees, c.tolerance * 15) << c.julianDate;
        EXPECT_NEAR(place.declination, c.declination, c.tolerance);
        EXPECT_GE(place.rightAscension, 0.0);
        EXPECT_LT(place.rightAscension, 24.0);
    }
}

}  // namespace
}  // namespace dscalc
