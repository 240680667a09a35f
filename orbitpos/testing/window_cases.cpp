// The ephemeris window through its real fields, button, columns and box.
#include "tools/testing/window_cases.h"

#include "common/measures/log.h"
#include "common/testing/catalogue_lines.h"
#include "common/testing/measure_rows.h"
#include "orbitpos/frmephemeris.h"

namespace dscalc::tools {

namespace {

// The elements of eta CrB typed into their fields under a name, then the
// other fields a step types.
std::vector<TypedText> EtaCrBTyped(TfrmEphemeris& form, const char* name,
                                   std::vector<TypedText> more) {
    std::vector<TypedText> typed = {{&form.edtName, name},        {&form.edtPeriod, "41.623"},
                                    {&form.edtSMaxis, "0.907"},   {&form.edtInclin, "59.025"},
                                    {&form.edtAscNode, "23.717"}, {&form.edtEpPeri, "1934.008"},
                                    {&form.edtEccen, "0.2763"},   {&form.edtArgPeri, "219.907"}};
    typed.insert(typed.end(), more.begin(), more.end());
    return typed;
}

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
              "From: year\t\n"
              "To: year\t\n"
              "Step: years\t\n"
              "RA, J2000: hours, minutes, seconds\t\n"
              "Dec, J2000: degrees, minutes, seconds\t\n"
              "\n"
              "Source of the elements\tElements typed\n"
              "\n"
              "Name\tDate\tPA\tSep\n"
              "\t2025.0000\t275.052\t1.204\n"
              "AB\t2030.0000\t279.918\t1.321\n"
              // The measures against the orbit: none, with no log.
              "\n"
              "Epoch\tPA\tSep\tPA of date\tSep (orbit)\tO-C PA\tO-C Sep\tNote\n"
              "\n"
              "Apparent orbit of AB\tNorth up, east to the left, the primary at the centre. The "
              "apparent orbit is an ellipse, semi-major axis 1\u2033, inclination 60\u00b0, "
              "eccentricity 0.5. The companion moves with increasing position angle (direct), "
              "as "
              "the arrow shows. Periastron (marked P) at position angle 116.1\u00b0, separation "
              "0.4507\u2033, in 2000. The line of nodes (dashed, \u03a9) at position angles "
              "100.0\u00b0 and 280.0\u00b0. 2 dates of the table drawn as dots, from 2025.0 to "
              "2030.0. Scale bar 200 mas.\n"},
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
            {{EtaCrBTyped(form, "eta CrB", {{&form.edtDateObs, "1980.0"}}),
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
}  // namespace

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
        "TST  41AB, WDS 15232+3017, grade 1, Tst2026, EQNX 2000; ascending node identified";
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
           // The modified Julian date whole, as the Besselian year it is.
           {&form.edtEpPeri, "1934.0079999996055"},
           {&form.edtArgPeri, "219.907"},
           {&form.edtRA, "15 23 20.00"},
           {&form.edtDec, "+30 17 40.0"},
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
          "Epoch of Periastron: year\t1934.0079999996055\n"
          "Eccentricity\t0.2763\n"
          "Argument of Periastron: degrees\t219.907\n"
          "Date of Observation: year\t1980\n"
          "From: year\t\n"
          "To: year\t\n"
          "Step: years\t\n"
          "RA, J2000: hours, minutes, seconds\t15 23 20.00\n"
          "Dec, J2000: degrees, minutes, seconds\t+30 17 40.0\n"
          "\n"
          "Source of the elements\t" +
              source +
              "\n"
              "\n"
              "Name\tDate\tPA\tSep\n"
              "TST  41AB\t1980.0000\t318.424\t0.411\n"
              // No measures against the orbit, with no log.
              "\n"
              "Epoch\tPA\tSep\tPA of date\tSep (orbit)\tO-C PA\tO-C Sep\tNote\n"
              "\n"
              "Apparent orbit of TST  41AB\tNorth up, east to the left, the primary at the "
              "centre. The apparent orbit is an ellipse, semi-major axis 0.907\u2033, inclination "
              "59.025\u00b0, eccentricity 0.2763. The companion moves with increasing position "
              "angle (direct), as the arrow shows. Periastron (marked P) at position angle "
              "227.0\u00b0, separation 0.5482\u2033, in 1934.008. The line of nodes (dashed, "
              "\u03a9) at position angles 23.7\u00b0 and 203.7\u00b0. 1 date of the table drawn "
              "as a dot: 1980.0. Scale bar 200 mas.\n"},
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
    return testing::LoggedMeasureRow("15232+3017", std::move(discoverer), std::move(epoch),
                                     std::move(pa), std::move(sep), "filarobs");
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
        {EtaCrBTyped(form, "STF 1937 AB", {{&form.edtDateObs, "2026.3"}}),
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

// --- The span of dates and the plot ---------------------------------------

// eta CrB over 1980 to 2020 by 10 through Tabulate, then a span refused;
// the plot is named for the star.
WindowCase SpanOfDates(TfrmEphemeris& form) {
    const std::vector<ShownText> fiveDates = {
        {&form.memDate, "1980.0000\n1990.0000\n2000.0000\n2010.0000\n2020.0000"},
        {&form.memPA, "318.424\n26.595\n63.518\n167.908\n278.128"},
        {&form.memSep, "0.411\n1.082\n0.777\n0.613\n0.368"},
        {&form.pltOrbit, "Apparent orbit of eta CrB"}};
    return {
        "eta CrB tabulated over 1980 to 2020 by 10, then a step of 0 refused",
        "",
        std::nullopt,
        {{EtaCrBTyped(form, "eta CrB",
                      {{&form.edtFrom, "1980"}, {&form.edtTo, "2020"}, {&form.edtStep, "10"}}),
          &form.btnTabulate,
          {},
          fiveDates},
         // Refused before anything is appended.
         {{{&form.edtStep, "0"}},
          &form.btnTabulate,
          {{DialogKind::Message, "Erroneous input value", "The step of the span can not be zero"}},
          fiveDates}}};
}

}  // namespace

std::vector<WindowCase> WindowCases(TfrmEphemeris& form) {
    std::vector<WindowCase> cases = WorkedCases(form);
    cases.push_back(FortyDates(form));
    cases.push_back(CatalogueLineCase(form));
    cases.push_back(MeasuresAgainstTheOrbit(form));
    cases.push_back(SpanOfDates(form));
    return cases;
}

}  // namespace dscalc::tools
