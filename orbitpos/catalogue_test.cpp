// Orbits read from the catalogue: the figures the element fields get give
// the rows the published elements give, whatever units the line uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sky/orbit_catalogue.h"
#include "common/testing/catalogue_lines.h"
#include "orbitpos/ephemeris.h"

namespace dscalc {
namespace {

using testing::CatalogueFields;
using testing::CatalogueLine;

TEST(CatalogueOrbitRows, EveryUnitGivesTheRowsOfTheElements) {
    const std::vector<CatalogueFields> lines = {
        {},
        {.period = "15202.47604", .periodUnit = 'd'},
        {.period = "   0.416230", .periodUnit = 'c'},
        {.axis = "907.00000", .axisUnit = 'm'},
        {.axis = "   907000", .axisUnit = 'u'},
        {.periastron = "27441.470216", .periastronUnit = 'd'},
        {.periastron = "2427441.4702", .periastronUnit = 'd'},
        {.periastron = "27440.970216", .periastronUnit = 'm'},
        {.period = "15202.476",
         .periodUnit = 'd',
         .axis = "907.0",
         .axisUnit = 'm',
         .periastron = " 27440.97",
         .periastronUnit = 'm'},
    };
    for (const CatalogueFields& fields : lines) {
        const ParsedCatalogueLine parsed = ParseCatalogueLine(CatalogueLine(fields));
        ASSERT_TRUE(parsed.orbit) << parsed.fault.message;
        const CatalogueElementTexts t = ElementTexts(*parsed.orbit);
        SCOPED_TRACE(t.period + " " + t.semiMajorAxis + " " + t.periastron);
        const OrbitElements elements =
            ReadElements(t.period, t.semiMajorAxis, t.inclination, t.ascendingNode, t.periastron,
                         t.eccentricity, t.argumentOfPeriastron);
        const EphemerisRow row = EphemerisRowAt(elements, 1980.0);
        EXPECT_EQ(row.positionAngle, "318.424");
        EXPECT_EQ(row.separation, "0.411");
        EXPECT_EQ(EphemerisRowAt(elements, 2026.3).positionAngle,
                  EphemerisRowAt(ReadElements("41.623", "0.907", "59.025", "23.717", "1934.008",
                                              "0.2763", "219.907"),
                                 2026.3)
                      .positionAngle);
    }
}

}  // namespace
}  // namespace dscalc
