#include "common/sky/orbit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/angles.h"

namespace dscalc {
namespace {

double KeplerResidual(double E, double e, double M) { return E - e * std::sin(E) - M; }

// The eccentric anomaly by plain bisection on [0, π] in long double: slow,
// but a route of its own to compare the solver with.
double Bisect(double M, double e) {
    long double lo = 0.0L, hi = 3.14159265358979323846264338327950288L;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) / 2;
        if (mid - static_cast<long double>(e) * std::sin(mid) - M < 0) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return static_cast<double>((lo + hi) / 2);
}

TEST(SolveKepler, ResidualWithinBoundForEveryOrbit) {
    const std::vector<double> eccentricities = {
        0.0,     1e-9,      0.1,       0.5,        0.9,       0.99,      0.999,
        0.99999, 0.9999997, 0.9999999, 0.99999999, 1 - 1e-10, 1 - 1e-12, 1 - 1e-15};
    std::vector<double> anomalies = {0.0,  1e-300, 1e-15, 1e-13,      1e-10, 1e-7,
                                     1e-5, 1e-3,   7e-3,  kPi - 1e-9, kPi};
    for (int k = 1; k < 2000; ++k) anomalies.push_back(kPi * k / 2000.0);
    for (const double e : eccentricities) {
        for (const double M : anomalies) {
            const auto E = SolveKepler(M, e);
            ASSERT_TRUE(E) << "e " << e << " M " << M;
            EXPECT_LE(std::abs(KeplerResidual(E->Value(), e, M)), 1e-12) << e << " " << M;
            EXPECT_GE(E->Value(), M);
            EXPECT_LE(E->Value(), kPi);
        }
    }
}

// Against bisection: the same root to 1e-12 rad where the curve is steep
// enough for the root to be fixed that closely (slope 1 − e cos E >= 1e-3).
TEST(SolveKepler, AgreesWithBisection) {
    for (const double e : {0.0, 0.2763, 0.7, 0.95, 0.999}) {
        for (int k = 0; k <= 64; ++k) {
            const double M = kPi * k / 64.0;
            SCOPED_TRACE(::testing::Message() << "e " << e << " M " << M);
            EXPECT_NEAR(SolveKepler(M, e)->Value(), Bisect(M, e), 1e-12);
        }
    }
    EXPECT_DOUBLE_EQ(SolveKepler(1.0, 0.0)->Value(), 1.0);  // a circle: E = M
}

TEST(SolveKepler, NothingOutsideItsDomain) {
    EXPECT_FALSE(SolveKepler(-0.1, 0.5));
    EXPECT_FALSE(SolveKepler(4.0, 0.5));
    EXPECT_FALSE(SolveKepler(1.0, 1.0));
    EXPECT_FALSE(SolveKepler(1.0, -0.1));
}

TEST(MeanAnomaly, WithinHalfATurn) {
    const struct {
        double date, periastron, period, anomaly;
    } cases[] = {
        {2000.0, 2000.0, 100.0, 0.0},      {2025.0, 2000.0, 100.0, kPi / 2},
        {2050.0, 2000.0, 100.0, kPi},      {2075.0, 2000.0, 100.0, -kPi / 2},
        {1975.0, 2000.0, -100.0, kPi / 2},  // a negative period runs backwards
        {1e9 + 0.25, 0.0, 1.0, kPi / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_NEAR(MeanAnomaly(c.date, c.periastron, c.period).Value(), c.anomaly, 1e-9);
    }
}

OrbitElements EtaCrB() { return {41.623, 0.907, 59.025, 23.717, 1934.008, 0.2763, 219.907}; }

// The worked example of the standard textbook of astronomical algorithms:
// eta CrB for 1980.0 is at 318.4°, 0.411″. The tolerance of 0.0005 holds
// the figures the ephemeris shows, 318.424 and 0.411.
TEST(OrbitPosition, EtaCoronaeBorealis) {
    const auto position = OrbitPosition(EtaCrB(), 1980.0);
    ASSERT_TRUE(position);
    EXPECT_FALSE(position->eclipse);
    EXPECT_NEAR(position->positionAngle.Value(), 318.424, 0.0005);
    EXPECT_NEAR(position->separation.Value(), 0.411, 0.0005);
}

// The companion's place by another route: the orbit's point in its own
// plane, rotated by ω, i and Ω as vectors, with the true anomaly from
// bisection.
TEST(OrbitPosition, AgreesWithTheVectorConstruction) {
    const OrbitElements el = EtaCrB();
    for (double date = 1900.0; date < 1942.0; date += 0.7) {
        SCOPED_TRACE(date);
        const double M = MeanAnomaly(date, el.periastronEpoch, el.period).Value();
        const double e = el.eccentricity.Value();
        double E = Bisect(std::abs(M), e);
        if (M < 0) E = -E;
        const double a = el.semiMajorAxis.Value();
        // In the orbit's plane, x towards periastron.
        const double px = a * (std::cos(E) - e), py = a * std::sqrt(1 - e * e) * std::sin(E);
        const double w = DegreesToRadians(el.argumentOfPeriastron).Value();
        const double inc = DegreesToRadians(el.inclination).Value();
        const double node = DegreesToRadians(el.ascendingNode).Value();
        // From the node: along the line of nodes, and across it on the sky.
        const double alongNode = px * std::cos(w) - py * std::sin(w);
        const double acrossNode = (px * std::sin(w) + py * std::cos(w)) * std::cos(inc);
        // North and east components, position angle from north through east.
        const double north = alongNode * std::cos(node) - acrossNode * std::sin(node);
        const double east = alongNode * std::sin(node) + acrossNode * std::cos(node);
        double pa = RadiansToDegrees(std::atan2(east, north)).Value();
        if (pa < 0) pa += 360;
        const auto position = OrbitPosition(el, date);
        ASSERT_TRUE(position);
        EXPECT_NEAR(position->separation.Value(), std::hypot(north, east), 1e-9);
        EXPECT_NEAR(WithinHalfTurn(position->positionAngle - pa).Value(), 0.0, 1e-7);
    }
}

// Nearly parabolic orbits at every date across a period, also within 1e-12
// of a year of periastron on either side: always a place, never a refusal.
TEST(OrbitPosition, NearlyParabolicOrbitsAlwaysHaveAPlace) {
    for (const double e : {0.9999999, 0.99999999}) {
        std::vector<double> dates;
        for (int k = -500; k <= 500; ++k) dates.push_back(k / 1000.0);
        for (const double d : {1e-12, 3e-13, 1e-15, 1e-7, 3.35e-7, 1.5915494309189535e-4}) {
            dates.push_back(d);
            dates.push_back(-d);
        }
        for (const double date : dates) {
            SCOPED_TRACE(::testing::Message() << "e " << e << " date " << date);
            const OrbitElements el{1.0, 1.0, 30.0, 0.0, 0.0, e, 0.0};
            const auto position = OrbitPosition(el, date);
            ASSERT_TRUE(position);
            EXPECT_GE(position->separation.Value(), 0.0);
            EXPECT_GE(position->positionAngle.Value(), 0.0);
            EXPECT_LT(position->positionAngle.Value(), 360.0);
        }
    }
}

TEST(OrbitPosition, EclipseBelowTheThreshold) {
    OrbitElements el = EtaCrB();
    el.semiMajorAxis = 0.0;
    EXPECT_TRUE(OrbitPosition(el, 1980.0)->eclipse);
    el.semiMajorAxis = -1.0;
    EXPECT_TRUE(OrbitPosition(el, 1980.0)->eclipse);
    // The threshold is relative: an orbit of 0.1 mas or of 1 µas gives its
    // places, at the same angle as the same orbit a million times larger.
    for (const double a : {1e-4, 1e-6}) {
        el.semiMajorAxis = a;
        const auto small = OrbitPosition(el, 1980.0);
        el.semiMajorAxis = a * 1e6;
        const auto large = OrbitPosition(el, 1980.0);
        ASSERT_TRUE(small && large);
        EXPECT_FALSE(small->eclipse);
        EXPECT_DOUBLE_EQ(small->positionAngle.Value(), large->positionAngle.Value());
        EXPECT_NEAR(small->separation.Value() * 1e6, large->separation.Value(), 1e-9);
    }
    // Edge on, through the line of sight: 0 but for rounding.
    const OrbitElements edgeOn{10.0, 1e-4, 90.0, 0.0, 2025.0, 0.0, 90.0};
    EXPECT_TRUE(OrbitPosition(edgeOn, 2025.0)->eclipse);
}

}  // namespace
}  // namespace dscalc
