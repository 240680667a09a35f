#include "common/sky/apparent_orbit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/angles.h"

namespace dscalc {
namespace {

OrbitElements Elements(double P, double a, double i, double node, double T, double e,
                       double omega) {
    return {P, a, i, node, T, e, omega};
}

const OrbitElements kEtaCrB = Elements(41.623, 0.907, 59.025, 23.717, 1934.008, 0.2763, 219.907);

SkyOffset FromPolar(const ApparentPosition& p) {
    const double theta = DegreesToRadians(p.positionAngle).Value();
    return {p.separation.Value() * std::cos(theta), p.separation.Value() * std::sin(theta)};
}

// Position angle rising from a to b, seen from the primary: with north up
// and east left, anticlockwise.
double Turn(const SkyOffset& a, const SkyOffset& b) { return a.north * b.east - a.east * b.north; }

// Every sampled point of the curve is where OrbitPosition puts the
// companion on the date of that eccentric anomaly.
TEST(ApparentOrbit, CurveAgreesWithOrbitPosition) {
    const std::vector<OrbitElements> orbits = {
        kEtaCrB,
        Elements(100, 1, 60, 100, 2000, 0.5, 30),
        Elements(-100, 1, 60, 100, 2000, 0.5, 30),        // run backwards in time
        Elements(12.5, 0.3, 131, 300, 1990.2, 0.9, 250),  // retrograde, eccentric
        Elements(7, 2, 0, 0, 2000, 0, 0),                 // a circle, face on
        Elements(50, 0.5, 89.9, 45, 2000, 0.3, 80),       // nearly edge on
        Elements(1e-6, 1e-6, 40, 10, 0, 0.1, 10),
        Elements(1e9, 1e6, 40, 10, 0, 0.1, 10),
    };
    for (const OrbitElements& el : orbits) {
        const auto orbit = ApparentOrbitOf(el, 72);
        ASSERT_TRUE(orbit);
        const double a = el.semiMajorAxis.Value();
        const double e = el.eccentricity.Value();
        for (std::size_t k = 0; k < orbit->curve.size(); ++k) {
            const double E = orbit->anomalies[k];
            const double date =
                el.periastronEpoch.Value() + el.period.Value() * (E - e * std::sin(E)) / (2 * kPi);
            const auto position = OrbitPosition(el, date);
            ASSERT_TRUE(position);
            SCOPED_TRACE(::testing::Message() << "P " << el.period.Value() << " E " << E);
            if (position->eclipse) {
                // Below the eclipse separation there is no angle to compare.
                EXPECT_NEAR(std::hypot(orbit->curve[k].north, orbit->curve[k].east),
                            position->separation.Value(), 1e-9 * a);
                continue;
            }
            const SkyOffset expected = FromPolar(*position);
            EXPECT_NEAR(orbit->curve[k].north, expected.north, 1e-9 * a);
            EXPECT_NEAR(orbit->curve[k].east, expected.east, 1e-9 * a);
            const auto onDate = PlaceOnDate(el, date);
            ASSERT_TRUE(onDate);
            EXPECT_NEAR(onDate->north, expected.north, 1e-9 * a);
            EXPECT_NEAR(onDate->east, expected.east, 1e-9 * a);
        }
    }
}

TEST(ApparentOrbit, MarksOfTheFigure) {
    const auto orbit = ApparentOrbitOf(kEtaCrB);
    ASSERT_TRUE(orbit);
    EXPECT_EQ(orbit->shape, OrbitShape::Ellipse);
    // The nodes stand at position angles Ω and Ω + 180°, on the curve.
    const auto pa = [](const SkyOffset& p) {
        return ReduceDegrees(RadiansToDegrees(std::atan2(p.east, p.north))).Value();
    };
    EXPECT_NEAR(pa(orbit->ascendingNode), 23.717, 1e-9);
    EXPECT_NEAR(pa(orbit->descendingNode), 203.717, 1e-9);
    for (const SkyOffset& node : {orbit->ascendingNode, orbit->descendingNode}) {
        double nearest = 1e300;
        const auto dense = ApparentOrbitOf(kEtaCrB, 100000);
        for (const SkyOffset& p : dense->curve)
            nearest = std::min(nearest, std::hypot(p.north - node.north, p.east - node.east));
        EXPECT_LT(nearest, 1e-4);
    }
    const auto periastron = OrbitPosition(kEtaCrB, 1934.008);
    EXPECT_NEAR(orbit->periastron.north, FromPolar(*periastron).north, 1e-12);
    EXPECT_NEAR(orbit->periastron.east, FromPolar(*periastron).east, 1e-12);
    // The extent holds every point and is reached by the densely sampled curve.
    const auto dense = ApparentOrbitOf(kEtaCrB, 20000);
    double minNorth = 0, maxNorth = 0, minEast = 0, maxEast = 0;
    for (const SkyOffset& p : dense->curve) {
        minNorth = std::min(minNorth, p.north);
        maxNorth = std::max(maxNorth, p.north);
        minEast = std::min(minEast, p.east);
        maxEast = std::max(maxEast, p.east);
    }
    EXPECT_NEAR(orbit->minNorth, minNorth, 1e-7);
    EXPECT_NEAR(orbit->maxNorth, maxNorth, 1e-7);
    EXPECT_NEAR(orbit->minEast, minEast, 1e-7);
    EXPECT_NEAR(orbit->maxEast, maxEast, 1e-7);
}

// The arrow turns the way position angle goes in time: rising for a direct
// orbit, falling for a retrograde one or one run backwards.
TEST(ApparentOrbit, DirectionOfMotion) {
    struct Case {
        double period;
        double inclination;
        int sense;
    };
    for (const Case c :
         {Case{10, 30, 1}, Case{10, 150, -1}, Case{-10, 30, -1}, Case{-10, 150, 1}, Case{10, 0, 1},
          Case{10, 180, -1}, Case{10, 90, 0}, Case{10, -90, 0}, Case{10, 270, 0}}) {
        const OrbitElements el = Elements(c.period, 1, c.inclination, 70, 2000, 0.4, 110);
        SCOPED_TRACE(::testing::Message() << "P " << c.period << " i " << c.inclination);
        const auto orbit = ApparentOrbitOf(el);
        ASSERT_TRUE(orbit);
        EXPECT_EQ(orbit->sense, c.sense);
        // The companion a little after the arrow's tail is nearer its head.
        const auto later = [&](double dt) {
            const auto at = OrbitPosition(el, 2000 + c.period / 4 + dt);
            return FromPolar(*at);
        };
        if (c.sense != 0) {
            EXPECT_GT(Turn(orbit->arrowFrom, orbit->arrowTo) * c.sense, 0);
            EXPECT_GT(Turn(later(0), later(0.01 * std::abs(c.period))) * c.sense, 0);
        } else {
            // Edge on: from the periastron along the segment, the way the
            // companion goes after periastron.
            EXPECT_EQ(orbit->shape, OrbitShape::Segment);
            EXPECT_EQ(orbit->arrowFrom.north, orbit->periastron.north);
            const auto after = PlaceOnDate(el, 2000 + 0.01 * std::abs(c.period));
            const double headward = (orbit->arrowTo.north - orbit->arrowFrom.north) *
                                        (after->north - orbit->periastron.north) +
                                    (orbit->arrowTo.east - orbit->arrowFrom.east) *
                                        (after->east - orbit->periastron.east);
            EXPECT_GT(headward, 0);
        }
    }
}

// Elements that draw no ellipse draw what they mean, with every figure
// finite.
TEST(ApparentOrbit, DegenerateAndExtremeElements) {
    // a = 0: a point at the primary.
    for (double a : {0.0, -1.0}) {
        const auto point = ApparentOrbitOf(Elements(10, a, 60, 10, 2000, 0.5, 20));
        ASSERT_TRUE(point);
        EXPECT_EQ(point->shape, OrbitShape::Point);
        EXPECT_EQ(point->maxNorth - point->minNorth, 0);
        EXPECT_EQ(point->maxEast - point->minEast, 0);
    }
    // i = 90: every point, the nodes' line included, on position angle Ω or
    // Ω + 180°, the line reaching both ends of the segment.
    const auto segment = ApparentOrbitOf(Elements(10, 2, 90, 30, 2000, 0.6, 40));
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->shape, OrbitShape::Segment);
    const SkyOffset along{std::cos(30 * kPi / 180), std::sin(30 * kPi / 180)};
    double low = 0, high = 0;
    for (const SkyOffset& p : segment->curve) {
        EXPECT_NEAR(Turn(along, p), 0, 1e-15);
        const double s = p.north * along.north + p.east * along.east;
        low = std::min(low, s);
        high = std::max(high, s);
    }
    const auto reach = [&](const SkyOffset& p) {
        return p.north * along.north + p.east * along.east;
    };
    EXPECT_NEAR(reach(segment->ascendingNode), high, 1e-4);
    EXPECT_NEAR(reach(segment->descendingNode), low, 1e-4);
    // e = 0 face on: a circle of radius a about the primary.
    const auto circle = ApparentOrbitOf(Elements(10, 3, 0, 0, 2000, 0, 0));
    for (const SkyOffset& p : circle->curve) EXPECT_NEAR(std::hypot(p.north, p.east), 3, 1e-12);
    // The figure scales with a from a micro- to a mega-arcsecond orbit.
    for (double a : {1e-6, 1e6}) {
        const auto scaled =
            ApparentOrbitOf(Elements(10, a, 59.025, 23.717, 1934.008, 0.2763, 219.907));
        ASSERT_TRUE(scaled);
        EXPECT_NEAR(
            (scaled->maxNorth - scaled->minNorth) / a,
            (ApparentOrbitOf(kEtaCrB)->maxNorth - ApparentOrbitOf(kEtaCrB)->minNorth) / 0.907,
            1e-9);
    }
    // Periods of a microsecond-year to a billion years: places on any date.
    for (double P : {1e-6, 1e9}) {
        const auto place = PlaceOnDate(Elements(P, 1, 60, 10, 2000, 0.5, 20), 2025.3);
        ASSERT_TRUE(place);
        EXPECT_TRUE(std::isfinite(place->north) && std::isfinite(place->east));
    }
    // Too large for doubles: no figure rather than infinities.
    EXPECT_FALSE(ApparentOrbitOf(Elements(10, 1e308, 60, 10, 2000, 0.5, 20)));
    // A period of 0 is the arithmetic fault of the mean anomaly.
    EXPECT_THROW(PlaceOnDate(Elements(0, 1, 60, 10, 2000, 0.5, 20), 2025), Fault);
}

}  // namespace
}  // namespace dscalc
