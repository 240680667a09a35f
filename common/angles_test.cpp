#include "common/angles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/numbers.h"

namespace dscalc {
namespace {

TEST(Angles, OneTurnAndHalfATurn) {
    const struct {
        double in, oneTurn, halfTurn;
    } cases[] =
        {
            {0.0, 0.0, 0.0},       {-0.0, 0.0, 0.0},      {360.0, 0.0, 0.0},
            {720.0, 0.0, 0.0},     {-30.0, 330.0, -30.0}, {-300.0, 60.0, 60.0},
            {359.5, 359.5, -0.5},  {180.0, 180.0, 180.0}, {-180.0, 180.0, 180.0},
            {1e-20, 1e-20, 1e-20}, {-1e-15, 0.0, 0.0},  // a hair below north is north
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ReduceDegrees(c.in).Value(), c.oneTurn);
        EXPECT_FALSE(std::signbit(ReduceDegrees(c.in).Value()));
        EXPECT_EQ(WithinHalfTurn(c.in).Value(), c.halfTurn);
    }
}

TEST(Angles, APositionAngleIsNeverShownAsAWholeTurn) {
    EXPECT_EQ(PositionAngleText(359.9996, 4, 3), "0.000");
    EXPECT_EQ(PositionAngleText(359.9994, 4, 3), "359.999");
    EXPECT_EQ(PositionAngleText(-0.0, 4, 3), "0.000");
    EXPECT_EQ(PositionAngleText(-50.023, 4, 3), "309.977");
    EXPECT_EQ(PositionAngleText(720.0, 4, 3), "0.000");
}

TEST(Angles, PolarCoordinatesFromEquatorial) {
    const auto rad = [](double degrees) { return DegreesToRadians(degrees); };
    // 1 s of right ascension east and 10" north at +30°.
    auto p = PolarFromEquatorial(rad(15.0 / 3600.0), rad(30.0), rad(30.0 + 10.0 / 3600.0));
    EXPECT_EQ(FormatFixed(p.positionAngle, 4, 3), "52.409");
    EXPECT_EQ(FormatFixed(p.separation * 3600.0, 4, 3), "16.393");
    // Due south, due north, the same place.
    p = PolarFromEquatorial(0.0, rad(20.0), rad(19.0));
    EXPECT_EQ(FormatFixed(p.positionAngle, 4, 3), "180.000");
    EXPECT_EQ(FormatFixed(p.separation, 4, 3), "1.000");
    p = PolarFromEquatorial(-0.0, rad(20.0), rad(21.0));
    EXPECT_EQ(PositionAngleText(p.positionAngle, 4, 3), "0.000");
    for (double dec : {0.0, 12.0, 64.0 + 1.0 / 60.0, -89.9}) {
        p = PolarFromEquatorial(0.0, rad(dec), rad(dec));
        EXPECT_EQ(p.separation.Value(), 0.0) << dec;
    }
}

// The separation against the chord between the two unit vectors, in long
// double: ρ = 2 asin(|P − C| / 2), another route that is well conditioned
// up to some degrees short of the opposite point. Within 0.0005″ from a
// thousandth of a second of arc to 179 degrees.
TEST(Angles, SeparationAccurateAtEveryScale) {
    const long double degree = 3.14159265358979323846264338327950288L / 180;
    for (const double dec : {-60.0, -0.2, 0.0, 10.0, 45.0, 85.0}) {
        for (double arcsec = 0.001; arcsec < 179.0 * 3600; arcsec *= 1.7) {
            for (const double direction : {0.0, 37.0, 90.0, 200.0}) {
                // The companion at `arcsec` from the primary in `direction`,
                // placed approximately; the separation is then measured.
                const double dd = arcsec / 3600 * std::cos(direction * kPi / 180);
                const double decC = std::max(-89.9, std::min(89.9, dec + dd));
                const double da = arcsec / 3600 * std::sin(direction * kPi / 180) /
                                  std::cos(dec * kPi / 180) * kPi / 180;
                const long double p[3] = {std::cos(dec * degree), 0.0L, std::sin(dec * degree)};
                const long double c[3] = {std::cos(decC * degree) * std::cos((long double)da),
                                          std::cos(decC * degree) * std::sin((long double)da),
                                          std::sin(decC * degree)};
                const long double chord =
                    std::sqrt((p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) +
                              (p[2] - c[2]) * (p[2] - c[2]));
                const double expected = static_cast<double>(2 * std::asin(chord / 2) / degree);
                const auto polar =
                    PolarFromEquatorial(da, DegreesToRadians(dec), DegreesToRadians(decC));
                ASSERT_NEAR(polar.separation.Value() * 3600, expected * 3600, 0.0005)
                    << dec << " " << arcsec << " " << direction;
            }
        }
    }
}

// The position angle on the same double inputs, against the textbook
// formula in long double, where its cancellation costs nothing at these
// scales: within 1e-5° from a microsecond of arc up (the difference
// sin δc − sin δp cos ρ was 8e-3° off at 1 µas).
TEST(Angles, PositionAngleAccurateAtTinySeparations) {
    const long double degree = 3.14159265358979323846264338327950288L / 180;
    for (const double dec : {-60.0, -0.2, 0.0, 10.0, 45.0, 85.0}) {
        for (double arcsec = 1e-6; arcsec < 10.0; arcsec *= 3.1) {
            for (const double direction : {0.0, 37.0, 90.0, 200.0, 301.0}) {
                const double dd = arcsec / 3600 * std::cos(direction * kPi / 180);
                const double decC = dec + dd;
                const double da = arcsec / 3600 * std::sin(direction * kPi / 180) /
                                  std::cos(dec * kPi / 180) * kPi / 180;
                const double decP = DegreesToRadians(dec).Value();
                const double decCr = DegreesToRadians(decC).Value();
                const long double east = std::cos((long double)decCr) * std::sin((long double)da);
                const long double north =
                    std::cos((long double)decP) * std::sin((long double)decCr) -
                    std::sin((long double)decP) * std::cos((long double)decCr) *
                        std::cos((long double)da);
                double expected = static_cast<double>(std::atan2(east, north) / degree);
                if (expected < 0) expected += 360;
                const auto polar = PolarFromEquatorial(da, decP, decCr);
                double off = std::fmod(polar.positionAngle.Value() - expected + 540.0, 360.0) - 180;
                ASSERT_NEAR(off, 0.0, 1e-5) << dec << " " << arcsec << " " << direction;
            }
        }
    }
}

}  // namespace
}  // namespace dscalc
