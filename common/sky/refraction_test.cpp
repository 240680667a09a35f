#include "common/sky/refraction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/angles.h"

namespace dscalc {
namespace {

TEST(GeometryOf, AtAndAroundTheZenith) {
    const Real phi = DegreesToRadians(51.5);
    // Exactly at the zenith: the value the formula takes on the meridian
    // just on the equator's side, and no finite rate.
    ObservingGeometry g = GeometryOf(phi, phi, 0.0);
    EXPECT_EQ(g.zenithDistance, 0.0);
    EXPECT_EQ(g.parallacticAngle, 0.0);
    EXPECT_FALSE(g.fieldRotation);
    for (const double latitude : {-90.0, -33.9, 0.0, 19.8, 89.9999, 90.0}) {
        SCOPED_TRACE(latitude);
        const Real p = DegreesToRadians(latitude);
        g = GeometryOf(p, p, 0.0);
        EXPECT_NEAR(g.zenithDistance.Value(), 0.0, 1e-7);
        EXPECT_EQ(g.parallacticAngle, 0.0);
    }

    // On the meridian: 0 on the equator's side, 180° on the pole's side.
    EXPECT_EQ(GeometryOf(phi, DegreesToRadians(51.4), 0.0).parallacticAngle, 0.0);
    EXPECT_DOUBLE_EQ(GeometryOf(phi, DegreesToRadians(51.6), 0.0).parallacticAngle.Value(), kPi);
    // At the zenith's declination, east and west of the meridian, the angle
    // nears 270° and 90° and the rate -7.5 sin φ degrees per hour.
    for (const double h : {-1e-9, -1e-4, 1e-4, 1e-9}) {
        SCOPED_TRACE(h);
        g = GeometryOf(phi, phi, h);
        EXPECT_NEAR(RadiansToDegrees(g.parallacticAngle).Value(), h > 0 ? 90.0 : 270.0, 0.01);
        ASSERT_TRUE(g.fieldRotation);
        EXPECT_NEAR(g.fieldRotation->Value(), -7.5 * Sin(phi).Value(), 1e-3);
        EXPECT_LT(RadiansToDegrees(g.zenithDistance).Value(), 0.01);
    }
    // On the meridian next to the zenith the rate is far beyond showing.
    for (const double offset : {-1e-3, -1e-9, 1e-9, 1e-3}) {
        SCOPED_TRACE(offset);
        EXPECT_FALSE(GeometryOf(phi, phi + offset, 0.0).fieldRotation);
    }
    // Where the rate can be shown, it is dq/dt.
    const Real h = 0.3;
    const Real dh = 1e-6;
    g = GeometryOf(phi, DegreesToRadians(20.0), h);
    ASSERT_TRUE(g.fieldRotation);
    const Real slope = (GeometryOf(phi, DegreesToRadians(20.0), h + dh).parallacticAngle -
                        GeometryOf(phi, DegreesToRadians(20.0), h - dh).parallacticAngle) /
                       (2 * dh);
    EXPECT_NEAR(g.fieldRotation->Value(), (slope * 15).Value(), 1e-4);
}

// The zenith distance and the parallactic angle by another route: the star
// and the pole as unit vectors in the horizon frame of the site (x south,
// y east, z up); q is the angle at the star from the direction of the pole
// to that of the zenith, counted the way the hour angle runs.
TEST(GeometryOf, AgreesWithVectorsOnTheSphere) {
    for (const double latitudeDeg : {-60.0, -10.0, 20.0, 51.5, 80.0}) {
        for (const double declinationDeg : {-70.0, -20.0, 0.0, 35.0, 75.0}) {
            for (const double hourAngleDeg : {-150.0, -60.0, -5.0, 10.0, 90.0, 170.0}) {
                SCOPED_TRACE(::testing::Message()
                             << latitudeDeg << " " << declinationDeg << " " << hourAngleDeg);
                const double phi = DegreesToRadians(latitudeDeg).Value();
                const double delta = DegreesToRadians(declinationDeg).Value();
                const double h = DegreesToRadians(hourAngleDeg).Value();
                // The star in the equatorial frame of the site's meridian:
                // (cos δ cos H, −cos δ sin H, sin δ), turned about the y axis
                // into the horizon frame by the colatitude.
                const double ex = std::cos(delta) * std::cos(h),
                             ey = -std::cos(delta) * std::sin(h), ez = std::sin(delta);
                const double star[3] = {ex * std::sin(phi) - ez * std::cos(phi), -ey,
                                        ex * std::cos(phi) + ez * std::sin(phi)};
                const double pole[3] = {-std::cos(phi), 0.0, std::sin(phi)};
                const double zenith[3] = {0.0, 0.0, 1.0};
                const double zenithDistance = std::acos(star[2]);
                // Tangent directions at the star towards the pole and the
                // zenith; q from the first to the second, positive west.
                auto tangent = [&](const double* to, double* out) {
                    const double d = to[0] * star[0] + to[1] * star[1] + to[2] * star[2];
                    for (int k = 0; k < 3; ++k) out[k] = to[k] - d * star[k];
                };
                double toPole[3], toZenith[3];
                tangent(pole, toPole);
                tangent(zenith, toZenith);
                const double cross[3] = {toPole[1] * toZenith[2] - toPole[2] * toZenith[1],
                                         toPole[2] * toZenith[0] - toPole[0] * toZenith[2],
                                         toPole[0] * toZenith[1] - toPole[1] * toZenith[0]};
                const double sine = cross[0] * star[0] + cross[1] * star[1] + cross[2] * star[2];
                const double cosine =
                    toPole[0] * toZenith[0] + toPole[1] * toZenith[1] + toPole[2] * toZenith[2];
                double q = std::atan2(sine, cosine);
                if (q < 0) q += 2 * kPi;
                const ObservingGeometry g = GeometryOf(phi, delta, h);
                EXPECT_NEAR(g.zenithDistance.Value(), zenithDistance, 1e-12);
                EXPECT_NEAR(WithinHalfTurn(RadiansToDegrees(g.parallacticAngle - q)).Value(), 0.0,
                            1e-9);
            }
        }
    }
}

TEST(Refraction, ConstantsAndTheLift) {
    // 1013.25 mbar at 0 °C: p = 760.002 mm of mercury, τ = 0; A is about
    // 60″, the refraction at 45° from the zenith.
    const RefractionConstants c = RefractionConstantsFor(0.0, 1013.25);
    const double p = 1013.25 / 1.33322;
    EXPECT_NEAR(c.a.Value(), 0.024 + 0.079017 * p, 1e-12);
    EXPECT_NEAR(c.b.Value(), 0.004 - 0.0001101 * p, 1e-12);
    EXPECT_EQ(Refraction(c, 0.0), 0.0);
    // tan 45° = 1: R = A + B.
    EXPECT_NEAR(Refraction(c, kPi / 4).Value(), (c.a + c.b).Value() / 3600, 1e-15);
    EXPECT_THROW(RefractionConstantsFor(-273.0, 1000.0), Fault);
}

TEST(DifferentialRefraction, AtTheZenithAndAlongTheVertical) {
    const RefractionConstants c = RefractionConstantsFor(10.0, 1000.0);
    const double k = (c.a + c.b).Value() * kPi / 648000;
    // At the zenith only the scale changes.
    DifferentialRefraction d = DifferentialRefractionOf(c, 30.0, 10.0, 0.0, 1.0, 0.3);
    EXPECT_EQ(d.positionAngleChange, 0.0);
    EXPECT_NEAR(d.separationChange.Value(), 10.0 * k, 1e-15);
    // A pair along the vertical (θ = q) at 60° from the zenith: the change
    // is (1 + tan²ζ) = 4 times that, and the pair itself does not turn, so
    // with δ = 0 neither does the angle.
    const double q = 0.7;
    d = DifferentialRefractionOf(c, RadiansToDegrees(q), 10.0, kPi / 3, q, 0.0);
    EXPECT_NEAR(d.separationChange.Value(), 40.0 * k, 1e-12);
    EXPECT_NEAR(d.positionAngleChange.Value(), 0.0, 1e-15);
}

}  // namespace
}  // namespace dscalc
