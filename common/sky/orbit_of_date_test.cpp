#include "common/sky/orbit_of_date.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/testing/catalogue_lines.h"
#include "common/testing/parsed_orbit.h"

namespace dscalc {
namespace {

using testing::Parsed;

// North at the star turns by about 0.00557° sin α sec δ a year: the
// largest turn at α = 6 h, none at 0 h, more at high declinations.
TEST(PositionAngleOfDate, TurnsWithThePrecessionOfThePole) {
    const struct {
        double ra, dec, expected;
    } cases[] = {
        {6.0, 0.0, 0.557},
        {18.0, 0.0, -0.557},
        {0.0, 40.0, 0.0},
        {6.0, 60.0, 1.114},
    };
    for (const auto& c : cases) {
        const OrbitFrame frame{2000.0, J2000Position{c.ra, c.dec}};
        const double turned = PositionAngleOfDate(100.0, frame, 2100.0).Value();
        EXPECT_NEAR(turned - 100.0, c.expected, 0.01) << c.ra << " " << c.dec;
        // Back the other way to the equinox itself.
        EXPECT_NEAR(PositionAngleOfDate(100.0, frame, 2000.0).Value(), 100.0, 1e-12);
    }
    // Without the star's place or the orbit's equinox nothing turns.
    EXPECT_DOUBLE_EQ(PositionAngleOfDate(370.0, {2000.0, std::nullopt}, 2100.0).Value(), 10.0);
    EXPECT_DOUBLE_EQ(
        PositionAngleOfDate(10.0, {std::nullopt, J2000Position{6.0, 0.0}}, 2100.0).Value(), 10.0);
}

TEST(OrbitPositionOfDate, CarriesACatalogueOrbitToTheDate) {
    // The test pair on eta CrB's orbit at 15 h 23 m, +30°: 1980.0 is 318.424°
    // in the orbit's equinox 2000, 0.100° more in that of 1980.
    const CatalogueOrbit orbit = Parsed(testing::CatalogueLine());
    const OrbitFrame frame = FrameOf(orbit);
    ASSERT_TRUE(frame.Precesses());
    EXPECT_EQ(*frame.equinox, 2000.0);
    const auto own = OrbitPosition(orbit.elements, 1980.0);
    const auto ofDate = OrbitPositionOfDate(orbit, 1980.0);
    ASSERT_TRUE(own && ofDate);
    EXPECT_NEAR(own->positionAngle.Value(), 318.424, 0.0005);
    EXPECT_NEAR(ofDate->positionAngle.Value(), 318.524, 0.0005);
    EXPECT_EQ(ofDate->separation.Value(), own->separation.Value());

    // A line without an equinox (Kiy2001) stays as it is; with one
    // (Pop1996b, at 0 h 06 m, +45°) it turns a little.
    const CatalogueOrbit kiy = Parsed(testing::kStt547Kiy2001);
    EXPECT_FALSE(FrameOf(kiy).Precesses());
    EXPECT_EQ(OrbitPositionOfDate(kiy, 2009.0)->positionAngle.Value(),
              OrbitPosition(kiy.elements, 2009.0)->positionAngle.Value());
    const CatalogueOrbit pop = Parsed(testing::kStt547Pop1996b);
    const double turn = OrbitPositionOfDate(pop, 2009.0)->positionAngle.Value() -
                        OrbitPosition(pop.elements, 2009.0)->positionAngle.Value();
    const double expected =
        0.00557 * 9 * std::sin(0.0945 * 15 * M_PI / 180) / std::cos(45.81 * M_PI / 180);
    EXPECT_NEAR(turn, expected, 0.0005);
}

}  // namespace
}  // namespace dscalc
