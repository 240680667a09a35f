#include "hoopobs/frmringobs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/angles.h"
#include "common/datafiles.h"
#include "common/measures/log.h"
#include "common/numbers.h"
#include "common/sky/current_pair.h"
#include "common/sky/ring.h"
#include "common/testing/scripted_dialogs.h"
#include "common/ui/dialogs.h"

namespace dscalc {
namespace {

using testing::ScriptedDialogs;
using testing::WriteFileBytes;
using Lines = std::vector<std::string>;

// What the box adds under its text: where the location file should be, what
// is wrong with it, and the calculator that writes it.
constexpr const char* kIsMissing = " is missing.";
constexpr const char* kIsDamaged = " does not read as a location file.";
std::string LocationAdvice(const char* trouble) {
    return "\n" + LocationFilePath().string() + trouble +
           "\nCreate it with Geographical Location File (sitefile).";
}

constexpr const char* kSides = "Transit sides: N(orth), S(outh), O(pposite)";
const char* const kZoneZero = "51.50000\r\n-0.12000\r\n0.0\r\n0\r\n";

// Primary ingress and egress, companion ingress and egress, and the answer
// on the transit sides.
using Set = std::array<const char*, 5>;

// The four timings of set i; the sides question comes after them.
void ScriptTimings(ScriptedDialogs& d, int i, const Set& set) {
    const std::string caption = "Enter timing set " + std::to_string(i);
    d.Prompt(caption, "Primary ingress", set[0])
        .Prompt(caption, "Primary egress", set[1])
        .Prompt(caption, "Companion ingress", set[2])
        .Prompt(caption, "Companion egress", set[3]);
}

void ScriptSets(ScriptedDialogs& d, const std::vector<Set>& sets) {
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const int set = static_cast<int>(i) + 1;
        ScriptTimings(d, set, sets[i]);
        d.Prompt("Enter timing set " + std::to_string(set), kSides, sets[i][4]);
    }
}

struct Declination {
    const char* degrees;
    const char* minutes;
    const char* seconds;
};

class RingReduction : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmRingReduction form;

    void SetUp() override { WriteFileBytes(LocationFilePath(), kZoneZero); }

    // 2000 January 1 at 12 h, the primary at +20 00 00.
    void Fields(Declination companion, const char* ring, const char* count) {
        form.edtYear.Type("2000");
        form.edtMonth.Type("1");
        form.edtDay.Type("1");
        form.edtHour.Type("12.0");
        form.edtDecDegP.Type("+20");
        form.edtDecMinP.Type("00");
        form.edtDecSecP.Type("00");
        form.edtDecDegC.Type(companion.degrees);
        form.edtDecMinC.Type(companion.minutes);
        form.edtDecSecC.Type(companion.seconds);
        form.edtRing.Type(ring);
        form.edtNumObs.Type(count);
    }
    Lines Results() const {
        return {form.lblDifRA.Caption(), form.lblDifDec.Caption(), form.lbltheta.Caption(),
                form.lblRho.Caption(), form.lblEpoch.Caption()};
    }
    void PresetResults() {
        for (ui::ResultLabel* label :
             {&form.lblDifRA, &form.lblDifDec, &form.lbltheta, &form.lblRho, &form.lblEpoch}) {
            label->SetCaption("old");
        }
    }
    static Lines Unchanged() { return {"old", "old", "old", "old", "old"}; }
};

TEST_F(RingReduction, AKnownCompanionDeclination) {
    const struct {
        const char* name;
        Declination companion;
        std::vector<Set> sets;
        Lines results;
    } cases[] = {
        // The sides answer is asked in every set and not used.
        {"one set",
         {"+20", "00", "10"},
         {{"0", "10", "2", "12", "q"}},
         {"2.000", "10.000", "70.468", "29.912", "2000.001"}},
        {"two sets",
         {"+20", "00", "10"},
         {{"0", "10", "2", "12", ""}, {"100", "110", "101", "111", "n"}},
         {"1.500", "10.000", "64.686", "23.389", "2000.001"}},
        // Two stars at the same place: the cosine of the separation is 1.
        {"same place",
         {"20", "", ""},
         {{"0", "10", "0", "10", "o"}},
         {"0.000", "0.000", "0.000", "0.000", "2000.001"}},
        // 0.0004″ south and 0.00005 s west: the differences round to zero
        // and show no sign.
        {"a hair south",
         {"+19", "59", "59.9996"},
         {{"0", "10", "0.0001", "9.9998", "s"}},
         {"0.000", "0.000", "240.422", "0.001", "2000.001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fields(c.companion, "60", std::to_string(c.sets.size()).c_str());
        ScriptedDialogs dialogs;
        ScriptSets(dialogs, c.sets);
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(Results(), c.results);
    }
}

TEST_F(RingReduction, AnUnknownCompanionDeclinationFromTheChords) {
    const struct {
        const char* degrees;
        const char* answer;
        Lines results;
    } cases[] = {
        {"x", "o", {"0.000", "62.548", "0.000", "62.548", "2000.001"}},
        {"x", "O", {"0.000", "62.548", "0.000", "62.548", "2000.001"}},
        {"x", "n", {"0.000", "22.360", "0.000", "22.360", "2000.001"}},
        {"X", "N", {"0.000", "22.360", "0.000", "22.360", "2000.001"}},
        {"x", "s", {"0.000", "-22.357", "180.000", "22.357", "2000.001"}},
        {"X", "S", {"0.000", "-22.357", "180.000", "22.357", "2000.001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.degrees) + " " + c.answer);
        Fields({c.degrees, "", ""}, "60", "1");
        ScriptedDialogs dialogs;
        ScriptSets(dialogs, {{"0", "8", "1", "7", c.answer}});
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(Results(), c.results);
        EXPECT_EQ(form.edtDecDegC.Text(), "x");
    }
}

// Timings made up from a pair of known geometry: a star whose path passes
// at distance x (″) from the centre of a ring of radius R cuts the half
// chord √(R² − x²), crossed in that divided by the drift rate K cos δ.
std::string Duration(double radius, double distance, double declinationDeg, double from) {
    const double seconds = std::sqrt(radius * radius - distance * distance) /
                           (kHalfChordRate * std::cos(declinationDeg * kPi / 180.0));
    char text[64];
    std::snprintf(text, sizeof text, "%.12f", from + seconds);
    return text;
}

// The companion's declination found from such timings, the declination
// difference to the thousandth shown, whatever the sides answered allow:
// through the centre, where its chord at the primary's declination would be
// longer than the ring, near the rim, south of the equator and high up.
TEST_F(RingReduction, AnUnknownCompanionDeclinationFromMadeUpTransits) {
    const struct {
        const char* primaryDegrees;
        double primary;                         // degrees
        double radius;                          // ″
        double primaryOffset, companionOffset;  // ″ from the centre, north positive
        const char* answer;
    } cases[] = {
        {"+20", 20.0, 60.0, -30.0, 0.0, "s"},  // 30″ north, through the centre
        {"+20", 20.0, 60.0, -30.0, 0.0, "o"},
        {"+20", 20.0, 60.0, -30.0, 0.6, "o"},
        {"+20", 20.0, 60.0, 40.0, 10.0, "n"},
        {"+20", 20.0, 60.0, 5.0, 59.9, "n"},  // near the rim
        {"-35", -35.0, 60.0, -10.0, -50.0, "s"},
        {"-35", -35.0, 60.0, 0.0, -30.0, "S"},  // the primary through the centre
        {"+75", 75.0, 60.0, -30.0, 0.0, "o"},
        {"+75", 75.0, 60.0, -20.0, 25.0, "O"},
        {"+80", 80.0, 120.0, 10.0, 40.5, "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.primaryDegrees << " R " << c.radius << ": " << c.primaryOffset << " "
                     << c.companionOffset << " " << c.answer);
        const double companion = c.primary + (c.companionOffset - c.primaryOffset) / 3600.0;
        const std::string ring = std::to_string(c.radius);
        Fields({"x", "", ""}, ring.c_str(), "1");
        form.edtDecDegP.Type(c.primaryDegrees);
        const std::string primaryOut = Duration(c.radius, c.primaryOffset, c.primary, 0.0);
        const std::string companionOut = Duration(c.radius, c.companionOffset, companion, 2.0);
        ScriptedDialogs dialogs;
        ScriptSets(dialogs, {{"0", primaryOut.c_str(), "2", companionOut.c_str(), c.answer}});
        form.btnCalc.Click();
        dialogs.ExpectDone();
        const double shown = ParseNumber(form.lblDifDec.Caption()).value_or(1e9);
        EXPECT_NEAR(shown, c.companionOffset - c.primaryOffset, 0.001) << form.lblDifDec.Caption();
    }
}

TEST_F(RingReduction, AnUnrecognisedSidesAnswerIsAskedAgain) {
    Fields({"x", "", ""}, "60", "1");
    ScriptedDialogs dialogs;
    ScriptTimings(dialogs, 1, {"0", "8", "1", "7", ""});
    dialogs.Prompt("Enter timing set 1", kSides, "north")
        .Message("'north' is not N, S or O. ", "Input Error")
        .Prompt("Enter timing set 1", kSides, "")
        .Message("'' is not N, S or O. ", "Input Error")
        .Prompt("Enter timing set 1", kSides, "n");
    form.btnCalc.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblDifDec.Caption(), "22.360");
}

TEST_F(RingReduction, AHalfChordLongerThanTheRingIsRefused) {
    const struct {
        const char* name;
        const char* ring;
        std::vector<Set> sets;  // the last one is refused
    } cases[] = {
        // 7.52″/s · cos 20° · 8 s = 56.5″ against no ring at all.
        {"the primary's chord, no ring radius", "", {{"0", "8", "1", "7", "o"}}},
        // 7.52″/s · cos 20° · 17 s = 120″.
        {"the companion's chord, in set 2",
         "60",
         {{"0", "8", "1", "7", "o"}, {"0", "1", "0", "17", "n"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PresetResults();
        Fields({"x", "", ""}, c.ring, std::to_string(c.sets.size()).c_str());
        ScriptedDialogs dialogs;
        ScriptSets(dialogs, c.sets);
        dialogs.Message("The half chord of set " + std::to_string(c.sets.size()) +
                            " is longer than the ring radius. ",
                        "Data Error");
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(Results(), Unchanged());
    }

    // At +60° the companion's chord, 59.99″ long at the primary's
    // declination, is found 56″ further south, where the same duration cuts
    // a chord longer than the ring.
    PresetResults();
    Fields({"x", "", ""}, "60", "1");
    form.edtDecDegP.Type("+60");
    ScriptedDialogs dialogs;
    ScriptSets(dialogs, {{"0", "1", "0", "15.9537", "n"}});
    dialogs.Message("The half chord of set 1 is longer than the ring radius. ", "Data Error");
    form.btnCalc.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Results(), Unchanged());
}

TEST_F(RingReduction, CountsAndNumbersRefusedBeforeAnyPrompt) {
    const struct {
        const char* ring;
        const char* count;
        const char* message;
        const char* caption;
    } cases[] = {
        {"60", "0", "Can not have a zero number of measurements ", "Division by zero error"},
        {"60", "-1", "The number of measurements can not be negative. ", "Input Error"},
        {"60", "2.5", "'2.5' is not a valid whole number. ", "Input Error"},
        {"60\"", "1", "'60\"' is not a valid number. ", "Input Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        PresetResults();
        Fields({"+20", "00", "10"}, c.ring, c.count);
        ScriptedDialogs dialogs;
        dialogs.Message(c.message, c.caption);
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(Results(), Unchanged());
    }
}

TEST_F(RingReduction, RefusedDatesAndDeclinationsStopAfterTheirBoxes) {
    const struct {
        const char* name;
        const char* day;
        Declination primary, companion;
        Lines boxes;  // each with the caption below
        const char* caption;
        const char* companionDegreesAfter;
    } cases[] = {
        {"day",
         "32",
         {"+20", "0", "0"},
         {"X", "0", "0"},
         {"This month does not have more than 31 days. "},
         "Input Error",
         "x"},
        {"primary out of range",
         "1",
         {"91", "0", "0"},
         {"X", "0", "0"},
         {"The degree value must lie between -90 and +90. "},
         " Input Error",
         "x"},
        {"companion minutes",
         "1",
         {"+20", "0", "0"},
         {"x", "60", "0"},
         {"The minute value must be less than 60. "},
         " Input Error",
         "x"},
        {"companion seconds and primary minutes",
         "1",
         {"+20", "-1", "0"},
         {"+20", "0", "61"},
         {"The minute value can not be less than zero. ",
          "The seconds value must be less than 60. "},
         " Input Error",
         "+20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PresetResults();
        Fields(c.companion, "60", "1");
        form.edtDay.Type(c.day);
        form.edtDecDegP.Type(c.primary.degrees);
        form.edtDecMinP.Type(c.primary.minutes);
        form.edtDecSecP.Type(c.primary.seconds);
        ScriptedDialogs dialogs;
        for (const auto& box : c.boxes) dialogs.Message(box, c.caption);
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(Results(), Unchanged());
        EXPECT_EQ(form.edtDecDegC.Text(), c.companionDegreesAfter);
    }
}

TEST_F(RingReduction, TextInTheCompanionDegreesOtherThanXIsRefused) {
    for (const char* text : {"xx", " x", "y"}) {
        SCOPED_TRACE(text);
        PresetResults();
        Fields({text, "", ""}, "60", "1");
        ScriptedDialogs dialogs;
        dialogs.Message("'" + std::string(text) + "' is not a valid number. ", "Input Error");
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(Results(), Unchanged());
    }
}

TEST_F(RingReduction, TheLocationFileGivesUniversalTime) {
    const struct {
        const char* name;
        const char* location;
        const char* hour;
        const char* epoch;
    } cases[] = {
        {"zone 0", kZoneZero, "12.0", "2000.001"},
        // 01:00 in zone +1 with daylight saving is 23:00 UT the day before.
        {"zone +1, daylight saving", "0\r\n0\r\n1.0\r\n1\r\n", "1.0", "2000.000"},
        {"short file: zone and saving 0", "0\r\n0\r\n", "12.0", "2000.001"},
        {"Linux line ends", "0\n0\n1.0\n1\n", "1.0", "2000.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(LocationFilePath(), c.location);
        Fields({"+20", "00", "10"}, "60", "1");
        form.edtHour.Type(c.hour);
        ScriptedDialogs dialogs;
        ScriptSets(dialogs, {{"0", "10", "2", "12", ""}});
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(form.lblEpoch.Caption(), c.epoch);
    }
}

TEST_F(RingReduction, AMissingOrUnreadableLocationFileStopsBeforeAnyField) {
    // Every line is read whole, the latitude and longitude too.
    for (const char* location : {static_cast<const char*>(nullptr), "0\r\n0\r\n+1h\r\n0\r\n",
                                 "51N\r\n0\r\n1.0\r\n0\r\n"}) {
        SCOPED_TRACE(location ? location : "no file");
        std::filesystem::remove(LocationFilePath());
        if (location) WriteFileBytes(LocationFilePath(), location);
        PresetResults();
        // Fields that would be refused are never looked at.
        Fields({"X", "99", ""}, "60", "1");
        ScriptedDialogs dialogs;
        dialogs.Message(
            "location.txt file missing. " + LocationAdvice(location ? kIsDamaged : kIsMissing),
            "File not found.");
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(Results(), Unchanged());
        EXPECT_EQ(form.edtDecDegC.Text(), "X");
    }
}

TEST_F(RingReduction, CancelInAnyPromptEndsTheClickSilently) {
    for (int answered = 0; answered < 5; ++answered) {
        SCOPED_TRACE(answered);
        PresetResults();
        Fields({"x", "", ""}, "60", "1");
        const std::string caption = "Enter timing set 1";
        const char* prompts[] = {"Primary ingress", "Primary egress", "Companion ingress",
                                 "Companion egress", kSides};
        ScriptedDialogs dialogs;
        for (int i = 0; i < answered; ++i) dialogs.Prompt(caption, prompts[i], "1");
        dialogs.Cancel(caption, prompts[answered]);
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(Results(), Unchanged());
    }
}

// The worked example's results added to the measures log.
TEST_F(RingReduction, TheResultsShownAreAddedToTheLogWithoutDeviations) {
    constexpr const char* kAdd = "Add to Log";
    EXPECT_FALSE(form.cmdAddToLog.Enabled()) << "nothing to add before a reduction";
    WriteFileBytes(LocationFilePath(), "51.50000\r\n0.00000\r\n0.0\r\n0\r\n");
    Fields({"+20", "00", "10"}, "60", "2");
    ScriptedDialogs dialogs;
    ScriptSets(dialogs, {{"0", "10", "2", "12", "n"}, {"100", "110", "101", "111", "n"}});
    form.btnCalc.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Results(), (Lines{"1.500", "10.000", "64.686", "23.389", "2000.001"}));
    ASSERT_TRUE(form.cmdAddToLog.Enabled());

    dialogs.Fields(kAdd, {"", "", "", ""}, {"12345+6789", "TST 1 AB", "", "ring 60\""});
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    // The ring gives no standard deviations: those cells stay empty. Noon UT
    // of 2000 January 1 is B2000.0013.
    EXPECT_EQ(testing::ReadFileBytes(measures::LogFilePath()),
              "wds,discoverer,epoch,pa,pa_sd,sep,sep_sd,n,method,calculator,ut_date,ut_time,"
              "latitude,longitude,aperture_mm,notes,nights,observer\r\n"
              "12345+6789,TST 1 AB,2000.0013,64.686,,23.389,,2,ring micrometer,hoopobs,2000-01-01,"
              "12:00:00,51.50000,0.00000,,\"ring 60\"\"\",,\r\n");
    EXPECT_EQ(form.lblLogged.Caption(), "Added to the measures log: TST 1 AB at 2000.0013");
    // Added once: the command and its button stay disabled until the next
    // reduction.
    EXPECT_FALSE(form.cmdAddToLog.Enabled());
    EXPECT_FALSE(form.btnAddToLog.Enabled());
    form.btnAddToLog.Click();
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
}

// The pair chosen in Double Stars Tonight: said in the window, and its
// designations in Add to Log.
TEST_F(RingReduction, TheCurrentPairIsSaidAndOfferedToTheLog) {
    WriteCurrentPair({"07346+3153", "STF1110 AB", "07 34 35.9", "+31 53 18"});
    TfrmRingReduction window;
    EXPECT_EQ(window.lblCurrent.Caption(),
              "Current pair: STF1110 AB (WDS 07346+3153); its declination filled in");
    EXPECT_EQ((Lines{window.edtDecDegP.Text(), window.edtDecMinP.Text(), window.edtDecSecP.Text(),
                     window.edtDecDegC.Text()}),
              (Lines{"+31", "53", "18", ""}));
    WriteFileBytes(LocationFilePath(), "51.50000\r\n0.00000\r\n0.0\r\n0\r\n");
    Fields({"+20", "00", "10"}, "60", "2");
    ScriptedDialogs dialogs;
    ScriptSets(dialogs, {{"0", "10", "2", "12", "n"}, {"100", "110", "101", "111", "n"}});
    form.btnCalc.Click();
    const Lines offered{"07346+3153", "STF1110 AB", "", "",
                        "The designations are the current pair's, chosen in Double Stars Tonight."};
    dialogs.Fields("Add to Log", offered, offered);
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblLogged.Caption(), "Added to the measures log: STF1110 AB at 2000.0013");
}

// The timings of the last reduction, listed for correction.
TEST_F(RingReduction, AMistypedTimingMendedInItsRowAndReducedAgain) {
    const std::vector<Set> proper = {{"0", "10", "2", "12", "n"},
                                     {"100", "110", "101", "111", "q"}};
    Fields({"+20", "00", "10"}, "60", "2");
    {
        ScriptedDialogs dialogs;
        ScriptSets(dialogs, proper);
        form.btnCalc.Click();
        dialogs.ExpectDone();
    }
    const Lines results = Results();
    EXPECT_EQ(results, (Lines{"1.500", "10.000", "64.686", "23.389", "2000.001"}));
    {
        ScriptedDialogs dialogs;
        ScriptSets(dialogs, {{"0", "10", "2", "12", "n"}, {"100", "110", "1.01", "111", "q"}});
        form.btnCalc.Click();
        dialogs.ExpectDone();
    }
    EXPECT_NE(Results(), results);
    ASSERT_EQ(form.tblTimings.RowCount(), 2u);
    // The sides answer as typed, asked and not used for a known companion.
    EXPECT_EQ(form.tblTimings.Rows()[1],
              (ui::Table::Cells{"100.000", "110.000", "1.010", "111.000", "q", ""}));
    ScriptedDialogs dialogs;
    dialogs.Message("'x' is not N, S or O. ", "Input Error").Message(kEmptyReading, "Input Error");
    EXPECT_FALSE(form.tblTimings.TypeCell(1, 4, "x"));
    EXPECT_FALSE(form.tblTimings.TypeCell(1, 2, ""));
    EXPECT_TRUE(form.tblTimings.TypeCell(1, 2, "101"));
    form.btnReduceAgain.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Results(), results);
    EXPECT_TRUE(form.cmdAddToLog.Enabled());

    // A set deleted: the first alone, as the one-set reduction gives it.
    form.tblTimings.Select({1});
    form.btnDeleteSet.Click();
    form.btnReduceAgain.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtNumObs.Text(), "1");
    EXPECT_EQ(Results(), (Lines{"2.000", "10.000", "70.468", "29.912", "2000.001"}));
}

// A companion whose path passes under a second of arc from the ring's centre
// on the primary's side: the other side's path, 0.19″ beyond the centre,
// fits the timings too, and gave 120.010 for either answer.
TEST_F(RingReduction, TheSideAnsweredIsKeptNearTheCentre) {
    const struct {
        const char* sides;
        const char* deltaDec;
    } cases[] = {{"s", "118.983"}, {"o", "120.010"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sides);
        Fields({"x", "", ""}, "277.7187", "2");
        form.edtDecDegP.Type("-40");
        form.edtDecMinP.Type("44");
        form.edtDecSecP.Type("51.339049");
        ScriptedDialogs dialogs;
        ScriptSets(dialogs,
                   {{"2384.435454", "2428.409466", "2371.373914", "2420.093453", c.sides},
                    {"1098.901323", "1142.875335", "1085.839783", "1134.559323", c.sides}});
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(form.lblDifDec.Caption(), c.deltaDec);
    }
}

TEST_F(RingReduction, NothingToAddAfterARefusedOrCancelledReduction) {
    const struct {
        const char* name;
        std::function<void(ScriptedDialogs&)> script;
    } cases[] = {
        {"a half chord longer than the ring",
         [](ScriptedDialogs& d) {
             ScriptSets(d, {{"0", "8", "1", "7", "o"}});
             d.Message("The half chord of set 1 is longer than the ring radius. ", "Data Error");
         }},
        {"cancelled",
         [](ScriptedDialogs& d) { d.Cancel("Enter timing set 1", "Primary ingress"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fields({"+20", "00", "10"}, "60", "1");
        {
            ScriptedDialogs dialogs;
            ScriptSets(dialogs, {{"0", "10", "2", "12", "n"}});
            form.btnCalc.Click();
        }
        ASSERT_TRUE(form.cmdAddToLog.Enabled());
        Fields({"x", "", ""}, "", "1");
        ScriptedDialogs dialogs;
        c.script(dialogs);
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_FALSE(form.cmdAddToLog.Enabled());
        form.cmdAddToLog.Run();  // as Ctrl+L would: nothing asked
        EXPECT_FALSE(std::filesystem::exists(measures::LogFilePath()));
    }
}

}  // namespace
}  // namespace dscalc
