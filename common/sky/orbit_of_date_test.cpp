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

    // The keepers turn every orbit from 2000 whatever its EQNX column holds:
    // a blank one (Kiy2001), 1950 or 1900 turn as 2000 does (Pop1996b, at
    // 0 h 06 m, +45°), never from their own equinox.
    const double expected =
        0.00557 * 9 * std::sin(0.0945 * 15 * M_PI / 180) / std::cos(45.81 * M_PI / 180);
    const struct {
        const char* line;
        const char* equinox;
    } lines[] = {
        {testing::kStt547Pop1996b, "2000"},
        {testing::kStt547Kiy2001, ""},
        {testing::kStt547Pop1996b, "1950"},
        {testing::kStt547Pop1996b, "1900"},
    };
    for (const auto& c : lines) {
        std::string line = c.line;
        testing::PutAt(line, 224, std::string(c.equinox).empty() ? "    " : c.equinox);
        const CatalogueOrbit orbit = Parsed(line);
        ASSERT_EQ(orbit.equinox, c.equinox);
        const OrbitFrame frame = FrameOf(orbit);
        ASSERT_TRUE(frame.Precesses()) << c.equinox;
        EXPECT_EQ(*frame.equinox, 2000.0);
        const double turn = OrbitPositionOfDate(orbit, 2009.0)->positionAngle.Value() -
                            OrbitPosition(orbit.elements, 2009.0)->positionAngle.Value();
        EXPECT_NEAR(turn, expected, 0.0005) << c.equinox;
    }
    // Without the star's place nothing turns.
    CatalogueOrbit placeless = Parsed(testing::kStt547Pop1996b);
    placeless.position.reset();
    EXPECT_FALSE(FrameOf(placeless).Precesses());
    EXPECT_EQ(OrbitPositionOfDate(placeless, 2009.0)->positionAngle.Value(),
              OrbitPosition(placeless.elements, 2009.0)->positionAngle.Value());
}

}  // namespace
}  // namespace dscalc
