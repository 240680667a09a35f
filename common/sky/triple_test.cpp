#include "common/sky/triple.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/angles.h"

namespace dscalc {
namespace {

// C from A by adding the vectors in north and east components, the route
// the rotated frame of the reduction avoids.
PolarMeasure ByVectors(double paAB, double sepAB, double paMidC, double sepMidC) {
    const double r = kPi / 180;
    const double north = sepAB / 2 * std::cos(paAB * r) + sepMidC * std::cos(paMidC * r);
    const double east = sepAB / 2 * std::sin(paAB * r) + sepMidC * std::sin(paMidC * r);
    return {ReduceDegrees(std::atan2(east, north) / r), std::hypot(north, east)};
}

TEST(TripleStarFromPrimary, AgreesWithVectorAddition) {
    const struct {
        double paAB, sepAB, paMidC, sepMidC;
    } cases[] = {
        {45, 2, 90, 10},  {10, 2, 300, 5}, {0, 1, 0, 1},     {200, 7.5, 20, 1},
        {350, 3, 10, 40}, {90, 4, 270, 1}, {-30, 2, 400, 3}, {123.4, 0.5, 321, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.paAB << " " << c.paMidC);
        const PolarMeasure m = TripleStarFromPrimary(DegreesToRadians(c.paAB), c.sepAB,
                                                     DegreesToRadians(c.paMidC), c.sepMidC);
        const PolarMeasure v = ByVectors(c.paAB, c.sepAB, c.paMidC, c.sepMidC);
        EXPECT_NEAR(m.separation.Value(), v.separation.Value(), 1e-12);
        EXPECT_NEAR(WithinHalfTurn(m.positionAngle - v.positionAngle).Value(), 0.0, 1e-9);
        EXPECT_GE(m.positionAngle, 0.0);
        EXPECT_LT(m.positionAngle, 360.0);
    }
    // The two worked examples: 86.222 and 10.730; -50.023 (309.977) and 5.424.
    PolarMeasure m = TripleStarFromPrimary(DegreesToRadians(45), 2, DegreesToRadians(90), 10);
    EXPECT_NEAR(m.positionAngle.Value(), 86.222, 0.0005);
    EXPECT_NEAR(m.separation.Value(), 10.730, 0.0005);
    m = TripleStarFromPrimary(DegreesToRadians(10), 2, DegreesToRadians(300), 5);
    EXPECT_NEAR(m.positionAngle.Value(), 309.977, 0.0005);
    EXPECT_NEAR(m.separation.Value(), 5.424, 0.0005);
}

TEST(TripleStarFromPrimary, Edges) {
    // A and B together: C's own measure.
    PolarMeasure m = TripleStarFromPrimary(DegreesToRadians(40), 0, DegreesToRadians(100), 3);
    EXPECT_NEAR(m.positionAngle.Value(), 100.0, 1e-12);
    EXPECT_EQ(m.separation, 3.0);
    // C at the mid-point: half of AB.
    m = TripleStarFromPrimary(DegreesToRadians(40), 3, DegreesToRadians(100), 0);
    EXPECT_NEAR(m.positionAngle.Value(), 40.0, 1e-12);
    EXPECT_EQ(m.separation, 1.5);
    // C on A: separation 0, never the square root of a negative rounding.
    m = TripleStarFromPrimary(DegreesToRadians(33), 2, DegreesToRadians(213), 1);
    EXPECT_NEAR(m.separation.Value(), 0.0, 1e-7);
}

}  // namespace
}  // namespace dscalc
