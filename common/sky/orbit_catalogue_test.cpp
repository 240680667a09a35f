#include "common/sky/orbit_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/testing/catalogue_lines.h"
#include "common/testing/parsed_orbit.h"

namespace dscalc {
namespace {

using testing::CatalogueFields;
using testing::CatalogueLine;
using testing::PutAt;

using testing::Parsed;

std::string FaultOf(const std::string& line) {
    const ParsedCatalogueLine parsed = ParseCatalogueLine(line);
    EXPECT_FALSE(parsed.orbit);
    return parsed.fault.message;
}

TEST(ParseCatalogueLine, ReadsEveryColumn) {
    const CatalogueOrbit orbit = Parsed(CatalogueLine());
    EXPECT_EQ(orbit.wds, "15232+3017");
    EXPECT_EQ(orbit.discoverer, "TST  41AB");
    EXPECT_DOUBLE_EQ(orbit.elements.period.Value(), 41.623);
    EXPECT_DOUBLE_EQ(orbit.elements.semiMajorAxis.Value(), 0.907);
    EXPECT_DOUBLE_EQ(orbit.elements.inclination.Value(), 59.025);
    EXPECT_DOUBLE_EQ(orbit.elements.ascendingNode.Value(), 23.717);
    EXPECT_DOUBLE_EQ(orbit.elements.periastronEpoch.Value(), 1934.008);
    EXPECT_DOUBLE_EQ(orbit.elements.eccentricity.Value(), 0.2763);
    EXPECT_DOUBLE_EQ(orbit.elements.argumentOfPeriastron.Value(), 219.907);
    ASSERT_TRUE(orbit.position);
    EXPECT_NEAR(orbit.position->rightAscension, 15 + 23 / 60.0 + 20.0 / 3600.0, 1e-12);
    EXPECT_NEAR(orbit.position->declination, 30 + 17 / 60.0 + 40.0 / 3600.0, 1e-12);
    EXPECT_FALSE(orbit.axisNegative);
    EXPECT_EQ(orbit.nodeFlag, '*');
    EXPECT_EQ(orbit.omegaFlag, ' ');
    EXPECT_EQ(orbit.equinox, "2000");
    EXPECT_EQ(orbit.lastObservation, "2025");
    EXPECT_EQ(orbit.grade, "1");
    EXPECT_EQ(orbit.reference, "Tst2026");
    EXPECT_EQ(OrbitDesignation(orbit), "TST  41AB");
    EXPECT_EQ(DescribeOrbit(orbit),
              "TST  41AB, WDS 15232+3017, grade 1, Tst2026, EQNX 2000; ascending node identified");
}

// The same orbit in every unit the catalogue lists: each line fills the
// same elements, and the texts the element fields are given read back to
// the very doubles, so that every unit gives the same rows.
TEST(ParseCatalogueLine, ConvertsEveryUnitToTheSameOrbit) {
    struct Case {
        const char* what;
        CatalogueFields fields;
        double periodTolerance, axisTolerance, periastronTolerance;
        std::string axisText = "0.907";
    };
    const std::vector<Case> cases = {
        {"years", {}, 0, 0, 0},
        {"period in days", {.period = "15202.47604", .periodUnit = 'd'}, 1e-8, 0, 0},
        {"period in hours", {.period = " 364859.425", .periodUnit = 'h'}, 1e-8, 0, 0},
        {"period in minutes", {.period = " 21891565.5", .periodUnit = 'm'}, 1e-8, 0, 0},
        {"period in centuries", {.period = "   0.416230", .periodUnit = 'c'}, 1e-12, 0, 0},
        {"axis in milliarcseconds", {.axis = "907.00000", .axisUnit = 'm'}, 0, 1e-15, 0},
        {"axis in microarcseconds", {.axis = "   907000", .axisUnit = 'u'}, 0, 1e-15, 0},
        {"axis in minutes of arc", {.axis = "0.0151167", .axisUnit = 'M'}, 0, 1e-5, 0, "0.907002"},
        {"truncated Julian date",
         {.periastron = "27441.470216", .periastronUnit = 'd'},
         0,
         0,
         1e-8},
        {"whole Julian date", {.periastron = "2427441.4702", .periastronUnit = 'd'}, 0, 0, 1e-7},
        {"modified Julian date", {.periastron = "27440.970216", .periastronUnit = 'm'}, 0, 0, 1e-8},
        {"periastron in centuries",
         {.periastron = "   19.340080", .periastronUnit = 'c'},
         0,
         0,
         1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CatalogueOrbit orbit = Parsed(CatalogueLine(c.fields));
        EXPECT_NEAR(orbit.elements.period.Value(), 41.623, c.periodTolerance);
        EXPECT_NEAR(orbit.elements.semiMajorAxis.Value(), 0.907, c.axisTolerance);
        EXPECT_NEAR(orbit.elements.periastronEpoch.Value(), 1934.008, c.periastronTolerance);
        EXPECT_EQ(orbit.periodUnit, c.fields.periodUnit);
        EXPECT_EQ(orbit.axisUnit, c.fields.axisUnit);
        EXPECT_EQ(orbit.periastronUnit, c.fields.periastronUnit);

        const CatalogueElementTexts texts = ElementTexts(orbit);
        const OrbitElements& e = orbit.elements;
        EXPECT_EQ(ParseNumber(texts.period), e.period.Value()) << texts.period;
        EXPECT_EQ(ParseNumber(texts.semiMajorAxis), e.semiMajorAxis.Value());
        EXPECT_EQ(ParseNumber(texts.periastron), e.periastronEpoch.Value());
        EXPECT_EQ(texts.inclination, "59.025");
        EXPECT_EQ(texts.ascendingNode, "23.717");
        EXPECT_EQ(texts.eccentricity, "0.2763");
        EXPECT_EQ(texts.argumentOfPeriastron, "219.907");
        if (c.fields.periodUnit == 'y') {
            EXPECT_EQ(texts.period, "41.623");
        }
        if (c.fields.periastronUnit == 'y') {
            EXPECT_EQ(texts.periastron, "1934.008");
        }
        // The same rows to the digit shown, a period and more away.
        for (const double date : {1900.0, 1980.0, 2009.0, 2050.5}) {
            const auto position = OrbitPosition(e, date);
            const auto years = OrbitPosition(Parsed(CatalogueLine()).elements, date);
            ASSERT_TRUE(position && years);
            EXPECT_NEAR(position->positionAngle.Value(), years->positionAngle.Value(), 2e-4);
            EXPECT_NEAR(position->separation.Value(), years->separation.Value(), 2e-4);
        }
    }
}

// A converted value keeps its full double: 366 d is not 1 y, 411.4 d not
// 1.126 y; the text is the shortest that reads back to it, and a value the
// line gives in the fields' unit shows as the line writes it.
TEST(ElementTexts, ShowTheWholeValueThatReadsBack) {
    struct Case {
        CatalogueFields fields;
        std::string period, axis, periastron;
    };
    const std::vector<Case> cases = {
        {{.period = "      366.0", .periodUnit = 'd'}, "1.0020747909785046", "0.907", "1934.008"},
        {{.period = "      411.4", .periodUnit = 'd'}, "1.1263758716080785", "0.907", "1934.008"},
        {{.period = "     0.4162", .periodUnit = 'c'}, "41.62", "0.907", "1934.008"},
        {{.axis = "     1500", .axisUnit = 'm'}, "41.623", "1.5", "1934.008"},
        {{.axis = "    20.98", .axisUnit = 'm'}, "41.623", "0.02098", "1934.008"},
        {{.axis = "     4.52", .axisUnit = 'u'}, "41.623", "0.00000452", "1934.008"},
        {{.axis = "      1.5", .axisUnit = 'M'}, "41.623", "90", "1934.008"},
        {{.periastron = "     19.3401", .periastronUnit = 'c'}, "41.623", "0.907", "1934.01"},
        {{.period = "41.623000E0", .axis = "  9.07D-1"}, "41.623", "0.907", "1934.008"},
        {{.period = "        42.", .axis = "     .907"}, "42", "0.907", "1934.008"},
    };
    for (const Case& c : cases) {
        const CatalogueOrbit orbit = Parsed(CatalogueLine(c.fields));
        const CatalogueElementTexts texts = ElementTexts(orbit);
        EXPECT_EQ(texts.period, c.period) << c.fields.period;
        EXPECT_EQ(texts.semiMajorAxis, c.axis) << c.fields.axis;
        EXPECT_EQ(texts.periastron, c.periastron) << c.fields.periastron;
        EXPECT_EQ(ParseNumber(texts.period), orbit.elements.period.Value());
        EXPECT_EQ(ParseNumber(texts.semiMajorAxis), orbit.elements.semiMajorAxis.Value());
    }
    // A day number: the Besselian year it is, to the bit.
    const CatalogueOrbit days =
        Parsed(CatalogueLine({.periastron = "       27441", .periastronUnit = 'd'}));
    EXPECT_EQ(ParseNumber(ElementTexts(days).periastron), days.elements.periastronEpoch.Value());
}

// The period a list shows: the line's digits in the line's unit, while the
// element fields keep the converted value whole.
TEST(ListedPeriod, KeepsTheLinesDigitsAndUnit) {
    const struct {
        CatalogueFields fields;
        const char* listed;
    } cases[] = {
        {{.period = "   499.8000", .periodUnit = 'd'}, "499.8 d"},
        {{.period = "  41.623000"}, "41.623 y"},
        {{.period = "        42."}, "42 y"},
        {{.period = "        400"}, "400 y"},
        {{.period = "     0.4162", .periodUnit = 'c'}, "0.4162 centuries"},
        {{.period = "      .5000", .periodUnit = 'h'}, "0.5 h"},
        {{.period = "   +90.0000", .periodUnit = 'm'}, "90 min"},
    };
    for (const auto& c : cases) {
        const CatalogueOrbit orbit = Parsed(CatalogueLine(c.fields));
        EXPECT_EQ(ListedPeriod(orbit), c.listed) << c.fields.period;
    }
    const CatalogueOrbit days = Parsed(CatalogueLine({.period = "   499.8000", .periodUnit = 'd'}));
    EXPECT_EQ(ElementTexts(days).period, "1.3684070506313022");
}

// The catalogue's one negative semi-major axis is computed as the keepers
// compute it: |a|, the position angle turned by 180° on every date.
TEST(ParseCatalogueLine, TakesANegativeAxisAsTheOppositeSide) {
    const CatalogueOrbit plus = Parsed(CatalogueLine({.axis = "  4.52000", .axisUnit = 'm'}));
    const CatalogueOrbit minus = Parsed(CatalogueLine({.axis = " -4.52000", .axisUnit = 'm'}));
    EXPECT_TRUE(minus.axisNegative);
    EXPECT_EQ(minus.elements.semiMajorAxis.Value(), plus.elements.semiMajorAxis.Value());
    EXPECT_DOUBLE_EQ(minus.elements.ascendingNode.Value(), 203.717);
    for (const double date : {1980.0, 2005.0, 2030.0}) {
        const auto p = OrbitPosition(plus.elements, date);
        const auto m = OrbitPosition(minus.elements, date);
        ASSERT_TRUE(p && m);
        EXPECT_FALSE(m->eclipse);
        EXPECT_NEAR(std::fmod(m->positionAngle.Value() - p->positionAngle.Value() + 360.0, 360.0),
                    180.0, 1e-9);
        EXPECT_DOUBLE_EQ(m->separation.Value(), p->separation.Value());
    }
    EXPECT_EQ(DescribeOrbit(minus),
              "TST  41AB, WDS 15232+3017, grade 1, Tst2026, EQNX 2000; ascending node identified, "
              "a given as -4.52000 mas, taken as its size with the node turned by 180°");
}

// Real lines of the catalogue, as the file holds them.
TEST(ParseCatalogueLine, ReadsRealLines) {
    const CatalogueOrbit gj13 = Parsed(testing::kGj13);
    EXPECT_EQ(gj13.discoverer, "GJ 13");
    EXPECT_EQ(gj13.periodUnit, 'd');
    EXPECT_DOUBLE_EQ(gj13.elements.period.Value(), 411.4 / 365.242198781);
    EXPECT_DOUBLE_EQ(gj13.elements.semiMajorAxis.Value(), 0.02098);
    EXPECT_EQ(gj13.equinox, "");
    EXPECT_EQ(gj13.grade, "9");
    EXPECT_EQ(gj13.reference, "Jnc2005");
    ASSERT_TRUE(gj13.position);
    EXPECT_NEAR(gj13.position->declination, -(52 + 39 / 60.0 + 5.7 / 3600.0), 1e-12);
    // The keepers' ephemeris for 2009.0: 74.3°, 0.004".
    const auto at2009 = OrbitPosition(gj13.elements, 2009.0);
    ASSERT_TRUE(at2009);
    EXPECT_NEAR(at2009->positionAngle.Value(), 74.239, 0.001);
    EXPECT_NEAR(at2009->separation.Value(), 0.004, 0.0005);

    const CatalogueOrbit pop = Parsed(testing::kStt547Pop1996b);
    const CatalogueOrbit kiy = Parsed(testing::kStt547Kiy2001);
    EXPECT_EQ(pop.discoverer, kiy.discoverer);
    EXPECT_EQ(pop.reference, "Pop1996b");
    EXPECT_EQ(kiy.reference, "Kiy2001");
    EXPECT_EQ(pop.equinox, "2000");
    EXPECT_EQ(kiy.equinox, "");

    const CatalogueOrbit gnt1 = Parsed(testing::kGnt1);
    EXPECT_DOUBLE_EQ(gnt1.elements.semiMajorAxis.Value(), 2.9275);
    EXPECT_DOUBLE_EQ(Parsed(testing::kRhoCrB).elements.semiMajorAxis.Value(), 0.00166);
    EXPECT_DOUBLE_EQ(Parsed(testing::kZetTrA).elements.period.Value(), 12.9 / 365.242198781);

    const ParsedCatalogueLine skw = ParseCatalogueLine(testing::kSkw1Incomplete);
    EXPECT_FALSE(skw.orbit);
    EXPECT_EQ(skw.missing, "the time of periastron");
    EXPECT_EQ(ParseCatalogueLine(testing::kCou66Incomplete).missing, "the node");
}

TEST(ParseCatalogueLine, TakesLineEndsAndCutTrailingBlanks) {
    std::string line = CatalogueLine();
    EXPECT_DOUBLE_EQ(Parsed(line + "\r\n").elements.period.Value(), 41.623);
    line.resize(213);  // cut right after ω: no flag, no grade, no reference
    const CatalogueOrbit orbit = Parsed(line);
    EXPECT_DOUBLE_EQ(orbit.elements.argumentOfPeriastron.Value(), 219.907);
    EXPECT_EQ(orbit.omegaFlag, ' ');
    EXPECT_EQ(orbit.grade, "");
    EXPECT_EQ(orbit.reference, "");
    // Columns far past the reference are ignored, however long the line.
    EXPECT_DOUBLE_EQ(Parsed(CatalogueLine() + std::string(100000, 'x')).elements.period.Value(),
                     41.623);
}

TEST(ParseCatalogueLine, FlagsChangeNoValueAndAreSaidInWords) {
    std::string line = CatalogueLine();
    PutAt(line, 152, "q");
    PutAt(line, 214, "q");
    const CatalogueOrbit orbit = Parsed(line);
    EXPECT_EQ(orbit.nodeFlag, 'q');
    EXPECT_EQ(orbit.omegaFlag, 'q');
    EXPECT_DOUBLE_EQ(orbit.elements.ascendingNode.Value(), 23.717);
    EXPECT_DOUBLE_EQ(orbit.elements.argumentOfPeriastron.Value(), 219.907);
    EXPECT_EQ(
        DescribeOrbit(orbit),
        "TST  41AB, WDS 15232+3017, grade 1, Tst2026, EQNX 2000; node flipped by 180°, ω flipped "
        "by 180°");

    PutAt(line, 31, std::string(14, ' '));
    PutAt(line, 152, " ");
    PutAt(line, 214, " ");
    PutAt(line, 234, " ");
    const CatalogueOrbit bare = Parsed(line);
    EXPECT_EQ(OrbitDesignation(bare), "15232+3017");
    EXPECT_EQ(DescribeOrbit(bare), "WDS 15232+3017, Tst2026, EQNX 2000");
    PutAt(line, 224, "1950");
    EXPECT_EQ(DescribeOrbit(Parsed(line)), "WDS 15232+3017, Tst2026, EQNX 1950");
    PutAt(line, 224, "    ");
    EXPECT_EQ(DescribeOrbit(Parsed(line)), "WDS 15232+3017, Tst2026");
}

TEST(ParseCatalogueLine, RefusesWhatIsNotAnOrbitNamingTheColumns) {
    const auto with = [](std::size_t column, std::string_view text) {
        std::string line = CatalogueLine();
        PutAt(line, column, text);
        return line;
    };
    struct Case {
        std::string line;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"", "The line is empty. "},
        {CatalogueLine().substr(0, 155),
         "The line ends at column 155, before the time of periastron (columns 163-174). "},
        {CatalogueLine().substr(0, 170),
         "The line ends at column 170, inside the time of periastron (columns 163-174). "},
        {CatalogueLine().substr(0, 92),
         "The line ends at column 92, before the period's unit (column 93). "},
        {with(82, "       l2.5"),
         "Columns 82-92 (the period) hold 'l2.5', which is not a number. "},
        {with(82, "    41,623 "),
         "Columns 82-92 (the period) hold '41,623', which is not a number. "},
        {with(82, "        nan"), "Columns 82-92 (the period) hold 'nan', which is not a number. "},
        {with(82, "        inf"), "Columns 82-92 (the period) hold 'inf', which is not a number. "},
        {with(82, "    41.623."),
         "Columns 82-92 (the period) hold '41.623.', which is not a number. "},
        {with(82, "          -"), "Columns 82-92 (the period) hold '-', which is not a number. "},
        {with(82, "       1e+x"),
         "Columns 82-92 (the period) hold '1e+x', which is not a number. "},
        {with(82, "     41 623"),
         "Columns 82-92 (the period) hold '41 623', which is not a number. "},
        {with(82, "      1e999"),
         "Columns 82-92 (the period) hold '1e999', which is out of range. "},
        {with(82, "      9e307c"),
         "Columns 82-92 (the period) hold '9e307', which is out of range. "},
        {with(82, "           "),
         "Columns 82-92 (the period) are blank: the line gives no period. "},
        {with(82, "          ."),
         "Columns 82-92 (the period) are blank: the line gives no period. "},
        {with(82, "   0.000000"),
         "Columns 82-92 (the period) hold '0.000000', which is 0 to the field's 6 decimals: a "
         "period of 0 gives no orbit. "},
        {with(82, "      1e-20"),
         "Columns 82-92 (the period) hold '1e-20', which is 0 to the field's 6 decimals: a "
         "period of 0 gives no orbit. "},
        {with(82, "   1.5e-320"),
         "Columns 82-92 (the period) hold '1.5e-320', which is 0 to the field's 6 decimals: a "
         "period of 0 gives no orbit. "},
        {with(106, "  0.00000"),
         "Columns 106-114 (the semi-major axis) hold '0.00000', which is 0 to the field's 5 "
         "decimals: a semi-major axis of 0 gives no orbit. "},
        {with(106, "-0.000001"),
         "Columns 106-114 (the semi-major axis) hold '-0.000001', which is 0 to the field's 5 "
         "decimals: a semi-major axis of 0 gives no orbit. "},
        {with(93, "x"),
         "Column 93 (the period's unit) holds 'x': the catalogue's units are m, h, d, y and c. "},
        {with(93, " "),
         "Column 93 (the period's unit) holds ' ': the catalogue's units are m, h, d, y and c. "},
        {with(115, "A"),
         "Column 115 (the semi-major axis's unit) holds 'A': the catalogue's units are a, m, u and "
         "M. "},
        {with(126, "\t59.0250"),
         "Columns 126-133 (the inclination) hold '?59.0250', which is not a number. "},
        {with(144, "        "), "Columns 144-151 (the node) are blank: the line gives no node. "},
        {with(152, "+"),
         "Column 152 (the node's flag) holds '+': the catalogue's flags there are '*' and 'q'. "},
        {with(175, "j"),
         "Column 175 (the time of periastron's unit) holds 'j': the catalogue's units are y, d, m "
         "and c. "},
        {with(188, "1.000000"),
         "Columns 188-195 (the eccentricity) hold '1.000000': an eccentricity is at least 0 and "
         "below 1. "},
        {with(188, "-0.10000"),
         "Columns 188-195 (the eccentricity) hold '-0.10000': an eccentricity is at least 0 and "
         "below 1. "},
        {with(206, "       ."),
         "Columns 206-213 (the argument of periastron) are blank: the line gives no argument of "
         "periastron. "},
        {with(214, "*"),
         "Column 214 (the argument of periastron's flag) holds '*': the catalogue's flag there is "
         "'q'. "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaultOf(c.line), c.fault) << c.line.substr(0, 120);
    }
}

TEST(ParseCatalogue, SkipsAndCountsWhatIsNotAnOrbit) {
    std::string second = CatalogueLine({.period = "   0.416230", .periodUnit = 'c'});
    PutAt(second, 20, "00001-0001");
    PutAt(second, 31, "XYZ   7      ");
    const std::string text =
        "  Sixth catalogue of orbits, made up for a test\r\n"
        "RA,Dec (2000)      WDS        Discoverer\r\n"
        "\r\n" +
        CatalogueLine() + "\r\n" + "   \r\n" + second;  // no final line end
    const Catalogue catalogue = ParseCatalogue(text);
    ASSERT_EQ(catalogue.orbits.size(), 2u);
    EXPECT_EQ(catalogue.skippedLines, 4u);
    EXPECT_EQ(catalogue.orbits[0].discoverer, "TST  41AB");
    EXPECT_EQ(catalogue.orbits[1].discoverer, "XYZ   7");
    EXPECT_DOUBLE_EQ(catalogue.orbits[1].elements.period.Value(), 41.623);

    EXPECT_TRUE(ParseCatalogue("").orbits.empty());
}

// Lines end at LF, CR LF or a lone CR; each orbit keeps its line.
TEST(ParseCatalogue, TakesEveryLineEnd) {
    const std::string first = testing::kGj13;
    const std::string second = testing::kStt547Pop1996b;
    const std::string third = testing::kZetTrA;
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const Catalogue catalogue = ParseCatalogue(first + end + second + end + end + third + end);
        ASSERT_EQ(catalogue.orbits.size(), 3u) << end;
        EXPECT_EQ(catalogue.lines[1], second);
        EXPECT_EQ(catalogue.orbits[2].discoverer, "zet TrA");
        EXPECT_EQ(catalogue.skippedLines, 1u);
    }
}

// A line that names a pair but gives no orbit is kept with its number and
// why, never dropped without a word; a header is not such a line.
TEST(ParseCatalogue, KeepsThePairsLinesWithoutAnOrbit) {
    std::string refused = CatalogueLine();
    PutAt(refused, 82, "       l2.5");
    const std::string text = "Sixth Catalog of Orbits of Visual Binary Stars: Orbits\n" +
                             std::string(testing::kSkw1Incomplete) + "\n" + testing::kGj13 + "\n" +
                             testing::kCou66Incomplete + "\n" + refused + "\n";
    const Catalogue catalogue = ParseCatalogue(text);
    ASSERT_EQ(catalogue.orbits.size(), 1u);
    EXPECT_EQ(catalogue.skippedLines, 1u);
    ASSERT_EQ(catalogue.passedOver.size(), 3u);
    const PassedOverLine& skw = catalogue.passedOver[0];
    EXPECT_EQ(skw.number, 2u);
    EXPECT_TRUE(skw.incomplete);
    EXPECT_EQ(skw.reason, "the time of periastron is missing");
    EXPECT_EQ(PassedOverDesignation(skw), "SKW   1Aa,Ab SKW2005");
    EXPECT_EQ(skw.grade, "5");
    EXPECT_EQ(catalogue.passedOver[1].reason, "the node is missing");
    EXPECT_EQ(catalogue.passedOver[1].number, 4u);
    EXPECT_FALSE(catalogue.passedOver[2].incomplete);
    EXPECT_EQ(catalogue.passedOver[2].reason,
              "Columns 82-92 (the period) hold 'l2.5', which is not a number");
}

// Every element blank or "." in turn, and the line cut short: each is an
// incomplete line naming the element.
TEST(ParseCatalogue, NamesEachMissingElement) {
    const struct {
        std::size_t column;
        std::string blank;
        const char* missing;
    } cases[] = {
        {82, "          .", "the period"},
        {106, "        .", "the semi-major axis"},
        {126, "       .", "the inclination"},
        {144, "        ", "the node"},
        {163, "           .", "the time of periastron"},
        {188, "       .", "the eccentricity"},
        {206, "        ", "the argument of periastron"},
    };
    for (const auto& c : cases) {
        std::string line = CatalogueLine();
        PutAt(line, c.column, c.blank);
        const Catalogue catalogue = ParseCatalogue(line);
        ASSERT_EQ(catalogue.passedOver.size(), 1u) << c.missing;
        EXPECT_EQ(catalogue.passedOver[0].reason, std::string(c.missing) + " is missing");
    }
    const Catalogue cut = ParseCatalogue(CatalogueLine().substr(0, 100));
    ASSERT_EQ(cut.passedOver.size(), 1u);
    EXPECT_EQ(cut.passedOver[0].reason, "the semi-major axis is missing");
}

TEST(FindOrbits, MatchesEitherDesignationIgnoringCaseAndBlanks) {
    std::string text;
    for (const char* discoverer : {"TST  41AB", "TST  41CD", "ABC 410", "XYZ   7"}) {
        std::string line = CatalogueLine();
        PutAt(line, 31,
              std::string(discoverer) + std::string(14 - std::string(discoverer).size(), ' '));
        if (discoverer[0] == 'X') PutAt(line, 20, "00001-0001");
        text += line + "\n";
    }
    const Catalogue catalogue = ParseCatalogue(text);
    const auto found = [&](std::string_view search, std::size_t limit = 100) {
        std::vector<std::string> names;
        for (const CatalogueOrbit* orbit : FindOrbits(catalogue, search, limit)) {
            names.push_back(orbit->discoverer);
        }
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(found("tst41"), (Names{"TST  41AB", "TST  41CD"}));
    EXPECT_EQ(found(" t s t 4 1 c"), (Names{"TST  41CD"}));
    EXPECT_EQ(found("41"), (Names{"TST  41AB", "TST  41CD", "ABC 410"}));
    EXPECT_EQ(found("00001-0001"), (Names{"XYZ   7"}));
    EXPECT_EQ(found("15232+"), (Names{"TST  41AB", "TST  41CD", "ABC 410"}));
    EXPECT_EQ(found("41", 2), (Names{"TST  41AB", "TST  41CD"}));
    EXPECT_EQ(found("").size(), 4u);
    EXPECT_TRUE(found("STF").empty());
    EXPECT_TRUE(found("tst", 0).empty());
}

}  // namespace
}  // namespace dscalc
