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

TEST(HalfChord, DriftRateTimesCosDeclination) {
    EXPECT_DOUBLE_EQ(HalfChord(0.0, 10.0, 30.0).Value(), 20.0 * 7.520533589328);
    EXPECT_NEAR(HalfChord(DegreesToRadians(60.0), 0.0, 20.0).Value(), 10.0 * 7.520533589328, 1e-12);
    EXPECT_LT(HalfChord(0.0, 30.0, 10.0), 0.0);
}

// A companion of unknown declination found again from timings made up from
// its true declination, to well within a thousandth of a second of arc:
// paths far apart, near the rim, through the centre or a hair from it, and
// at high declinations, where the companion's chord depends most on its
// declination.
TEST(CompanionDeclination, FromTheTwoPaths) {
    const struct {
        TransitSides sides;
        double radius;                          // ″
        double primary;                         // declination, degrees
        double primaryOffset, companionOffset;  // ″ from the centre, north positive
    } cases[] = {
        {TransitSides::North, 600.0, 30.0, 100.0, 400.0},
        {TransitSides::South, 600.0, 30.0, -100.0, -350.0},
        {TransitSides::Opposite, 600.0, 30.0, -200.0, 250.0},
        {TransitSides::North, 60.0, 20.0, 10.0, 40.0},
        // The companion 30″ north, through the centre: its chord is longer
        // than the ring at the primary's declination.
        {TransitSides::Opposite, 60.0, 20.0, -30.0, 0.0},
        {TransitSides::South, 60.0, 20.0, -30.0, 0.0},
        {TransitSides::Opposite, 60.0, 20.0, -30.0, 0.003},
        {TransitSides::Opposite, 60.0, 20.0, -30.0, 0.6},
        {TransitSides::Opposite, 60.0, 20.0, -30.0, 2.0},
        {TransitSides::North, 60.0, 20.0, 30.0, 0.0},  // 30″ south, through the centre
        {TransitSides::North, 60.0, 20.0, 0.0, 30.0},  // the primary through the centre
        {TransitSides::North, 60.0, 20.0, 5.0, 59.9},  // near the rim
        {TransitSides::South, 60.0, 20.0, -59.95, -20.0},
        {TransitSides::Opposite, 60.0, 80.0, -30.0, 0.0},
        {TransitSides::Opposite, 60.0, 80.0, -30.0, 0.35},
        {TransitSides::Opposite, 60.0, 80.0, -30.0, 2.5},
        {TransitSides::North, 60.0, 80.0, 10.0, 40.0},
        {TransitSides::South, 300.0, -75.0, -10.0, -250.0},
        {TransitSides::Opposite, 300.0, -75.0, -200.0, 0.0},
        {TransitSides::Opposite, 120.0, -45.0, -60.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.sides) << " R " << c.radius << " at " << c.primary
                     << ": " << c.primaryOffset << " " << c.companionOffset);
        const double companion = c.primary + (c.companionOffset - c.primaryOffset) / 3600.0;
        const double tp = Duration(c.radius, c.primaryOffset, c.primary);
        const double tc = Duration(c.radius, c.companionOffset, companion);
        const auto found =
            CompanionDeclination(c.sides, c.radius, c.primary, 0.0, tp, 5.0, 5.0 + tc);
        ASSERT_TRUE(found);
        EXPECT_NEAR(RadiansToDegrees(*found).Value() * 3600.0, companion * 3600.0, 1e-4);
    }
}

// Within a second of arc of the centre the path on the other side of it
// fits the timings too (the companion there drifts at a rate a hair
// different): each answer keeps the path on its own side.
TEST(CompanionDeclination, TheSideAnsweredIsKeptNearTheCentre) {
    const double primary = -(40.0 + 44.0 / 60 + 51.339049 / 3600);  // degrees
    const double radius = 277.7187;
    const auto offset = [&](TransitSides sides) {
        const auto found = CompanionDeclination(sides, radius, primary, 1098.901323, 1142.875335,
                                                1085.839783, 1134.559323);
        EXPECT_TRUE(found);
        return found ? RadiansToDegrees(*found).Value() * 3600.0 - primary * 3600.0 : 0.0;
    };
    // The primary's path some 119.8″ south of the centre; the companion's
    // 0.836″ from the centre on the primary's side, or 0.191″ on the other.
    EXPECT_NEAR(offset(TransitSides::South), 118.983, 5e-4);
    EXPECT_NEAR(offset(TransitSides::Opposite), 120.010, 1e-3);
    EXPECT_NEAR(offset(TransitSides::Opposite) - offset(TransitSides::South), 0.836 + 0.191, 2e-3);
}

TEST(CompanionDeclination, NothingWhereNoPairGivesTheTimings) {
    const double radius = 60.0, primary = 20.0;
    const double tp = Duration(radius, 30.0, primary);
    // Crossings longer than the ring is wide, however far north the
    // companion is put: nothing.
    EXPECT_FALSE(CompanionDeclination(TransitSides::North, 600.0, 30.0, 0.0, 10.0, 0.0, 200.0));
    const double diameterTime =
        radius / (kHalfChordRate * std::cos(DegreesToRadians(20.0).Value()));
    EXPECT_FALSE(CompanionDeclination(TransitSides::North, radius, primary, 0.0, tp, 0.0,
                                      diameterTime * 1.01));
    // The primary's own crossing too long.
    EXPECT_FALSE(CompanionDeclination(TransitSides::South, radius, primary, 0.0,
                                      1.01 * diameterTime, 0.0, 10.0));
    // An empty ring with crossings of some length.
    EXPECT_FALSE(CompanionDeclination(TransitSides::Opposite, 0.0, primary, 0.0, 8.0, 1.0, 7.0));
}

}  // namespace
}  // namespace dscalc
