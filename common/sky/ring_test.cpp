#include "common/sky/ring.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/angles.h"

namespace dscalc {
namespace {

// Timings made up from a ring of known radius: a star whose path passes at
// distance x (″) from the centre cuts a half chord √(R² − x²), crossed in
// that divided by the drift rate K cos δ.
double Duration(double radius, double distance, double declinationDeg) {
    return std::sqrt(radius * radius - distance * distance) /
           (kHalfChordRate * std::cos(DegreesToRadians(declinationDeg).Value()));
}

TEST(RingRadius, FromTwoPathsOfKnownDeclination) {
    const struct {
        double radius;       // ″
        double northOffset;  // ″, the northerly path from the centre, north positive
        double spacing;      // ″, between the two paths
        double northDeclination;
    } cases[] = {
        {600.0, 200.0, 500.0, 20.0},   // on either side of the centre
        {600.0, 500.0, 300.0, 20.0},   // both north of it
        {300.0, -50.0, 200.0, -45.0},  // both south of it
        {900.0, 0.0, 450.0, 70.0},     // one through the centre
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        const double north = c.northDeclination;
        const double south = north - c.spacing / 3600.0;
        const double tn = Duration(c.radius, c.northOffset, north);
        const double ts = Duration(c.radius, c.northOffset - c.spacing, south);
        EXPECT_NEAR(RingRadius(north, south, 100.0, 100.0 + tn, 7.0, 7.0 + ts).Value(), c.radius,
                    1e-6);
        // Entered the wrong way round: the radius comes out negative.
        EXPECT_NEAR(RingRadius(south, north, 7.0, 7.0 + ts, 100.0, 100.0 + tn).Value(), -c.radius,
                    1e-6);
    }
    EXPECT_THROW(RingRadius(10.0, 10.0, 0.0, 30.0, 0.0, 30.0), Fault);
}

TEST(ChordDistance, InsideOnAndBeyondTheRing) {
    EXPECT_DOUBLE_EQ(ChordDistance(5.0, 3.0)->Value(), 4.0);
    EXPECT_DOUBLE_EQ(ChordDistance(5.0, -3.0)->Value(), 4.0);
    EXPECT_EQ(ChordDistance(5.0, 5.0)->Value(), 0.0);
    EXPECT_FALSE(ChordDistance(5.0, 5.000001));
}

TEST(HalfChord, DriftRateTimesCosDeclination) {
    EXPECT_DOUBLE_EQ(HalfChord(0.0, 10.0, 30.0).Value(), 20.0 * 7.520533589328);
    EXPECT_NEAR(HalfChord(DegreesToRadians(60.0), 0.0, 20.0).Value(), 10.0 * 7.520533589328, 1e-12);
    EXPECT_LT(HalfChord(0.0, 30.0, 10.0), 0.0);
}

// A companion of unknown declination found again from timings made up from
// its true declination. The second estimate still carries the first one's
// error in cos δ: a few thousandths of a second of arc for paths some 250″
// apart, which the tolerance allows.
TEST(CompanionDeclination, FromTheTwoPaths) {
    const double radius = 600.0, primary = 30.0;  // ″, degrees
    const struct {
        TransitSides sides;
        double primaryOffset, companionOffset;  // ″ from the centre, north positive
    } cases[] = {
        {TransitSides::North, 100.0, 400.0},
        {TransitSides::South, -100.0, -350.0},
        {TransitSides::Opposite, -200.0, 250.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sides));
        const double companion = primary + (c.companionOffset - c.primaryOffset) / 3600.0;
        const double tp = Duration(radius, c.primaryOffset, primary);
        const double tc = Duration(radius, c.companionOffset, companion);
        const auto found = CompanionDeclination(c.sides, radius, primary, 0.0, tp, 5.0, 5.0 + tc);
        ASSERT_TRUE(found);
        EXPECT_NEAR(RadiansToDegrees(*found).Value() * 3600.0, companion * 3600.0, 0.01);
    }
    // A companion crossing longer than the ring is wide: nothing.
    EXPECT_FALSE(CompanionDeclination(TransitSides::North, radius, primary, 0.0, 10.0, 0.0, 200.0));
}

}  // namespace
}  // namespace dscalc
