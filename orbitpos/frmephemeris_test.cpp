#include "orbitpos/frmephemeris.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/measures/attached_orbits.h"
#include "common/measures/log.h"
#include "common/measures/orbit_residuals.h"
#include "common/numbers.h"
#include "common/testing/catalogue_lines.h"
#include "common/testing/measure_rows.h"
#include "common/testing/scripted_dialogs.h"
#include "common/testing/write_faults.h"
#include "common/ui/names.h"
#include "orbitpos/ephemeris.h"
#include "orbitpos/orbitplot.h"

namespace dscalc {
namespace {

using testing::ScriptedDialogs;

struct Elements {
    const char* name = "";
    const char* period = "100";
    const char* semiMajorAxis = "1";
    const char* inclination = "60";
    const char* ascendingNode = "100";
    const char* periastron = "2000";
    const char* eccentricity = "0.5";
    const char* argumentOfPeriastron = "30";
    const char* date = "2025";
};

using Row = std::vector<std::string>;  // name, date, PA, separation

class Ephemeris : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;  // the measures log the window reads
    TfrmEphemeris form;

    void Enter(const Elements& el) {
        form.edtName.Type(el.name);
        form.edtPeriod.Type(el.period);
        form.edtSMaxis.Type(el.semiMajorAxis);
        form.edtInclin.Type(el.inclination);
        form.edtAscNode.Type(el.ascendingNode);
        form.edtEpPeri.Type(el.periastron);
        form.edtEccen.Type(el.eccentricity);
        form.edtArgPeri.Type(el.argumentOfPeriastron);
        form.edtDateObs.Type(el.date);
    }
    std::size_t Rows() const {
        const std::size_t n = form.memName.Lines().size();
        EXPECT_EQ(form.memDate.Lines().size(), n);
        EXPECT_EQ(form.memPA.Lines().size(), n);
        EXPECT_EQ(form.memSep.Lines().size(), n);
        return n;
    }
    Row LastRow() const {
        if (Rows() == 0) return {};
        return {form.memName.Lines().back(), form.memDate.Lines().back(), form.memPA.Lines().back(),
                form.memSep.Lines().back()};
    }
    Row CalculateQuietly(const Elements& el) {
        Enter(el);
        const std::size_t before = Rows();
        ScriptedDialogs none;
        form.btnCalc.Click();
        none.ExpectDone();
        EXPECT_EQ(Rows(), before + 1);
        return LastRow();
    }
    // A click that must show exactly this box and append nothing.
    void CalculateRefused(const Elements& el, const char* text, const char* caption,
                          bool errorBox = false) {
        Enter(el);
        const std::size_t before = Rows();
        ScriptedDialogs dialogs;
        if (errorBox) {
            dialogs.Error(text, caption);
        } else {
            dialogs.Message(text, caption);
        }
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(Rows(), before) << "nothing appended";
    }
};

TEST_F(Ephemeris, OneRowPerClick) {
    EXPECT_EQ(Rows(), 0u);
    EXPECT_EQ(CalculateQuietly({}), (Row{"", "2025.0000", "275.052", "1.204"}));
    EXPECT_EQ(CalculateQuietly({.name = "STF 1234 AB", .date = "2030"}),
              (Row{"STF 1234 AB", "2030.0000", "279.918", "1.321"}));
    EXPECT_EQ(form.memPA.Lines(), (std::vector<std::string>{"275.052", "279.918"}));
}

TEST_F(Ephemeris, Rows) {
    const struct {
        const char* name;
        Elements elements;
        Row row;
    } cases[] = {
        // A circular orbit seen face on, at periastron: the angle is Ω + ω.
        {"circular",
         {.inclination = "0", .eccentricity = "0", .date = "2000"},
         {"", "2000.0000", "130.000", "1.000"}},
        {"at periastron", {.date = "2000"}, {"", "2000.0000", "116.102", "0.451"}},
        {"a whole number of periods later",
         {.periastron = "-99800", .date = "2000"},
         {"", "2000.0000", "116.102", "0.451"}},
        {"a period before periastron", {.date = "1925"}, {"", "1925.0000", "275.052", "1.204"}},
        {"a negative period",
         {.period = "-100", .date = "1975"},
         {"", "1975.0000", "275.052", "1.204"}},
        // Only the fraction of a period counts, however many have passed.
        {"1e8 periods",
         {.period = "1", .periastron = "0", .date = "1e8"},
         {"", "100000000.0000", "116.102", "0.451"}},
        {"1e9 periods",
         {.period = "1", .periastron = "0", .date = "1e9"},
         {"", "1000000000.0000", "116.102", "0.451"}},
        {"1e8 and a quarter periods",
         {.period = "1", .periastron = "0", .date = "100000000.25"},
         {"", "100000000.2500", "275.052", "1.204"}},
        // Very eccentric, before periastron (checked against a bisection).
        {"e 0.999 before periastron",
         {.period = "1", .periastron = "0", .eccentricity = "0.999", .date = "-0.15"},
         {"", "-0.1500", "297.256", "1.169"}},
        {"e 0.999 a period later",
         {.period = "1", .periastron = "0", .eccentricity = "0.999", .date = "0.85"},
         {"", "0.8500", "297.256", "1.169"}},
        {"e 0.999 farther from periastron",
         {.period = "1", .periastron = "0", .eccentricity = "0.999", .date = "-0.3"},
         {"", "-0.3000", "296.638", "1.608"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalculateQuietly(c.elements), c.row);
    }
}

// A position angle is written between 0 (included) and 360 (excluded).
TEST_F(Ephemeris, PositionAnglesWithinOneTurn) {
    const struct {
        const char* node;
        const char* pa;
    } cases[] = {{"-300", "235.052"},
                 {"-460", "75.052"},
                 {"184.948", "0.000"},
                 {"544.948", "0.000"},
                 {"-175.052", "0.000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(CalculateQuietly({.ascendingNode = c.node})[2], c.pa);
    }
    const Elements faceOnAtPeriastron{
        .inclination = "0", .eccentricity = "0", .argumentOfPeriastron = "0", .date = "2000"};
    Elements node360 = faceOnAtPeriastron;
    node360.ascendingNode = "360";
    EXPECT_EQ(CalculateQuietly(node360)[2], "0.000");
}

TEST_F(Ephemeris, EclipsesKeepTheirNameAndDate) {
    const struct {
        const char* name;
        Elements elements;
    } cases[] = {
        {"no semi-major axis", {.name = "A", .semiMajorAxis = "0"}},
        {"empty semi-major axis", {.name = "A", .semiMajorAxis = ""}},
        {"negative semi-major axis", {.name = "A", .semiMajorAxis = "-1"}},
        {"edge on, across the line of sight",
         {.name = "A",
          .inclination = "90",
          .periastron = "2025",
          .eccentricity = "0",
          .argumentOfPeriastron = "90",
          .date = "2025"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Row row = CalculateQuietly(c.elements);
        EXPECT_EQ(row, (Row{"A", "2025.0000", "Stars in", "eclipse"}));
    }
    // An orbit of 0.1 mas or less is no eclipse: the catalogue holds them.
    EXPECT_EQ(CalculateQuietly({.semiMajorAxis = "0.000143"})[3], "0.000");
    EXPECT_NE(CalculateQuietly({.semiMajorAxis = "0.000001"})[2], "Stars in");
}

TEST_F(Ephemeris, RefusedElementsAppendNothing) {
    constexpr const char* kPeriod = "The period can not be zero";
    constexpr const char* kEccentricity = "The eccentricity must lie in the range [0,1) ";
    CalculateQuietly({});
    const struct {
        const char* name;
        Elements elements;
        const char* text;
        const char* caption;
    } cases[] = {
        {"period 0", {.period = "0", .eccentricity = "x"}, kPeriod, "Divide by zero error"},
        {"empty period", {.period = "", .semiMajorAxis = "x"}, kPeriod, "Divide by zero error"},
        {"e 1",
         {.eccentricity = "1", .argumentOfPeriastron = "x"},
         kEccentricity,
         "Erroneous input value"},
        {"e 1.5", {.eccentricity = "1.5"}, kEccentricity, "Erroneous input value"},
        {"e -0.1", {.eccentricity = "-0.1"}, kEccentricity, "Erroneous input value"},
        {"date not a number",
         {.date = "2025,5"},
         "'2025,5' is not a valid number. ",
         "Input Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalculateRefused(c.elements, c.text, c.caption);
    }
    EXPECT_EQ(LastRow(), (Row{"", "2025.0000", "275.052", "1.204"}));
}

// Kepler's equation is solved for every eccentricity below 1, also a hair
// from periastron where the curve is nearly flat: a row, never a box.
TEST_F(Ephemeris, NearlyParabolicOrbitsGiveRows) {
    const struct {
        const char* eccentricity;
        const char* date;
    } cases[] = {
        {"0.99999999", "3.35e-07"},
        {"0.9999999", "0.00015915494309189535"},   // M = 0.001 rad
        {"0.9999999", "-0.00015915494309189535"},  // M = -0.001 rad
        {"0.9999999", "1e-12"},
        {"0.99999999", "-1e-12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.eccentricity) + " at " + c.date);
        const Row row = CalculateQuietly({.name = "B",
                                          .period = "1",
                                          .inclination = "30",
                                          .ascendingNode = "0",
                                          .periastron = "0",
                                          .eccentricity = c.eccentricity,
                                          .argumentOfPeriastron = "0",
                                          .date = c.date});
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(row[0], "B");
    }
}

// A published example: eta Coronae Borealis for 1980.0.
TEST_F(Ephemeris, EtaCoronaeBorealis) {
    EXPECT_EQ(CalculateQuietly({.period = "41.623",
                                .semiMajorAxis = "0.907",
                                .inclination = "59.025",
                                .ascendingNode = "23.717",
                                .periastron = "1934.008",
                                .eccentricity = "0.2763",
                                .argumentOfPeriastron = "219.907",
                                .date = "1980"}),
              (Row{"", "1980.0000", "318.424", "0.411"}));
}

// A fault ends the click before any column is written, so the next row's
// name, date and figures stand side by side.
TEST_F(Ephemeris, AFaultAppendsNothing) {
    CalculateRefused({.name = "too wide", .semiMajorAxis = "1.7e308"}, "Floating point overflow.",
                     "orbitpos", true);
    CalculateRefused({.name = "too long", .periastron = "-1e308", .date = "1e308"},
                     "Floating point overflow.", "orbitpos", true);
    EXPECT_EQ(Rows(), 0u);
    EXPECT_EQ(CalculateQuietly({.name = "next"}), (Row{"next", "2025.0000", "275.052", "1.204"}));
}

// Measures against the orbit.

const Elements kEtaCrB{.name = "STF 1937 AB",
                       .period = "41.623",
                       .semiMajorAxis = "0.907",
                       .inclination = "59.025",
                       .ascendingNode = "23.717",
                       .periastron = "1934.008",
                       .eccentricity = "0.2763",
                       .argumentOfPeriastron = "219.907",
                       .date = "2026.3"};

measures::Row Measure(std::string wds, std::string discoverer, std::string epoch, std::string pa,
                      std::string sep) {
    return testing::LoggedMeasureRow(std::move(wds), std::move(discoverer), std::move(epoch),
                                     std::move(pa), std::move(sep), "filarobs");
}

void WriteLog(const std::vector<measures::Row>& rows) { measures::RewriteLog(rows); }

// The three-decimal difference of two figures as the table writes it.
std::string Difference(const std::string& observed, const std::string& computed) {
    return FormatFixed(ReadNumber(observed) - ReadNumber(computed), 0, 3);
}

TEST_F(Ephemeris, ALoggedMeasureShowsItsOCAgainstTheRowForItsEpoch) {
    WriteLog({Measure("15232+3017", "STF 1937 AB", "2026.3000", "8.200", "0.810"),
              Measure("07346+3153", "STF 1110 AB", "2026.3000", "0.767", "9.300"),
              Measure("15232+3017", "STF 1937 AB", "2024.1000", "190.123", "0.650")});
    // The row for the measure's epoch, as Calculate adds it.
    const Row computed = CalculateQuietly(kEtaCrB);
    ASSERT_EQ(computed, (Row{"STF 1937 AB", "2026.3000", "7.031", "0.834"}));
    ASSERT_EQ(form.tblOC.RowCount(), 2u);
    const std::vector<std::string>& shown = form.tblOC.Rows()[0];
    EXPECT_EQ(shown, (std::vector<std::string>{"2026.3000", "8.200", "0.810", computed[2],
                                               computed[3], Difference("8.200", computed[2]),
                                               Difference("0.810", computed[3]), ""}));
    EXPECT_EQ(shown[5], "1.169");
    EXPECT_EQ(shown[6], "-0.024");
    // Both measures for the plot, with their places on the sky.
    ASSERT_EQ(form.PlottedMeasures().size(), 2u);
    EXPECT_EQ(form.PlottedMeasures()[0].epoch, "2026.3000");
    EXPECT_NEAR(form.PlottedMeasures()[0].sky.measuredEast,
                0.810 * std::sin(8.2 * std::numbers::pi / 180), 1e-12);
    EXPECT_EQ(form.tblOC.Rows()[1][0], "2024.1000");
    // Drawn on the plot, each joined to the orbit's place at its epoch, while
    // the fields hold the elements they were compared with.
    const ui::Drawing& drawn = form.pltOrbit.GetDrawing();
    ASSERT_EQ(drawn.measures.size(), 2u);
    EXPECT_EQ(drawn.measures[0].label, DateLabel("2026.3000"));
    EXPECT_NEAR(drawn.measures[0].predicted.north, form.PlottedMeasures()[0].sky.predictedNorth,
                1e-12);
    EXPECT_NE(form.pltOrbit.Description().find("2 logged measures"), std::string::npos);
    form.edtEccen.Type("0.3");
    EXPECT_TRUE(form.pltOrbit.GetDrawing().measures.empty());
    form.edtEccen.Type("0.2763");
    EXPECT_EQ(form.pltOrbit.GetDrawing().measures.size(), 2u);
    // Typed elements without the star's place: the angles of the orbit's
    // equinox, and the line says so.
    EXPECT_EQ(form.lblOCSource.Caption(),
              "2 measures of STF 1937 AB from the measures log " +
                  ShownPath(measures::LogFilePath()) +
                  " against the elements typed; PA of the orbit's own node: type the star's RA "
                  "and Dec to compare them as of date.");
    // The WDS designation finds the same measures.
    Elements byWds = kEtaCrB;
    byWds.name = "15232+3017";
    byWds.date = "1980";
    CalculateQuietly(byWds);
    EXPECT_EQ(form.tblOC.RowCount(), 2u);
}

TEST_F(Ephemeris, TheLineSaysWhyNoMeasuresAreCompared) {
    const std::string log = ShownPath(measures::LogFilePath());
    CalculateQuietly(kEtaCrB);
    EXPECT_EQ(form.lblOCSource.Caption(),
              "No measures log yet (" + log + "): no measures to compare.");

    WriteLog({Measure("07346+3153", "STF 1110 AB", "2026.3000", "0.767", "9.300")});
    CalculateQuietly(kEtaCrB);
    EXPECT_EQ(form.lblOCSource.Caption(),
              "No measures of STF 1937 AB in the measures log " + log + ".");

    Elements unnamed = kEtaCrB;
    unnamed.name = " ";
    CalculateQuietly(unnamed);
    EXPECT_EQ(form.lblOCSource.Caption(),
              "Type the pair's discoverer or WDS designation as the Name of the Star to compare "
              "its measures with the orbit.");

    // A log that does not read is the log window's business: no box here.
    testing::WriteFileBytes(measures::LogFilePath(), "not,a,log\n");
    CalculateQuietly(kEtaCrB);
    EXPECT_EQ(form.lblOCSource.Caption(),
              "The measures log " + log + " does not read: no measures are compared.");
    EXPECT_EQ(form.tblOC.RowCount(), 0u);
}

TEST_F(Ephemeris, RefusedElementsTakeTheComparedMeasuresAway) {
    WriteLog({Measure("15232+3017", "STF 1937 AB", "2026.3000", "8.200", "0.810")});
    CalculateQuietly(kEtaCrB);
    ASSERT_EQ(form.tblOC.RowCount(), 1u);
    Elements circular = kEtaCrB;
    circular.eccentricity = "1";
    CalculateRefused(circular, "The eccentricity must lie in the range [0,1) ",
                     "Erroneous input value");
    EXPECT_EQ(form.tblOC.RowCount(), 0u);
    EXPECT_TRUE(form.PlottedMeasures().empty());
    EXPECT_EQ(form.lblOCSource.Caption(),
              "The elements are not valid: no measures are compared with them.");
}

// The table's predicted figures are the ephemeris row's for the same date,
// to the character, all round two orbits and through an eclipse.
TEST(EphemerisMeasures, PredictedFiguresAreTheEphemerisRows) {
    const OrbitElements orbits[] = {
        {41.623, 0.907, 59.025, 23.717, 1934.008, 0.2763, 219.907},
        {100, 1, 90, 100, 2000, 0.95, 30},  // edge-on: through the primary
        {1, 0, 30, 0, 0, 0.5, 0},           // no axis: always in eclipse
    };
    for (const OrbitElements& elements : orbits) {
        for (int step = 0; step <= 400; ++step) {
            const std::string epoch = FormatFixed(1900.0 + step * 0.3125, 0, 4);
            SCOPED_TRACE(epoch);
            const EphemerisRow row = EphemerisRowAt(elements, ReadNumber(epoch));
            const measures::Residual r = measures::ResidualOf(
                testing::MeasureOf(Measure("", "X", epoch, "0.000", "0.000")), elements);
            EXPECT_EQ(r.positionAngle, row.positionAngle);
            EXPECT_EQ(r.separation, row.separation);
        }
    }
}

// A catalogue orbit's pair is found by its designations, whatever the name
// field says, and its O-C is the one the measures window shows for the same
// line attached there, whatever units the line gives.
TEST_F(Ephemeris, ACatalogueOrbitsMeasuresAreTheMeasuresWindowsFigures) {
    WriteLog({Measure("15232+3017", "TST 41 AB", "2026.3000", "8.200", "0.810"),
              Measure("15232+3017", "", "1990.5000", "200.000", "0.500"),
              Measure("15232+3017", "TST 41 BC", "2026.3000", "100.000", "10.000")});
    const std::vector<testing::CatalogueFields> units = {
        {},
        {.period = "15202.47604", .periodUnit = 'd'},
        {.axis = "907.00000", .axisUnit = 'm'},
        {.periastron = "27440.970216", .periastronUnit = 'm'}};
    for (const testing::CatalogueFields& fields : units) {
        const std::string line = testing::CatalogueLine(fields);
        SCOPED_TRACE(line);
        {
            ScriptedDialogs dialogs;
            dialogs.Fields("Catalogue Line", {""}, {line});
            form.btnCatalogueLine.Click();
            dialogs.ExpectDone();
        }
        ASSERT_TRUE(form.LoadedOrbit());
        form.edtDateObs.Type("2026.3");
        {
            ScriptedDialogs none;
            form.btnCalc.Click();
            none.ExpectDone();
        }
        ASSERT_EQ(form.tblOC.RowCount(), 2u);
        EXPECT_EQ(form.lblOCSource.Caption(),
                  "2 measures of TST  41AB from the measures log " +
                      ShownPath(measures::LogFilePath()) +
                      " against the orbit Tst2026 (grade 1); PA of date turned from 2000, as the "
                      "catalogue's keepers turn every orbit.");

        measures::AttachOrbit(line);
        const std::vector<measures::AttachedOrbit> attached = measures::ReadAttachedOrbits();
        const std::vector<measures::Row> rows = testing::LoggedRows();
        const measures::AttachedOrbitIndex index(attached);
        for (std::size_t i = 0; i < 2; ++i) {
            const measures::Measure measure = testing::MeasureOf(rows[i]);
            const measures::AttachedOrbit* orbit = index.Of(measure);
            ASSERT_NE(orbit, nullptr);
            const measures::Residual r =
                measures::ResidualOf(measure, orbit->elements, FrameOf(orbit->orbit));
            EXPECT_EQ(form.tblOC.Rows()[i],
                      (std::vector<std::string>{
                          rows[i][measures::IndexOf(measures::Column::Epoch)],
                          rows[i][measures::IndexOf(measures::Column::PositionAngle)],
                          rows[i][measures::IndexOf(measures::Column::Separation)], r.positionAngle,
                          r.separation, r.positionAngleOC, r.separationOC, r.note}));
        }
        // 8.200 against 6.900, the orbit's 7.031 of 2000 carried to 2026.3.
        EXPECT_EQ(form.tblOC.Rows()[0][3], "6.900");
        EXPECT_EQ(form.tblOC.Rows()[0][5], "1.300");
    }
}

// --- The span of dates and the plot --------------------------------------

// The same orbit under its common name, for the dates of the span.
const Elements kEtaCrBSpan = [] {
    Elements elements = kEtaCrB;
    elements.name = "eta CrB";
    elements.date = "1980";
    return elements;
}();

class Span : public Ephemeris {
protected:
    void Tabulate(const char* from, const char* to, const char* step) {
        form.edtFrom.Type(from);
        form.edtTo.Type(to);
        form.edtStep.Type(step);
        form.btnTabulate.Click();
    }
    std::vector<std::string> DotLabels() const {
        std::vector<std::string> labels;
        for (const ui::Dot& dot : form.pltOrbit.GetDrawing().dots) labels.push_back(dot.label);
        return labels;
    }
};

TEST_F(Span, OneRowPerDateAppendedAsCalculateAppends) {
    Enter(kEtaCrBSpan);
    ScriptedDialogs none;
    Tabulate("1980", "2020", "10");
    none.ExpectDone();
    EXPECT_EQ(form.memDate.Lines(), (std::vector<std::string>{"1980.0000", "1990.0000", "2000.0000",
                                                              "2010.0000", "2020.0000"}));
    EXPECT_EQ(form.memName.Lines(), std::vector<std::string>(5, "eta CrB"));
    EXPECT_EQ(form.memPA.Lines().front(), "318.424");
    EXPECT_EQ(form.memSep.Lines().front(), "0.411");
    // Each row is the one Calculate gives for its date.
    for (const char* date : {"1990", "2020"}) {
        Elements one = kEtaCrBSpan;
        one.date = date;
        const Row row = CalculateQuietly(one);
        const std::size_t r = (std::stoi(date) - 1980) / 10;
        EXPECT_EQ(row, (Row{"eta CrB", form.memDate.Lines()[r], form.memPA.Lines()[r],
                            form.memSep.Lines()[r]}));
    }
    // The end of the span is taken whatever the rounding of the steps; a
    // span of one date gives one row.
    const std::size_t before = Rows();
    Tabulate("2000", "2000.3", "0.1");
    Tabulate("2025.5", "2025.5", "1");
    EXPECT_EQ(Rows(), before + 5);
    EXPECT_EQ(form.memDate.Lines().back(), "2025.5000");
    EXPECT_EQ(form.memDate.Lines()[before + 3], "2000.3000");
}

TEST_F(Span, RefusedSpansAppendNothing) {
    constexpr const char* kCaption = "Erroneous input value";
    const struct {
        const char* from;
        const char* to;
        const char* step;
        const char* text;
        const char* caption;
    } cases[] = {
        {"1980", "2020", "0", "The step of the span can not be zero", kCaption},
        {"1980", "2020", "", "The step of the span can not be zero", kCaption},
        {"1980", "2020", "-10", "The step of the span must be positive", kCaption},
        {"2020", "1980", "10", "The span ends (To) before it starts (From)", kCaption},
        {"0", "10000", "1",
         "A span gives at most 10000 rows at a time: take a longer step or a shorter span",
         kCaption},
        {"0", "1", "1e-300",
         "A span gives at most 10000 rows at a time: take a longer step or a shorter span",
         kCaption},
        {"1980x", "2020", "10", "'1980x' is not a valid number. ", "Input Error"},
    };
    Enter(kEtaCrBSpan);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.step);
        ScriptedDialogs dialogs;
        dialogs.Message(c.text, c.caption);
        Tabulate(c.from, c.to, c.step);
        dialogs.ExpectDone();
        EXPECT_EQ(Rows(), 0u);
    }
    // Elements are read first, with Calculate's boxes.
    Enter({.period = "0"});
    ScriptedDialogs period;
    period.Message("The period can not be zero", "Divide by zero error");
    Tabulate("1980", "2020", "10");
    period.ExpectDone();
    // A fault on the last date: the default error box, and no row at all.
    Enter({.periastron = "-1e308"});
    ScriptedDialogs fault;
    fault.Error("Floating point overflow.", "orbitpos");
    Tabulate("0", "1e308", "2e307");
    fault.ExpectDone();
    EXPECT_EQ(Rows(), 0u);
    // The bound itself is a span that is taken.
    Enter(kEtaCrBSpan);
    ScriptedDialogs none;
    Tabulate("0", "9999", "1");
    none.ExpectDone();
    EXPECT_EQ(Rows(), kMaxSpanRows);
    EXPECT_EQ(form.pltOrbit.GetDrawing().dots.size(), kMaxSpanRows);
}

// The plot draws the rows the elements in the fields give: a row of other
// elements, or one the observer has changed, is not on it.
TEST_F(Span, ThePlotFollowsTheElementsAndShowsTheirRows) {
    EXPECT_EQ(form.pltOrbit.GetDrawing().message, "No orbit drawn yet: type the orbital elements.");
    EXPECT_EQ(ui::NameOf(form.pltOrbit), "Apparent orbit");
    Enter(kEtaCrBSpan);
    EXPECT_TRUE(form.pltOrbit.GetDrawing().HasFigure());
    EXPECT_EQ(ui::NameOf(form.pltOrbit), "Apparent orbit of eta CrB");
    ScriptedDialogs none;
    Tabulate("1980", "2020", "10");
    EXPECT_EQ(DotLabels(),
              (std::vector<std::string>{"1980.0", "1990.0", "2000.0", "2010.0", "2020.0"}));
    // The dot of 1980 stands at 318.424°, 0.411″.
    const ui::SkyPoint p = form.pltOrbit.GetDrawing().dots.front().at;
    EXPECT_NEAR(std::hypot(p.north, p.east), 0.411, 0.0005);
    EXPECT_NEAR(std::atan2(p.east, p.north) * 180 / 3.141592653589793 + 360, 318.424, 0.0005);
    EXPECT_NE(form.pltOrbit.Description().find(
                  "5 dates of the table drawn as dots, from 1980.0 to 2020.0."),
              std::string::npos);

    form.edtPeriod.Type("41.6");
    EXPECT_TRUE(DotLabels().empty());
    EXPECT_EQ(form.memDate.Lines().size(), 5u);  // the table stays
    form.edtPeriod.Type("41.623");
    EXPECT_EQ(DotLabels().size(), 5u);
    // A row typed over in the table no longer matches its date.
    form.memPA.Type("318.424\n1.000\n" + form.memPA.Lines()[2] + "\n" + form.memPA.Lines()[3] +
                    "\n" + form.memPA.Lines()[4]);
    form.edtName.Type("eta CrB ");  // any change of a field redraws
    EXPECT_EQ(DotLabels(), (std::vector<std::string>{"1980.0", "2000.0", "2010.0", "2020.0"}));
    // A date finer than the table's four decimals is drawn at its own place;
    // the same elements typed otherwise are the same orbit.
    form.edtDateObs.Type("2025.123456");
    form.btnCalc.Click();
    form.edtPeriod.Type("41.6230");
    EXPECT_EQ(DotLabels().back(), "2025.1235");
    none.ExpectDone();
}

TEST_F(Span, ElementsThatDoNotReadAreSaidInsteadOfDrawn) {
    const struct {
        Elements elements;
        const char* message;
    } cases[] = {
        {{.period = "abc"}, "No orbit drawn: 'abc' is not a valid number."},
        {{.period = "0"}, "No orbit drawn: The period can not be zero."},
        {{.eccentricity = "1"}, "No orbit drawn: The eccentricity must lie in the range [0,1)"},
        {{.semiMajorAxis = "1e999"}, "No orbit drawn: Floating point overflow."},
        {{.semiMajorAxis = "1.7e308"}, "No orbit drawn: the elements are too large to draw."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Enter(c.elements);
        EXPECT_FALSE(form.pltOrbit.GetDrawing().HasFigure());
        EXPECT_EQ(form.pltOrbit.GetDrawing().message, c.message);
        EXPECT_EQ(form.pltOrbit.Description(), c.message);
    }
}

// Elements that draw no ellipse are described for what they draw.
TEST_F(Span, TheDescriptionSaysWhatIsDrawn) {
    const struct {
        Elements elements;
        const char* words;
    } cases[] = {
        {{.semiMajorAxis = "0"}, "is a point at the primary"},
        {{.inclination = "90"}, "is a line segment along the line of nodes"},
        {{.inclination = "0", .eccentricity = "0"}, "is a circle"},
        {{.inclination = "60", .eccentricity = "0"}, "is an ellipse"},
        {{}, "moves with increasing position angle (direct)"},
        {{.inclination = "120"}, "moves with decreasing position angle (retrograde)"},
        {{}, "line of nodes (dashed, \u03a9) at position angles 100.0\u00b0 and 280.0\u00b0"},
        {{.semiMajorAxis = "1e-6"}, "Scale bar 0.2 \u00b5as."},
        {{.semiMajorAxis = "1e6"}, "Scale bar 200000\u2033."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        Enter(c.elements);
        EXPECT_NE(form.pltOrbit.Description().find(c.words), std::string::npos)
            << form.pltOrbit.Description();
    }
}

// An image made by whatever renderer is installed, written whole where the
// observer says, or a box and no file.
class FakeRenderer final : public ui::DrawingRenderer {
public:
    ui::ImageBytes Render(const ui::Drawing& drawing, const std::string& title, const std::string&,
                          int width, int height, ui::ImageFormat format) override {
        if (fail) return {"", "The image could not be made"};
        return {std::string(format == ui::ImageFormat::Svg ? "SVG " : "PNG ") + title + " " +
                    std::to_string(width) + "x" + std::to_string(height) + " " +
                    std::to_string(drawing.dots.size()),
                ""};
    }
    bool fail = false;
};

TEST_F(Span, ExportPlotWritesTheImageOrSaysWhyNot) {
    namespace fs = std::filesystem;
    testing::TemporaryDataHome home;
    FakeRenderer renderer;
    ui::RendererInstaller installed(renderer);
    Enter(kEtaCrBSpan);
    ScriptedDialogs dialogs;
    form.btnCalc.Click();
    const std::string caption = "Export Plot";
    dialogs.SaveFile(caption, "orbit.png", std::nullopt);  // cancelled: nothing
    form.cmdExportPlot.Run();
    const fs::path png = home.Root() / "eta.png";
    const fs::path svg = home.Root() / "eta.SVG";
    dialogs.SaveFile(caption, "orbit.png", png.string());
    form.cmdExportPlot.Run();
    dialogs.SaveFile(caption, "orbit.png", svg.string());
    form.cmdExportPlot.Run();
    dialogs.SaveFile(caption, "orbit.png", (home.Root() / "plain").string());
    form.cmdExportPlot.Run();
    EXPECT_EQ(testing::ReadFileBytes(png), "PNG Apparent orbit of eta CrB 471x375 1");
    EXPECT_EQ(testing::ReadFileBytes(svg), "SVG Apparent orbit of eta CrB 471x375 1");
    EXPECT_EQ(testing::ReadFileBytes(home.Root() / "plain.png"),
              "PNG Apparent orbit of eta CrB 471x375 1");

    const auto entries = testing::FolderEntries(home.Root());
    dialogs.SaveFile(caption, "orbit.png", (home.Root() / "eta.jpg").string());
    dialogs.Message("A plot is exported as a .png or an .svg file. Nothing was written. ", caption);
    form.cmdExportPlot.Run();
    renderer.fail = true;
    dialogs.SaveFile(caption, "orbit.png", (home.Root() / "b.png").string());
    dialogs.Message("The image could not be made. Nothing was written. ", caption);
    form.cmdExportPlot.Run();
    renderer.fail = false;
    const fs::path folder = home.Root() / "folder.png";
    fs::create_directory(folder);
    dialogs.SaveFile(caption, "orbit.png", folder.string());
    dialogs.Message(
        folder.string() + " could not be written: File access denied. Nothing was written. ",
        caption);
    form.cmdExportPlot.Run();
    dialogs.ExpectDone();
    auto after = testing::FolderEntries(home.Root());
    std::erase(after, "folder.png");
    EXPECT_EQ(after, entries);
}

}  // namespace
}  // namespace dscalc