#include "angleshift/frmprecession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/sky/current_pair.h"
#include "common/testing/scripted_dialogs.h"

namespace dscalc {
namespace {

using testing::ScriptedDialogs;

struct Star {
    const char* raHours = "06";
    const char* raMinutes = "00";
    const char* raSeconds = "00";
    const char* decDegrees = "00";
    const char* decMinutes = "00";
    const char* decSeconds = "00";
    const char* properMotion = "0";
    const char* positionAngle = "100";
    const char* initialDate = "1900";
    const char* finalDate = "2000";
};

class Precession : public ::testing::Test {
protected:
    TfrmPrecession form;

    void Enter(const Star& s) {
        form.edtRAhr.Type(s.raHours);
        form.edtRAmin.Type(s.raMinutes);
        form.edtRasec.Type(s.raSeconds);
        form.edtDecDeg.Type(s.decDegrees);
        form.edtDecMin.Type(s.decMinutes);
        form.edtDecSec.Type(s.decSeconds);
        form.edtPM.Type(s.properMotion);
        form.edtInitPA.Type(s.positionAngle);
        form.edtInitEp.Type(s.initialDate);
        form.edtFinlEp.Type(s.finalDate);
    }
    std::string PrecessQuietly(const Star& s) {
        Enter(s);
        ScriptedDialogs none;
        form.btnPrecess.Click();
        none.ExpectDone();
        return form.lblCpa.Caption();
    }
};

TEST_F(Precession, PositionAngleAtTheFinalDate) {
    EXPECT_EQ(form.lblCpa.Caption(), "");
    EXPECT_EQ(PrecessQuietly({}), "100.557");
    EXPECT_EQ(PrecessQuietly({.decDegrees = "60"}), "101.113");
    // Forward and back again is the identity to the shown digit.
    EXPECT_EQ(PrecessQuietly({.decDegrees = "60",
                              .positionAngle = "101.113",
                              .initialDate = "2000",
                              .finalDate = "1900"}),
              "100.000");
    // On the equator the proper motion does not turn north.
    EXPECT_EQ(PrecessQuietly({.properMotion = "1000000"}), "100.557");
}

// Equal dates: no precession, the entered angle within one turn, never 360
// and never negative.
TEST_F(Precession, EqualDatesGiveTheAngleWithinOneTurn) {
    const struct {
        const char* entered;
        const char* shown;
    } cases[] = {{"30", "30.000"},  {"-30", "330.000"}, {"360", "0.000"},     {"725", "5.000"},
                 {"-360", "0.000"}, {"", "0.000"},      {"359.9999", "0.000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        EXPECT_EQ(PrecessQuietly({.decDegrees = "45",
                                  .properMotion = "500",
                                  .positionAngle = c.entered,
                                  .initialDate = "1950",
                                  .finalDate = "1950"}),
                  c.shown);
    }
    // At either pole too: north there does not turn over.
    for (const char* pole : {"90", "-90"}) {
        SCOPED_TRACE(pole);
        EXPECT_EQ(PrecessQuietly({.decDegrees = pole,
                                  .positionAngle = "30",
                                  .initialDate = "2000",
                                  .finalDate = "2000"}),
                  "30.000");
    }
}

// The declination's sign is the first non-blank character of the degrees
// text; a large proper motion makes it show in the result.
TEST_F(Precession, DeclinationSignFromTheDegreesText) {
    auto withDeclination = [this](const char* d, const char* m) {
        return PrecessQuietly({.decDegrees = d, .decMinutes = m, .properMotion = "1000000"});
    };
    const std::string south = withDeclination("-0.5", "0");
    const std::string north = withDeclination("0.5", "0");
    ASSERT_NE(south, north);
    EXPECT_EQ(withDeclination("-0", "30"), south);
    EXPECT_EQ(withDeclination("  -00", "30"), south);
    EXPECT_EQ(withDeclination("0", "30"), north);
    // The minus of an exponent is no sign.
    EXPECT_EQ(withDeclination("5e-1", "0"), north);
}

TEST_F(Precession, RefusedReadingsShowOneBoxAndNoResult) {
    constexpr const char* kCaption = " Input Error";
    const struct {
        const char* name;
        Star star;
        const char* text;
        const char* caption;
    } cases[] = {
        // Each field within its range, but together past a pole.
        {"past the north pole",
         {.decDegrees = "90", .decMinutes = "30"},
         "The declination must lie between -90 and +90 degrees. ",
         kCaption},
        {"past the south pole",
         {.decDegrees = "-90", .decSeconds = "0.001"},
         "The declination must lie between -90 and +90 degrees. ",
         kCaption},
        {"24 hours",
         {.raHours = "24", .raMinutes = "0", .raSeconds = "0"},
         "The hour value must be less than 24. ",
         kCaption},
        {"past 24 hours, minutes not read",
         {.raHours = "24.5", .raMinutes = "75"},
         "The hour value must be less than 24. ",
         kCaption},
        {"negative hours",
         {.raHours = "-1"},
         "The hour value must be greater than or equal to zero. ",
         kCaption},
        {"60 minutes of time",
         {.raMinutes = "60"},
         "The minute value must be less than 60. ",
         kCaption},
        {"negative minutes of time",
         {.raMinutes = "-1", .raSeconds = "75"},
         "The minute value can not be less than zero. ",
         kCaption},
        {"60 seconds of time",
         {.raSeconds = "60"},
         "The seconds value must be less than 60. ",
         kCaption},
        {"negative seconds of time",
         {.raSeconds = "-0.5"},
         "The seconds value can not be less than zero. ",
         kCaption},
        {"right ascension first",
         {.raHours = "25", .decDegrees = "95"},
         "The hour value must be less than 24. ",
         kCaption},
        {"hours not a number",
         {.raHours = "6h", .decDegrees = "95"},
         "'6h' is not a valid number. ",
         "Input Error"},
        {"past 90 degrees",
         {.decDegrees = "91", .decMinutes = "75"},
         "The degree value must lie between -90 and +90. ",
         kCaption},
        {"past -90 degrees",
         {.decDegrees = "-90.5"},
         "The degree value must lie between -90 and +90. ",
         kCaption},
        {"60 minutes of arc",
         {.decMinutes = "60"},
         "The minute value must be less than 60. ",
         kCaption},
        {"negative minutes of arc",
         {.decMinutes = "-1"},
         "The minute value can not be less than zero. ",
         kCaption},
        {"60 seconds of arc",
         {.decSeconds = "60"},
         "The seconds value must be less than 60. ",
         kCaption},
        {"negative seconds of arc",
         {.decSeconds = "-1"},
         "The seconds value can not be less than zero. ",
         kCaption},
        {"proper motion not a number",
         {.properMotion = "1,5"},
         "'1,5' is not a valid number. ",
         "Input Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(PrecessQuietly({}), "100.557");
        Enter(c.star);
        ScriptedDialogs dialogs;
        dialogs.Message(c.text, c.caption);
        form.btnPrecess.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(form.lblCpa.Caption(), "") << "emptied at the start of the click";
    }
}

TEST_F(Precession, AFaultLeavesTheResultEmpty) {
    ASSERT_EQ(PrecessQuietly({}), "100.557");
    Enter({.finalDate = "1e300"});
    ScriptedDialogs dialogs;
    dialogs.Error("Floating point overflow.", "angleshift");
    form.btnPrecess.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblCpa.Caption(), "");
}

// The pair chosen in Double Stars Tonight: said, and its J2000 position in
// the empty fields; none chosen, or the file damaged, fills nothing.
TEST(PrecessionCurrentPair, ItsPositionFillsTheEmptyFields) {
    testing::TemporaryDataHome home;
    {
        TfrmPrecession none;
        EXPECT_EQ(none.lblCurrent.Caption(), "");
        EXPECT_EQ(none.edtRAhr.Text(), "");
    }
    WriteCurrentPair({"12417-0127", "STF1670 AB", "12 41 41.5", "-00 26 57", "-615", "61"});
    TfrmPrecession form;
    EXPECT_EQ(
        form.lblCurrent.Caption(),
        "Current pair: STF1670 AB (WDS 12417-0127); its position and proper motion filled in");
    EXPECT_EQ(
        (std::vector<std::string>{form.edtRAhr.Text(), form.edtRAmin.Text(), form.edtRasec.Text(),
                                  form.edtDecDeg.Text(), form.edtDecMin.Text(),
                                  form.edtDecSec.Text(), form.edtPM.Text()}),
        (std::vector<std::string>{"12", "41", "41.5", "-00", "26", "57", "-615"}));
    // A pair without a proper motion fills only the position.
    WriteCurrentPair({"12417-0127", "STF1670 AB", "12 41 41.5", "-00 26 57"});
    TfrmPrecession noMotion;
    EXPECT_EQ(noMotion.edtPM.Text(), "");
    EXPECT_EQ(noMotion.lblCurrent.Caption(),
              "Current pair: STF1670 AB (WDS 12417-0127); its position filled in");

    testing::WriteFileBytes(CurrentPairFilePath(), "wds,discoverer\r\n\"12417");
    TfrmPrecession damaged;
    EXPECT_EQ(damaged.lblCurrent.Caption(),
              "The current-pair file does not read; it is ignored until the next choice.");
    EXPECT_EQ(damaged.edtRAhr.Text(), "");
}

}  // namespace
}  // namespace dscalc
