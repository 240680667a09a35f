#include "hoopsize/frmringcal.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/testing/scripted_dialogs.h"
#include "common/ui/dialogs.h"
#include "common/ui/names.h"

namespace dscalc {
namespace {

using testing::ScriptedDialogs;

// Ingress and egress of the northerly star, then of the southerly one.
using Set = std::array<const char*, 4>;

void ScriptSets(ScriptedDialogs& d, const std::vector<Set>& sets) {
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::string caption = "Enter the timings of set " + std::to_string(i + 1);
        d.Prompt(caption, "Northerly: ingress ", sets[i][0])
            .Prompt(caption, "Northerly: egress ", sets[i][1])
            .Prompt(caption, "Southerly: ingress ", sets[i][2])
            .Prompt(caption, "Southerly: egress ", sets[i][3]);
    }
}

struct Declination {
    const char* degrees;
    const char* minutes;
    const char* seconds;
};

class RingCalibration : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmRingCalibration form;

    void Fields(Declination north, Declination south, const char* count) {
        form.edtDecNdeg.Type(north.degrees);
        form.edtDecNmin.Type(north.minutes);
        form.edtDecNsec.Type(north.seconds);
        form.edtDecSdeg.Type(south.degrees);
        form.edtDecSmin.Type(south.minutes);
        form.edtDecSsec.Type(south.seconds);
        form.edtTimings.Type(count);
    }
};

// The timings of the last calibration, listed for correction.
TEST_F(RingCalibration, AMistypedTimingMendedInItsRowAndCalibratedAgain) {
    Fields({"+10", "00", "00"}, {"+9", "59", "00"}, "2");
    {
        ScriptedDialogs dialogs;
        ScriptSets(dialogs, {{"0", "8", "0", "10"}, {"20", "28.1", "30", "40.2"}});
        form.btnCalibrate.Click();
        dialogs.ExpectDone();
    }
    const std::string proper = form.lblResult.Caption();
    {
        ScriptedDialogs dialogs;
        ScriptSets(dialogs, {{"0", "8", "0", "10"}, {"20", "281", "30", "40.2"}});
        form.btnCalibrate.Click();
        dialogs.ExpectDone();
    }
    EXPECT_NE(form.lblResult.Caption(), proper);
    EXPECT_EQ(form.tblTimings.Rows()[1], (ui::Table::Cells{"20.000", "281.000", "30.000", "40.200", ""}));
    ScriptedDialogs dialogs;
    dialogs.Message(kEmptyReading, "Input Error");
    EXPECT_FALSE(form.tblTimings.TypeCell(1, 1, ""));
    EXPECT_TRUE(form.tblTimings.TypeCell(1, 1, "28.1"));
    form.btnCalibrateAgain.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblResult.Caption(), proper);

    // The first set deleted: the second alone.
    form.tblTimings.Select({0});
    form.btnDeleteSet.Click();
    form.btnCalibrateAgain.Click();
    EXPECT_EQ(form.edtTimings.Text(), "1");
    TfrmRingCalibration alone;
    alone.edtDecNdeg.Type("+10");
    alone.edtDecSdeg.Type("+9");
    alone.edtDecSmin.Type("59");
    alone.edtTimings.Type("1");
    ScriptSets(dialogs, {{"20", "28.1", "30", "40.2"}});
    alone.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblResult.Caption(), alone.lblResult.Caption());
}

TEST_F(RingCalibration, TheRadiusFromTwoChords) {
    const struct {
        const char* name;
        Declination north, south;
        std::vector<Set> sets;
        const char* radius;
    } cases[] = {
        {"one set", {"+10", "00", "00"}, {"+9", "59", "00"}, {{"0", "8", "0", "10"}}, "75.294"},
        // The sign tells the observer that the northerly row holds the
        // southerly star.
        {"rows swapped",
         {"+9", "59", "00"},
         {"+10", "00", "00"},
         {{"0", "8", "0", "10"}},
         "-75.292"},
        // A ring of 60″ crossed 20″ north and 10″ south of its centre: the
        // durations of the two chords, worked out from the geometry.
        {"known ring",
         {"+10", "00", "30"},
         {"+10", "00", "00"},
         {{"0", "7.638111914", "0", "7.987923700"}},
         "60.000"},
        // 75.29393 and 75.29158: the mean of the sets.
        {"two sets averaged",
         {"+10", "00", "00"},
         {"+9", "59", "00"},
         {{"0", "8", "0", "10"}, {"100", "110", "200", "208"}},
         "75.293"},
        // The chords of the swapped rows, mirrored south of the equator,
        // where the northerly row is the one nearer to it.
        {"south of the equator",
         {"-9", "59", "00"},
         {"-10", "00", "00"},
         {{"0", "8", "0", "10"}},
         "75.292"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fields(c.north, c.south, std::to_string(c.sets.size()).c_str());
        ScriptedDialogs dialogs;
        ScriptSets(dialogs, c.sets);
        form.btnCalibrate.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(form.lblResult.Caption(), c.radius);
    }
}

TEST_F(RingCalibration, UselessInputIsRefusedBeforeAnyPrompt) {
    const struct {
        const char* name;
        Declination south;
        const char* count;
        const char* message;
        const char* caption;
    } cases[] = {
        {"equal declinations",
         {"+10", "0", "0"},
         "1",
         "The two declinations can not be the same. ",
         "Division by zero error"},
        {"equal, and no timings",
         {"10", "", ""},
         "0",
         "The two declinations can not be the same. ",
         "Division by zero error"},
        {"no timings",
         {"+9", "59", "0"},
         "0",
         "The number of timings can not be zero. ",
         "Division by zero error"},
        {"negative count",
         {"+9", "59", "0"},
         "-2",
         "The number of measurements can not be negative. ",
         "Input Error"},
        {"count not a whole number",
         {"+9", "59", "0"},
         "1.5",
         "'1.5' is not a valid whole number. ",
         "Input Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.lblResult.SetCaption("12.345");
        Fields({"+10", "00", "00"}, c.south, c.count);
        ScriptedDialogs dialogs;
        dialogs.Message(c.message, c.caption);
        form.btnCalibrate.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(form.lblResult.Caption(), "12.345");
    }
}

TEST_F(RingCalibration, RefusedDeclinationsShowTheirBoxesAndStop) {
    form.lblResult.SetCaption("12.345");
    Fields({"+10", "61", "0"}, {"91", "0", "0"}, "1");
    ScriptedDialogs dialogs;
    dialogs.Message("The minute value must be less than 60. ", " Input Error")
        .Message("The degree value must lie between -90 and +90. ", " Input Error");
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblResult.Caption(), "12.345");
}

TEST_F(RingCalibration, PromptsReAskRefusedAnswersAndCancelEndsTheClick) {
    Fields({"+10", "00", "00"}, {"+9", "59", "00"}, "2");
    {
        ScriptedDialogs dialogs;
        const char* set1 = "Enter the timings of set 1";
        dialogs.Prompt(set1, "Northerly: ingress ", "0")
            .Prompt(set1, "Northerly: egress ", "8,0")
            .Message("'8,0' is not a valid number. ", "Input Error")
            .Prompt(set1, "Northerly: egress ", "8.0")
            .Prompt(set1, "Southerly: ingress ", "0")
            .Prompt(set1, "Southerly: egress ", "10");
        dialogs.Prompt("Enter the timings of set 2", "Northerly: ingress ", "100")
            .Cancel("Enter the timings of set 2", "Northerly: egress ");
        form.btnCalibrate.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(form.lblResult.Caption(), "");
    }
    // OK on an empty prompt asks again; typed 0, two paths of no length 60″
    // apart touch a ring of radius 30″.
    Fields({"+10", "00", "00"}, {"+9", "59", "00"}, "1");
    ScriptedDialogs dialogs;
    dialogs.Prompt("Enter the timings of set 1", "Northerly: ingress ", "")
        .Message(kEmptyReading, "Input Error");
    ScriptSets(dialogs, {{"0", "0", "0", "0"}});
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblResult.Caption(), "30.000");
}

TEST_F(RingCalibration, AFaultInTheSumsReachesTheDefaultErrorBox) {
    form.lblResult.SetCaption("12.345");
    Fields({"+10", "00", "00"}, {"+9", "59", "00"}, "1");
    ScriptedDialogs dialogs;
    ScriptSets(dialogs, {{"0", "1e200", "0", "1"}});
    dialogs.Error("Floating point overflow.", "hoopsize");
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblResult.Caption(), "12.345");
}

TEST(RingCalibrationWindow, TheRadiusIsABoldLeftAlignedLabel) {
    TfrmRingCalibration form;
    EXPECT_EQ(form.Caption(), "Ring Micrometer Calibration");
    EXPECT_EQ(form.lblResult.Caption(), "");
    EXPECT_TRUE(form.lblResult.Bold());
    EXPECT_EQ(form.lblResult.Alignment(), ui::Align::Left);
}

// The timings typed into the prompts are copied with the fields: the radius
// rests on them, and the table lists them too. A second calculation
// copies its own.
TEST_F(RingCalibration, CopiedResultsHoldTheTimings) {
    ScriptedDialogs dialogs;
    Fields({"+10", "00", "00"}, {"+9", "59", "00"}, "2");
    ScriptSets(dialogs, {{"0", "8", "0", "10"}, {"1", "9", "0.5", "10.5"}});
    form.btnCalibrate.Click();
    Fields({"+10", "00", "00"}, {"+9", "59", "00"}, "1");
    ScriptSets(dialogs, {{"0", "8", "0", "10"}});
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(ui::ResultsText(form),
              "Ring Micrometer Calibration\n"
              "Declination of the northerly star: degrees\t+10\n"
              "Declination of the northerly star: minutes\t00\n"
              "Declination of the northerly star: seconds\t00\n"
              "Declination of the southerly star: degrees\t+9\n"
              "Declination of the southerly star: minutes\t59\n"
              "Declination of the southerly star: seconds\t00\n"
              "The number of timings\t1\n"
              "Enter the timings of set 1: Northerly: ingress\t0\n"
              "Enter the timings of set 1: Northerly: egress\t8\n"
              "Enter the timings of set 1: Southerly: ingress\t0\n"
              "Enter the timings of set 1: Southerly: egress\t10\n"
              "\n"
              "Radius of the ring: arcsecs\t75.294\n"
              "\n"
              "N in\tN out\tS in\tS out\tMark\n"
              "0.000\t8.000\t0.000\t10.000\t\n");
}

}  // namespace
}  // namespace dscalc
