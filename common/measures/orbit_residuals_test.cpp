/*
 * Checks ResidualOf, OnTheSky, IsOfPair and IsNamed through tables of cases, each named with
 * SCOPED_TRACE so a failure shows which row broke. Rows are built by Logged, which fills the
 * designation, epoch, position angle and separation cells of a Row and makes a Measure of it
 * through testing::MeasureOf. The orbits are the eta CrB elements and kDial. kDial's position
 * angle equals the years since 2000, so choosing the epoch chooses any predicted angle. Variants
 * with no axis or an eccentricity of 1.5 exercise the eclipse and non-convergence paths.
 */
#include "common/measures/orbit_residuals.h"

#include <gtest/gtest.h>

#include <string>

#include "common/testing/measure_rows.h"

namespace dscalc::measures {
namespace {

// A measure as the log reads it: an empty figure reads as 0, as a typed
// field does.
Measure Logged(std::string epoch, std::string pa, std::string sep, std::string wds = "16147+3352",
               std::string discoverer = "STF 1937 AB") {
    // Cells not set here keep the Row's default. Empty figures read as 0 because ParseNumber
    // returns 0 for blank text.
    Row row;
    row[IndexOf(Column::Wds)] = std::move(wds);
    row[IndexOf(Column::Discoverer)] = std::move(discoverer);
    row[IndexOf(Column::Epoch)] = std::move(epoch);
    row[IndexOf(Column::PositionAngle)] = std::move(pa);
    row[IndexOf(Column::Separation)] = std::move(sep);
    return testing::MeasureOf(row);
}

// eta CrB: 318.424 and 0.411 for 1980.0.
const OrbitElements kEtaCrB{41.623, 0.907, 59.025, 23.717, 1934.008, 0.2763, 219.907};

// Face-on and circular, periastron at PA 0 in 2000, a turn in 360 years:
// the position angle is the number of years since 2000, so that any angle
// can be predicted by choosing the date.
const OrbitElements kDial{360, 1, 0, 0, 2000, 0, 0};

TEST(OrbitResiduals, MeasureMinusThePredictedRowAsShown) {
    struct Case {
        const char* what;
        OrbitElements elements;
        Measure row;
        Residual expected;
    };
    // Worked cases: 320000 - 318424 = 1576 gives "1.576", and 300 - 411 = -111 gives "-0.111". At
    // 2180, kDial predicts 180, so 0 - 180000 = -180000, which folds to +180000. At 2000, 180000 -
    // 0 stays +180000, so half a turn reads +180 from both sides. The value 359.9996 rounds to
    // 360000 thousandths, and 360000 % 360000 is 0, giving "0.000".
    const Case cases[] = {
        {"on the orbit",
         kEtaCrB,
         Logged("1980.0000", "318.424", "0.411"),
         {"318.424", "0.411", "0.000", "0.000", ""}},
        {"off it both ways",
         kEtaCrB,
         Logged("1980.0000", "320.000", "0.300"),
         {"318.424", "0.411", "1.576", "-0.111", ""}},
        {"359.5 measured, 0.5 predicted: the short way round",
         kDial,
         Logged("2000.5000", "359.500", "1.000"),
         {"0.500", "1.000", "-1.000", "0.000", ""}},
        {"0.5 measured, 359.5 predicted",
         kDial,
         Logged("2359.5000", "0.500", "1.000"),
         {"359.500", "1.000", "1.000", "0.000", ""}},
        {"half a turn either way reads +180",
         kDial,
         Logged("2180.0000", "0.000", "1.000"),
         {"180.000", "1.000", "180.000", "0.000", ""}},
        {"and from the other side",
         kDial,
         Logged("2000.0000", "180.000", "1.000"),
         {"0.000", "1.000", "180.000", "0.000", ""}},
        {"less than a thousandth below: no negative zero",
         kDial,
         Logged("2000.0000", "359.9996", "0.9996"),
         {"0.000", "1.000", "0.000", "0.000", ""}},
    };
    // Every case here has something to compare, so the note must stay empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Residual r = ResidualOf(c.row, c.elements);
        EXPECT_EQ(r.positionAngle, c.expected.positionAngle);
        EXPECT_EQ(r.separation, c.expected.separation);
        EXPECT_EQ(r.positionAngleOC, c.expected.positionAngleOC);
        EXPECT_EQ(r.separationOC, c.expected.separationOC);
        EXPECT_EQ(r.note, "");
    }
}

TEST(OrbitResiduals, NothingToCompareLeavesTheOCCellsEmptyWithTheReason) {
    // No semi-major axis puts the companion on the primary, which is the eclipse path.
    OrbitElements noAxis = kEtaCrB;
    noAxis.semiMajorAxis = 0;
    OrbitElements unbound = kEtaCrB;
    // An eccentricity of 1.5 makes the prediction return nothing, which is the non-convergence
    // path.
    unbound.eccentricity = 1.5;
    struct Case {
        const char* what;
        OrbitElements elements;
        Measure row;
        const char* positionAngle;
        const char* separation;
        const char* note;
    };
    // The eclipse fills both predicted cells with text that is not a number. Non-convergence
    // leaves them empty. In both cases the O-C cells stay blank.
    const Case cases[] = {
        {"eclipse", noAxis, Logged("1980.0000", "318.424", "0.411"), "Stars in", "eclipse",
         "the orbit puts the stars in eclipse"},
        {"Kepler refused", unbound, Logged("1980.0000", "318.424", "0.411"), "", "",
         "Kepler's equation did not converge for these elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Residual r = ResidualOf(c.row, c.elements);
        EXPECT_EQ(r.positionAngle, c.positionAngle);
        EXPECT_EQ(r.separation, c.separation);
        EXPECT_EQ(r.positionAngleOC, "");
        EXPECT_EQ(r.separationOC, "");
        EXPECT_EQ(r.note, c.note);
    }
}

TEST(OrbitResiduals, AMeasureAndItsPredictedPlaceOnTheSky) {
    struct Case {
        const char* what;
        OrbitElements elements;
        Measure row;
        MeasureOnTheSky expected;
    };
    OrbitElements noAxis = kDial;
    noAxis.semiMajorAxis = 0;
    // With kDial at 2000 the prediction is PA 0 and separation 1, so north 1 and east 0. A measure
    // of 90 at 2" gives north 0 and east 2. At 2270 the prediction is PA 270, giving east -1, and
    // a measure of 180 at 0.5" gives north -0.5.
    const Case cases[] = {
        {"due east, predicted due north",
         kDial,
         Logged("2000.0000", "90.000", "2.000"),
         {0, 2, 1, 0}},
        {"due south, predicted due west",
         kDial,
         Logged("2270.0000", "180.000", "0.500"),
         {-0.5, 0, 0, -1}},
        {"in eclipse: the primary's place",
         noAxis,
         Logged("2000.0000", "0.000", "1.000"),
         {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<MeasureOnTheSky> sky = OnTheSky(c.row, c.elements);
        ASSERT_TRUE(sky);
        EXPECT_NEAR(sky->measuredNorth, c.expected.measuredNorth, 1e-12);
        EXPECT_NEAR(sky->measuredEast, c.expected.measuredEast, 1e-12);
        EXPECT_NEAR(sky->predictedNorth, c.expected.predictedNorth, 1e-12);
        EXPECT_NEAR(sky->predictedEast, c.expected.predictedEast, 1e-12);
    }
    // An unbound orbit gives no place, so OnTheSky returns nothing at all rather than a measure
    // without a prediction.
    OrbitElements unbound = kEtaCrB;
    unbound.eccentricity = 1.5;
    EXPECT_FALSE(OnTheSky(Logged("1980.0000", "1.000", "1.000"), unbound));
}

TEST(OrbitResiduals, MeasuresOfThePairAreFoundByDiscovererElseByWds) {
    struct Case {
        const char* what;
        Measure row;
        const char* wds;
        const char* discoverer;
        bool of;
    };
    // The second case has the same WDS but components BC against AB. Because the discoverers
    // disagree, the shared WDS does not pair it. A case where either side lacks a discoverer falls
    // back to the WDS.
    const Case cases[] = {
        {"discoverer, blanks and case aside", Logged("", "", "", "", "stf 1937 ab"), "",
         "STF1937AB", true},
        {"same WDS, other components", Logged("", "", "", "16147+3352", "STF 1937 BC"),
         "16147+3352", "STF1937AB", false},
        {"the log gives only the WDS", Logged("", "", "", "16147+3352", ""), "16147+3352",
         "STF1937AB", true},
        {"the orbit gives only the WDS", Logged("", "", "", "16147+3352", "STF 1937 AB"),
         "16147+3352", "", true},
        {"other WDS", Logged("", "", "", "16147+3353", ""), "16147+3352", "STF1937AB", false},
        {"nothing to match on", Logged("", "", "", "", ""), "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsOfPair(c.row, c.wds, c.discoverer), c.of);
    }
}

// Matching is on the whole normalised designation, so "STF 1937" without its components fails,
// while blanks and case are ignored. An empty name on an empty row is refused.
TEST(OrbitResiduals, ATypedNameIsTheDiscovererOrTheWds) {
    const Measure row = Logged("", "", "", "16147+3352", "STF 1937 AB");
    EXPECT_TRUE(IsNamed(row, "STF1937AB"));
    EXPECT_TRUE(IsNamed(row, " stf 1937 ab "));
    EXPECT_TRUE(IsNamed(row, "16147+3352"));
    EXPECT_FALSE(IsNamed(row, "eta CrB"));
    EXPECT_FALSE(IsNamed(row, "STF 1937"));
    EXPECT_FALSE(IsNamed(Logged("", "", "", "", ""), ""));
}

}  // namespace
}  // namespace dscalc::measures
