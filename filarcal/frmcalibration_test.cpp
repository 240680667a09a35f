#include "filarcal/frmcalibration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/testing/scripted_dialogs.h"
#include "common/ui/dialogs.h"
#include "common/ui/guidance.h"

namespace dscalc {
namespace {

using testing::ReadFileBytes;
using testing::ScriptedDialogs;
using Lines = std::vector<std::string>;

constexpr const char* kAnnounce = "  Calibration Readings";
// The prompts of the first star.
constexpr const char* kPA = "Position Angle Measurements, First Star";
constexpr const char* kDD = "Double Distance Measurements, First Star";

struct Pair {
    std::string first, second;
};

// The boxes and prompts of one star, answered with these readings.
void ScriptStar(ScriptedDialogs& d, const char* which, const std::vector<std::string>& angles,
                const std::vector<Pair>& pairs) {
    const char* star = std::string(which) == "first" ? "First Star" : "Second Star";
    d.Message(std::string("Enter the measurements for the ") + which + " calibration star. ",
              kAnnounce);
    d.Message("Enter the position angle readings. ", kAnnounce);
    for (std::size_t i = 0; i < angles.size(); ++i) {
        d.Prompt(std::string("Position Angle Measurements, ") + star,
                 "Enter position angle reading (in deg) " + std::to_string(i + 1), angles[i]);
    }
    d.Message("Enter the double distance measurements ", kAnnounce);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        d.Prompt(std::string("Double Distance Measurements, ") + star,
                 "Enter the first reading (in mm) " + std::to_string(i + 1), pairs[i].first);
        d.Prompt(std::string("Double Distance Measurements, ") + star,
                 "Enter the second reading (in mm) " + std::to_string(i + 1), pairs[i].second);
    }
}

class Calibration : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmCalibration form;
    ScriptedDialogs dialogs;

    void Fields(const char* pa1, const char* sep1, const char* n1, const char* pa2,
                const char* sep2, const char* n2) {
        form.edtCalbPAa.Type(pa1);
        form.edtCalbSepA.Type(sep1);
        form.edtNumMeasA.Type(n1);
        form.edtCalbPAb.Type(pa2);
        form.edtCalbSepB.Type(sep2);
        form.edtNumMeasB.Type(n2);
    }
    Lines Results() const {
        return {form.lblMeanAngle.Caption(), form.lblStDvAngle.Caption(),
                form.lblMeanScale.Caption(), form.lblStDvScale.Caption()};
    }
    bool FileWritten() const { return std::filesystem::exists(MicrometerFilePath()); }
};

TEST_F(Calibration, TwoStarsGiveOrientationAndScale) {
    Fields("100", "10", "1", "50", "20", "1");
    ScriptStar(dialogs, "first", {"99.5"}, {{"12.20", "12.00"}});
    ScriptStar(dialogs, "second", {"49.3"}, {{"5.5", "5.0"}});
    form.btnCalibrate.Click();
    dialogs.ExpectDone();

    EXPECT_EQ(Results(), (Lines{"0.600", "0.141", "90.000", "14.142"}));
    EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), "0.600\r\n0.141\r\n90.000\r\n14.142\r\n");
    EXPECT_EQ(form.memPAa.Lines(), Lines{"99.500"});
    EXPECT_EQ(form.memSep1a.Lines(), Lines{"12.200"});
    EXPECT_EQ(form.memSep2a.Lines(), Lines{"12.000"});
    EXPECT_EQ(form.memPAb.Lines(), Lines{"49.300"});
    EXPECT_EQ(form.memSep1b.Lines(), Lines{"5.500"});
    EXPECT_EQ(form.memSep2b.Lines(), Lines{"5.000"});

    // A second calibration appends below the first and replaces the file.
    ScriptStar(dialogs, "first", {"100.5"}, {{"12.00", "12.20"}});
    ScriptStar(dialogs, "second", {"50.5"}, {{"5.0", "5.5"}});
    form.btnCalibrate.Click();
    EXPECT_EQ(form.memPAa.Lines(), (Lines{"99.500", "100.500"}));
    EXPECT_EQ(form.memSep2b.Lines(), (Lines{"5.000", "5.500"}));
    EXPECT_EQ(Results(), (Lines{"-0.500", "0.000", "90.000", "14.142"}));
    EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), "-0.500\r\n0.000\r\n90.000\r\n14.142\r\n");
}

TEST_F(Calibration, TheStarsArePooledReadingByReading) {
    // One reading of the first star and three of the second count as four
    // measurements of the one micrometer.
    Fields("100", "10", "1", "359", "20", "3");
    ScriptStar(dialogs, "first", {"100"}, {{"10", "10.2"}});
    ScriptStar(dialogs, "second", {"1", "359", "358"},
               {{"10", "10.5"}, {"10.5", "10"}, {"0", "0.5"}});
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    // Orientation values 0, -2, 0 and 1: catalogue 359 read as 1 is -2, not
    // 358. Scales 100 and three times 80.
    EXPECT_EQ(Results(), (Lines{"-0.250", "1.258", "85.000", "10.000"}));
    EXPECT_EQ(form.memPAa.Lines(), Lines{"100.000"});
    EXPECT_EQ(form.memPAb.Lines(), (Lines{"1.000", "359.000", "358.000"}));
}

// Each orientation value is taken the short way round the circle; values
// that do not cross the half turn give what they always gave.
TEST_F(Calibration, OrientationValuesLieWithinHalfATurn) {
    const struct {
        const char* name;
        const char* angle1;
        const char* reading1;
        const char* angle2;
        const char* reading2;
        const char* mean;
        const char* deviation;
    } cases[] = {
        {"catalogue 1.0 read as 359.5 is +1.5", "1.0", "359.5", "359.5", "358.5", "1.250", "0.354"},
        {"catalogue 359.5 read as 0.5 is -1", "359.5", "0.5", "0.5", "1", "-0.750", "0.354"},
        {"no crossing", "100", "99.5", "50", "49.3", "0.600", "0.141"},
        {"no crossing, either sign", "10", "20", "200", "190", "0.000", "14.142"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs script;
        Fields(c.angle1, "10", "1", c.angle2, "20", "1");
        ScriptStar(script, "first", {c.reading1}, {{"12.20", "12.00"}});
        ScriptStar(script, "second", {c.reading2}, {{"5.5", "5.0"}});
        form.btnCalibrate.Click();
        script.ExpectDone();
        EXPECT_EQ(Results(), (Lines{c.mean, c.deviation, "90.000", "14.142"}));
        EXPECT_EQ(ReadFileBytes(MicrometerFilePath()),
                  std::string(c.mean) + "\r\n" + c.deviation + "\r\n90.000\r\n14.142\r\n");
    }
    EXPECT_EQ(form.memPAa.Lines(), (Lines{"359.500", "0.500", "99.500", "20.000"}))
        << "the readings are listed as typed";
}

TEST_F(Calibration, TheLabelsAndTheFileAreTheSameInAnyLocale) {
    testing::ForeignLocale locale;
    ASSERT_TRUE(locale.Active());
    Fields("100", "10", "1", "50", "20", "1");
    ScriptStar(dialogs, "first", {"99.5"}, {{"12.20", "12.00"}});
    ScriptStar(dialogs, "second", {"49.3"}, {{"5.5", "5.0"}});
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Results(), (Lines{"0.600", "0.141", "90.000", "14.142"}));
    EXPECT_EQ(ReadFileBytes(MicrometerFilePath()), "0.600\r\n0.141\r\n90.000\r\n14.142\r\n");
    EXPECT_EQ(form.memSep1a.Lines(), Lines{"12.200"});
}

// The guidance boxes before the prompts, until the observer ticks "Do not
// show these again": then the prompts alone, their captions naming the star
// and the reading, in this window and the next one opened; the command
// brings the boxes back.
TEST_F(Calibration, TheGuidanceIsHiddenWhenTickedAndShownAgainOnCommand) {
    Fields("100", "10", "1", "50", "20", "1");
    EXPECT_FALSE(form.cmdShowGuidance.Enabled());
    dialogs.Guidance("Enter the measurements for the first calibration star. ", kAnnounce, true)
        .Prompt(kPA, "Enter position angle reading (in deg) 1", "99.5")
        .Prompt(kDD, "Enter the first reading (in mm) 1", "12.20")
        .Prompt(kDD, "Enter the second reading (in mm) 1", "12.00")
        .Prompt("Position Angle Measurements, Second Star",
                "Enter position angle reading (in deg) 1", "49.3")
        .Prompt("Double Distance Measurements, Second Star", "Enter the first reading (in mm) 1",
                "5.5")
        .Prompt("Double Distance Measurements, Second Star", "Enter the second reading (in mm) 1",
                "5.0");
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Results(), (Lines{"0.600", "0.141", "90.000", "14.142"}));
    EXPECT_TRUE(form.cmdShowGuidance.Enabled());
    EXPECT_EQ(ReadFileBytes(ui::HiddenGuidanceFilePath()), "filarcal\n");

    TfrmCalibration next;
    EXPECT_TRUE(next.cmdShowGuidance.Enabled());
    next.cmdShowGuidance.Run();
    EXPECT_FALSE(next.cmdShowGuidance.Enabled());
    EXPECT_FALSE(ui::GuidanceHidden("filarcal"));
    ScriptStar(dialogs, "first", {"99.5"}, {{"12.20", "12.00"}});
    ScriptStar(dialogs, "second", {"49.3"}, {{"5.5", "5.0"}});
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
}

TEST_F(Calibration, APairIsListedOnOneRowOnlyWhenBothReadingsAreIn) {
    Fields("100", "10", "2", "50", "20", "1");
    ScriptStar(dialogs, "first", {"99.5", "99.7"}, {{"12.20", "12.00"}});
    dialogs.Prompt(kDD, "Enter the first reading (in mm) 2", "11.9")
        .Cancel(kDD, "Enter the second reading (in mm) 2");
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.memSep1a.Lines(), Lines{"12.200"});
    EXPECT_EQ(form.memSep2a.Lines(), Lines{"12.000"});
}

TEST_F(Calibration, AnEqualPairIsAskedAgain) {
    Fields("100", "10", "1", "50", "20", "1");
    ScriptStar(dialogs, "first", {"99.5"}, {});
    dialogs.Prompt(kDD, "Enter the first reading (in mm) 1", "12,20")
        .Message("'12,20' is not a valid number. ", "Input Error")
        .Prompt(kDD, "Enter the first reading (in mm) 1", "12.20")
        .Prompt(kDD, "Enter the second reading (in mm) 1", "12.2")
        .Message("The two double distance readings can not be the same. ",
                 "Potential division by zero error")
        .Prompt(kDD, "Enter the first reading (in mm) 1", "12.20")
        .Prompt(kDD, "Enter the second reading (in mm) 1", "12.00");
    ScriptStar(dialogs, "second", {"49.3"}, {{"5.5", "5.0"}});
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.memSep1a.Lines(), Lines{"12.200"}) << "the refused pair is not listed";
    EXPECT_EQ(Results(), (Lines{"0.600", "0.141", "90.000", "14.142"}));
}

// Two readings one unit of the last place apart (0 and the smallest double)
// are not equal, yet half their difference is 0: the pair would divide the
// separation by zero, so it is asked again like an equal pair.
TEST_F(Calibration, APairTooCloseToHalveIsAskedAgain) {
    Fields("100", "10", "1", "50", "20", "1");
    ScriptStar(dialogs, "first", {"99.5"}, {});
    dialogs.Prompt(kDD, "Enter the first reading (in mm) 1", "1e-400")
        .Prompt(kDD, "Enter the second reading (in mm) 1", "4.9406564584124654e-324")
        .Message("The two double distance readings can not be the same. ",
                 "Potential division by zero error")
        .Prompt(kDD, "Enter the first reading (in mm) 1", "12.20")
        .Prompt(kDD, "Enter the second reading (in mm) 1", "12.00");
    ScriptStar(dialogs, "second", {"49.3"}, {{"5.5", "5.0"}});
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.memSep1a.Lines(), Lines{"12.200"}) << "the refused pair is not listed";
    EXPECT_EQ(Results(), (Lines{"0.600", "0.141", "90.000", "14.142"}));
}

TEST_F(Calibration, CancelEndsTheClickAndKeepsTheReadingsListed) {
    Fields("100", "10", "2", "50", "20", "1");
    ScriptStar(dialogs, "first", {"99.5", "99.7"}, {});
    dialogs.Prompt(kDD, "Enter the first reading (in mm) 1", "12.2")
        .Cancel(kDD, "Enter the second reading (in mm) 1");
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.memPAa.Lines(), (Lines{"99.500", "99.700"}));
    EXPECT_TRUE(form.memSep1a.Lines().empty());
    EXPECT_EQ(Results(), (Lines{"", "", "", ""}));
    EXPECT_FALSE(FileWritten());
}

TEST_F(Calibration, ZeroAndNegativeCountsAreRefusedBeforeAnything) {
    const struct {
        const char* n1;
        const char* n2;
        const char* text;
    } cases[] = {
        {"2", "-2", "The number of measurements can not be negative. "},
        {"-1", "3", "The number of measurements can not be negative. "},
        {"0", "", "The number of measurements can not be zero. "},
        {"1", "0", "The number of measurements can not be zero. "},
        {"0", "4", "The number of measurements can not be zero. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.n1) + " and " + c.n2);
        ScriptedDialogs script;
        Fields("100", "10", c.n1, "50", "20", c.n2);
        script.Message(c.text, "Input Error");
        form.btnCalibrate.Click();
        script.ExpectDone();
    }
    EXPECT_TRUE(form.memPAa.Lines().empty());
    EXPECT_EQ(Results(), (Lines{"", "", "", ""}));
    EXPECT_FALSE(FileWritten());
}

TEST_F(Calibration, AnEmptyReadingIsAskedAgainAndNeverWritten) {
    Fields("100", "10", "1", "50", "20", "1");
    dialogs.Message("Enter the measurements for the first calibration star. ", kAnnounce)
        .Message("Enter the position angle readings. ", kAnnounce)
        .Prompt(kPA, "Enter position angle reading (in deg) 1", "")
        .Message(kEmptyReading, "Input Error")
        .Prompt(kPA, "Enter position angle reading (in deg) 1", "99.5")
        .Message("Enter the double distance measurements ", kAnnounce)
        .Prompt(kDD, "Enter the first reading (in mm) 1", "12.20")
        .Prompt(kDD, "Enter the second reading (in mm) 1", " ")
        .Message(kEmptyReading, "Input Error")
        .Cancel(kDD, "Enter the second reading (in mm) 1");
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.memPAa.Lines(), Lines{"99.500"});
    EXPECT_FALSE(FileWritten());
}

TEST_F(Calibration, AFieldThatIsNotANumberIsRefused) {
    Fields("100", "10", "1.5", "50", "20", "1");
    dialogs.Message("'1.5' is not a valid whole number. ", "Input Error");
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    Fields("1OO", "10", "1", "50", "20", "1");
    dialogs.Message("'1OO' is not a valid number. ", "Input Error");
    form.btnCalibrate.Click();
    EXPECT_FALSE(FileWritten());
}

TEST_F(Calibration, ScalesEqualInTheoryGiveADeviationOfZero) {
    // 10" over a pair 0.2 mm apart and 20" over 0.4 mm are both 100"/mm, but
    // the differences of the screw readings are not exact in binary.
    Fields("10", "10", "1", "10", "20", "1");
    ScriptStar(dialogs, "first", {"10"}, {{"12.3", "12.1"}});
    ScriptStar(dialogs, "second", {"10"}, {{"7.7", "7.3"}});
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblStDvAngle.Caption(), "0.000");
    EXPECT_EQ(form.lblStDvScale.Caption(), "0.000");
    EXPECT_TRUE(FileWritten());
}

TEST_F(Calibration, AFileThatCannotBeWrittenReachesTheDefaultErrorBox) {
    testing::WriteFileBytes(home.Root() / "data", "a file where the data folder should be");
    Fields("100", "10", "1", "50", "20", "1");
    ScriptStar(dialogs, "first", {"99.5"}, {{"12.20", "12.00"}});
    ScriptStar(dialogs, "second", {"49.3"}, {{"5.5", "5.0"}});
    dialogs.Error("Invalid filename.", "filarcal");
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Results(), (Lines{"0.600", "0.141", "90.000", "14.142"})) << "shown before the write";
}

TEST_F(Calibration, AnOverflowReachesTheDefaultErrorBox) {
    Fields("1e308", "1e308", "2", "0", "0", "1");
    dialogs.Message("Enter the measurements for the first calibration star. ", kAnnounce)
        .Message("Enter the position angle readings. ", kAnnounce)
        .Prompt(kPA, "Enter position angle reading (in deg) 1", "-1e308")
        .Error("Floating point overflow.", "filarcal");
    form.btnCalibrate.Click();
    dialogs.ExpectDone();
    EXPECT_TRUE(form.memPAa.Lines().empty());
}

TEST_F(Calibration, QuitEndsTheProgram) {
    form.btnQuit.Click();
    EXPECT_TRUE(form.Terminated());
}

}  // namespace
}  // namespace dscalc
