// The ephemeris window through its real fields, button, columns and box.
#include "tools/window_cases.h"

#include "common/measures/log.h"
#include "common/testing/catalogue_lines.h"
#include "orbitpos/frmephemeris.h"

namespace dscalc::tools {

namespace {

std::vector<WindowCase> WorkedCases(TfrmEphemeris& form) {
    const std::vector<ShownText> twoDates = {{&form.memName, "\nAB"},
                                             {&form.memDate, "2025.0000\n2030.0000"},
                                             {&form.memPA, "275.052\n279.918"},
                                             {&form.memSep, "1.204\n1.321"}};
    return {
        {
            "two dates of the worked example, then a zero period",
            "",
            std::nullopt,
            {{{{&form.edtPeriod, "100"},
               {&form.edtSMaxis, "1"},
               {&form.edtInclin, "60"},
               {&form.edtAscNode, "100"},
               {&form.edtEpPeri, "2000"},
               {&form.edtEccen, "0.5"},
               {&form.edtArgPeri, "30"},
               {&form.edtDateObs, "2025"}},
              &form.btnCalc,
              {},
              {}},
             {{{&form.edtName, "AB"}, {&form.edtDateObs, "2030"}},
              &form.btnCalc,
              {},
              twoDates,
              "Position Angle & Separation of a Double Star\n"
              "Name of the Star\tAB\n"
              "Period: years\t100\n"
              "Semi-major Axis: arcsecs\t1\n"
              "Inclination: degrees\t60\n"
              "Position Angle of Ascending Node: degrees\t100\n"
              "Epoch of Periastron: year\t2000\n"
              "Eccentricity\t0.5\n"
              "Argument of Periastron: degrees\t30\n"
              "Date of Observation: year\t2030\n"
              "\n"
              "Source of the elements\tElements typed\n"
              "\n"
              "Name\tDate\tPA\tSep\n"
              "\t2025.0000\t275.052\t1.204\n"
              "AB\t2030.0000\t279.918\t1.321\n"
              // The measures against the orbit: none, with no log.
              "\n"
              "Epoch\tPA\tSep\tPA (orbit)\tSep (orbit)\tO-C PA\tO-C Sep\tNote\n"},
             // The period box leaves the columns as they were.
             {{{&form.edtPeriod, ""}},
              &form.btnCalc,
              {{DialogKind::Message, "Divide by zero error", "The period can not be zero"}},
              twoDates}},
            {{&form.memName, ui::Align::Left, false, true},
             {&form.memSep, ui::Align::Right, false, true}},
        },
        {
            "eta CrB for 1980, then an orbit of eccentricity 0.9999999 at periastron",
            "",
            std::nullopt,
            {{{{&form.edtName, "eta CrB"},
               {&form.edtPeriod, "41.623"},
               {&form.edtSMaxis, "0.907"},
               {&form.edtInclin, "59.025"},
               {&form.edtAscNode, "23.717"},
               {&form.edtEpPeri, "1934.008"},
               {&form.edtEccen, "0.2763"},
               {&form.edtArgPeri, "219.907"},
               {&form.edtDateObs, "1980.0"}},
              &form.btnCalc,
              {},
              {{&form.memPA, "318.424"}, {&form.memSep, "0.411"}}},
             // A thousandth of a radian of mean anomaly either side of
             // periastron: a row each, never the Kepler box.
             {{{&form.edtName, ""},
               {&form.edtPeriod, "1"},
               {&form.edtSMaxis, "1"},
               {&form.edtInclin, "30"},
               {&form.edtAscNode, "0"},
               {&form.edtEpPeri, "0"},
               {&form.edtEccen, "0.9999999"},
               {&form.edtArgPeri, "0"},
               {&form.edtDateObs, "0.00015915494309189535"}},
              &form.btnCalc,
              {},
              {{&form.memPA, "318.424\n179.757"}, {&form.memSep, "0.411\n0.016"}}},
             {{{&form.edtDateObs, "-0.00015915494309189535"}},
              &form.btnCalc,
              {},
              {{&form.memPA, "318.424\n179.757\n180.243"}, {&form.memSep, "0.411\n0.016\n0.016"}}}},
        }};
}

// Forty yearly dates of the worked example's orbit: more rows than the
// table shows, so that its columns scroll.
WindowCase FortyDates(TfrmEphemeris& form) {
    WindowCase c{"forty dates: more rows than the table shows", "", std::nullopt, {}};
    std::string names, dates;
    for (int year = 2000; year < 2040; ++year) {
        WindowStep step{{{&form.edtDateObs, std::to_string(year)}}, &form.btnCalc};
        if (year == 2000) {
            step.typed = {
                {&form.edtName, "AB"},   {&form.edtPeriod, "100"},  {&form.edtSMaxis, "1"},
                {&form.edtInclin, "60"}, {&form.edtAscNode, "100"}, {&form.edtEpPeri, "2000"},
                {&form.edtEccen, "0.5"}, {&form.edtArgPeri, "30"},  {&form.edtDateObs, "2000"}};
        }
        names += (names.empty() ? "" : "\n") + std::string("AB");
        dates += (dates.empty() ? "" : "\n") + std::to_string(year) + ".0000";
        c.steps.push_back(std::move(step));
    }
    c.steps.back().shown = {{&form.memName, names}, {&form.memDate, dates}};
    return c;
}

// Orbit from the catalogue: a line pasted into its box fills the elements
// and says where they came from; an element typed over makes them typed
// again; a line that is not an orbit gets its box and changes nothing.
WindowCase CatalogueLineCase(TfrmEphemeris& form) {
    const std::string line = testing::CatalogueLine({.axis = "907.00000",
                                                     .axisUnit = 'm',
                                                     .periastron = "27440.970216",
                                                     .periastronUnit = 'm'});
    std::string bad = line;
    testing::PutAt(bad, 115, "x");
    const std::string source =
        "TST  41AB, WDS 15232+3017, grade 1, Tst2026; ascending node identified";
    return {
        "eta CrB from a catalogue line in milliarcseconds and a modified Julian date",
        "",
        std::nullopt,
        {{{},
          &form.btnCatalogueLine,
          {{.kind = DialogKind::Fields,
            .caption = "Catalogue Line",
            .text = "",
            .shown = {""},
            .typed = {line}}},
          {{&form.edtName, "TST  41AB"},
           {&form.edtPeriod, "41.623"},
           {&form.edtSMaxis, "0.907"},
           {&form.edtEpPeri, "1934.008"},
           {&form.edtArgPeri, "219.907"},
           {&form.lblOrbitSource, source}}},
         {{{&form.edtDateObs, "1980"}},
          &form.btnCalc,
          {},
          {{&form.memPA, "318.424"}, {&form.memSep, "0.411"}},
          "Position Angle & Separation of a Double Star\n"
          "Name of the Star\tTST  41AB\n"
          "Period: years\t41.623\n"
          "Semi-major Axis: arcsecs\t0.907\n"
          "Inclination: degrees\t59.025\n"
          "Position Angle of Ascending Node: degrees\t23.717\n"
          "Epoch of Periastron: year\t1934.008\n"
          "Eccentricity\t0.2763\n"
          "Argument of Periastron: degrees\t219.907\n"
          "Date of Observation: year\t1980\n"
          "\n"
          "Source of the elements\t" +
              source +
              "\n"
              "\n"
              "Name\tDate\tPA\tSep\n"
              "TST  41AB\t1980.0000\t318.424\t0.411\n"
              // No measures against the orbit, with no log.
              "\n"
              "Epoch\tPA\tSep\tPA (orbit)\tSep (orbit)\tO-C PA\tO-C Sep\tNote\n"},
         {{{&form.edtEccen, "0.5"}}, &form.btnCalc, {}, {{&form.lblOrbitSource, "Elements typed"}}},
         {{},
          &form.btnCatalogueLine,
          {{.kind = DialogKind::Fields,
            .caption = "Catalogue Line",
            .text = "",
            .shown = {""},
            .typed = {bad}},
           {DialogKind::Message, "Orbit Catalogue",
            "Column 115 (the semi-major axis's unit) holds 'x': the catalogue's units are a, m, "
            "u and M. "}},
          {{&form.edtPeriod, "41.623"},
           {&form.edtEccen, "0.5"},
           {&form.lblOrbitSource, "Elements typed"}}}},
    };
}

// Measures against the orbit.

measures::Row LoggedMeasure(std::string discoverer, std::string epoch, std::string pa,
                            std::string sep) {
    using measures::Column;
    using measures::IndexOf;
    measures::Row row;
    row[IndexOf(Column::Wds)] = "15232+3017";
    row[IndexOf(Column::Discoverer)] = std::move(discoverer);
    row[IndexOf(Column::Epoch)] = std::move(epoch);
    row[IndexOf(Column::PositionAngle)] = std::move(pa);
    row[IndexOf(Column::Separation)] = std::move(sep);
    row[IndexOf(Column::Count)] = "3";
    row[IndexOf(Column::Method)] = "filar micrometer";
    row[IndexOf(Column::Calculator)] = "filarobs";
    row[IndexOf(Column::UtDate)] = "2026-04-20";
    row[IndexOf(Column::Latitude)] = "51.50000";
    row[IndexOf(Column::Longitude)] = "-0.12000";
    return row;
}

// A logged measure of eta CrB at 2026.3 against the row for 2026.3: O-C is
// the measure minus that row; the other pair's measure is not listed.
WindowCase MeasuresAgainstTheOrbit(TfrmEphemeris& form) {
    WindowCase c{"a logged measure of eta CrB at 2026.3 against its orbit", "", std::nullopt, {}};
    c.dataFiles = {
        {measures::LogFilePath,
         measures::LogText({LoggedMeasure("STF 1937 AB", "2026.3000", "8.200", "0.810"),
                            LoggedMeasure("STF 1937 BC", "2026.3000", "100.000", "10.000")})}};
    c.steps = {
        {{{&form.edtName, "STF 1937 AB"},
          {&form.edtPeriod, "41.623"},
          {&form.edtSMaxis, "0.907"},
          {&form.edtInclin, "59.025"},
          {&form.edtAscNode, "23.717"},
          {&form.edtEpPeri, "1934.008"},
          {&form.edtEccen, "0.2763"},
          {&form.edtArgPeri, "219.907"},
          {&form.edtDateObs, "2026.3"}},
         &form.btnCalc,
         {},
         {{&form.memPA, "7.031"},
          {&form.memSep, "0.834"},
          {&form.tblOC, "2026.3000\t8.200\t0.810\t7.031\t0.834\t1.169\t-0.024\t"}}},
        // Elements refused: nothing is compared with them.
        {{{&form.edtEccen, "1"}},
         &form.btnCalc,
         {{DialogKind::Message, "Erroneous input value",
           "The eccentricity must lie in the range [0,1) "}},
         {{&form.tblOC, ""},
          {&form.lblOCSource, "The elements are not valid: no measures are compared with them."}}}};
    return c;
}

}  // namespace

std::vector<WindowCase> WindowCases(TfrmEphemeris& form) {
    std::vector<WindowCase> cases = WorkedCases(form);
    cases.push_back(FortyDates(form));
    cases.push_back(CatalogueLineCase(form));
    cases.push_back(MeasuresAgainstTheOrbit(form));
    return cases;
}

}  // namespace dscalc::tools
