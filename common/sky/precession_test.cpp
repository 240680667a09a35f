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

}  // namespace
}  // namespace dscalc
