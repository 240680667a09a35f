#include "common/ui/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dscalc {
namespace {

// A window of the shapes the calculators use: captions with a unit label
// between them and their field, two caption-and-field pairs on one row, a
// table of Mean and Std Dev results under column headings, the same
// captions in two group boxes, and a group of memo columns.
class TfrmNamed : public ui::Form {
public:
    TfrmNamed() : ui::Form("named", "Named & Copied", 400, 400, 11) {}

    ui::GroupBox grpFirst{*this, " First Star ", {8, 8, 180, 60}};
    ui::Label lblFirstPA{grpFirst, "Position angle: ", {8, 20, 90, 17}};
    ui::Edit edtFirstPA{grpFirst, {100, 18, 60, 21}};
    ui::GroupBox grpSecond{*this, " Second Star ", {200, 8, 180, 60}};
    ui::Label lblSecondPA{grpSecond, "Position angle:", {8, 20, 90, 17}};
    ui::Edit edtSecondPA{grpSecond, {100, 18, 60, 21}};

    // Two pairs on one row.
    ui::GroupBox grpAir{*this, "", {8, 350, 380, 40}};
    ui::Label lblTemp{grpAir, "Temperature: °C", {8, 12, 100, 17}};
    ui::Edit edtTemp{grpAir, {110, 10, 50, 21}};
    ui::Label lblPressure{grpAir, "Pressure: mbar", {170, 12, 100, 17}};
    ui::Edit edtPressure{grpAir, {272, 10, 50, 21}};

    ui::Label lblCorrected{*this, "Corrected", {8, 80, 100, 17}};
    ui::ReadOnlyEdit edtCorrected{*this, {110, 78, 60, 21}};

    // A caption and the unit the handler shows beside it.
    ui::Label lblSep{*this, "Separation:", {8, 110, 80, 17}};
    ui::Label lblSepUnits{*this, "", {92, 110, 100, 17}};
    ui::ResultLabel lblSepValue{*this, {200, 110, 80, 17}};

    ui::Label lblMean{*this, "Mean", {200, 140, 80, 17}, {.align = ui::Align::Right}};
    ui::Label lblStdDev{*this, "Std Dev", {290, 140, 80, 17}, {.align = ui::Align::Right}};
    ui::Label lblScale{*this, "Image scale: arcsec", {8, 160, 100, 17}};
    ui::ResultLabel lblMeanScale{*this, {200, 160, 80, 17}};
    ui::ResultLabel lblStdDevScale{*this, {290, 160, 80, 17}};

    ui::GroupBox grpReadings{*this, " Readings ", {8, 220, 200, 120}};
    ui::Label lblPA{grpReadings, "PA", {8, 16, 60, 16}};
    ui::Label lblSep1{grpReadings, "Sep1", {72, 16, 60, 16}};
    ui::Memo memPA{grpReadings, {8, 34, 60, 80}, {""}};
    ui::Memo memSep1{grpReadings, {72, 34, 60, 80}, {""}};
};

TEST(NameOf, CaptionsUnitsHeadingsAndGroups) {
    TfrmNamed form;
    form.lblSepUnits.SetCaption("seconds of arc");
    const struct {
        const ui::Control* control;
        const char* name;
    } cases[] = {
        // The same caption in two groups: each says its group.
        {&form.edtFirstPA, "First Star: Position angle"},
        {&form.edtSecondPA, "Second Star: Position angle"},
        // The second pair's caption stands alone, not run on from the first.
        {&form.edtTemp, "Temperature: °C"},
        {&form.edtPressure, "Pressure: mbar"},
        // The unit beside the caption is part of the name.
        {&form.lblSepValue, "Separation: seconds of arc"},
        {&form.lblMeanScale, "Image scale: arcsec: Mean"},
        {&form.lblStdDevScale, "Image scale: arcsec: Std Dev"},
        {&form.edtCorrected, "Corrected"},
        {&form.memPA, "PA"},
        {&form.memSep1, "Sep1"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::NameOf(*c.control), c.name);

    // Before the unit is shown the caption alone names the result.
    form.lblSepUnits.SetCaption("");
    EXPECT_EQ(ui::NameOf(form.lblSepValue), "Separation");
    // A name set by the form wins over the layout.
    form.lblSepValue.SetName("Distance: arcsec");
    EXPECT_EQ(ui::NameOf(form.lblSepValue), "Distance: arcsec");
}

// The typed fields first, a blank line, the results, and each table after a
// blank line; figures without the blanks they are padded with, rows of a
// table only where a column holds something.
TEST(ResultsText, InputsThenResultsThenTables) {
    TfrmNamed form;
    form.edtFirstPA.Type("100");
    form.edtSecondPA.Type("50");
    form.edtTemp.Type("-2");
    form.lblSepUnits.SetCaption("degrees");
    form.lblSepValue.SetCaption(" 14.721");
    form.lblMeanScale.SetCaption("90.000");
    form.lblStdDevScale.SetCaption("14.142");
    form.edtCorrected.SetText("86.222");
    form.memPA.Append(std::vector<std::string>{"99.500", "  1.000"});
    form.memSep1.Append(std::string("12.200"));
    EXPECT_EQ(ui::ResultsText(form),
              "Named & Copied\n"
              "First Star: Position angle\t100\n"
              "Second Star: Position angle\t50\n"
              "Temperature: °C\t-2\n"
              "Pressure: mbar\t\n"
              "\n"
              "Corrected\t86.222\n"
              "Separation: degrees\t14.721\n"
              "Image scale: arcsec: Mean\t90.000\n"
              "Image scale: arcsec: Std Dev\t14.142\n"
              "\n"
              "PA\tSep1\n"
              "99.500\t12.200\n"
              "1.000\t\n");
}

// A table follows, in the order shown; a note's tab or line break would
// break its row and is copied as a blank.
TEST(ResultsText, ATableAsShown) {
    ui::Form form("LOG", "Log", 300, 200, 11);
    ui::GroupBox group{form, "Measures", {8, 8, 280, 180}};
    ui::Table table{group, {8, 20, 260, 150}, {"Pair", "Note"}};
    table.SetRows({{"STF 2", "a\tb\nc"}, {"STF 1", "ü"}});
    table.SortBy(0);
    EXPECT_EQ(ui::NameOf(table), "Measures");
    EXPECT_EQ(ui::ResultsText(form),
              "Log\n"
              "\n"
              "\n"
              "Pair\tNote\n"
              "STF 1\tü\n"
              "STF 2\ta b c\n");
}

// A plot is copied as its name and its description, after the tables.
TEST(ResultsText, APlotByItsDescription) {
    ui::Form form("PLOT", "Plot", 300, 200, 11);
    ui::Plot plot{form, {8, 8, 280, 180}};
    plot.SetName("Apparent orbit of AB");
    plot.SetDrawing({}, "An ellipse.\tNorth up.");
    EXPECT_EQ(ui::NameOf(plot), "Apparent orbit of AB");
    EXPECT_EQ(ui::ResultsText(form),
              "Plot\n"
              "\n"
              "\n"
              "Apparent orbit of AB\tAn ellipse. North up.\n");
}

}  // namespace
}  // namespace dscalc
