#include "zenithtool/frmzenith.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/angles.h"
#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/sky/current_pair.h"
#include "common/sky/precession.h"
#include "common/testing/scripted_dialogs.h"
#include "common/timescales.h"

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

constexpr const char* kSite = "51.50000\r\n0.00000\r\n0.0\r\n0\r\n";
constexpr const char* kLow = " z > 75\u00b0";

// The sixteen fields, in the order of the window's rows.
struct Measure {
    const char* year = "2000";
    const char* month = "1";
    const char* day = "1";
    const char* hour = "12";
    const char* minute = "0";
    const char* second = "0";
    const char* raH = "0";
    const char* raM = "0";
    const char* raS = "0";
    const char* decD = "0";
    const char* decM = "0";
    const char* decS = "0";
    const char* temperature = "10";
    const char* pressure = "1013.25";
    const char* positionAngle = "45";
    const char* separation = "10";
};

// The examples of the observer's handbook page for this program.
const Measure kHigh{.hour = "22",
                    .raH = "3",
                    .decD = "40",
                    .temperature = "0",
                    .pressure = "1000",
                    .positionAngle = "120",
                    .separation = "5"};
const Measure kLowInTheWest{.raH = "12", .decD = "20"};
const Measure kOnTheMeridian{.raH = "18", .raM = "41", .raS = "49.7", .decD = "60"};

class Zenith : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmZenith form;
    ScriptedDialogs dialogs;

    void SetUp() override { WriteFileBytes(LocationFilePath(), kSite); }
    void Enter(const Measure& m) {
        form.edtYear.Type(m.year);
        form.edtMonth.Type(m.month);
        form.edtDay.Type(m.day);
        form.edtHour.Type(m.hour);
        form.edtMin.Type(m.minute);
        form.edtSec.Type(m.second);
        form.edtRAh.Type(m.raH);
        form.edtRAm.Type(m.raM);
        form.edtRAs.Type(m.raS);
        form.edtDecD.Type(m.decD);
        form.edtDecM.Type(m.decM);
        form.edtDecS.Type(m.decS);
        form.edtTemp.Type(m.temperature);
        form.edtPres.Type(m.pressure);
        form.edtPA.Type(m.positionAngle);
        form.edtSep.Type(m.separation);
    }
    // Parallactic angle, field rotation, epoch, zenith distance, corrected
    // position angle and separation.
    Lines Results() const {
        return {form.lblPara.Caption(), form.lblRFR.Caption(),   form.lblBE.Caption(),
                form.lblZ.Caption(),    form.lblCorPA.Caption(), form.lblCorSep.Caption()};
    }
    Lines Calculate(const Measure& m) {
        Enter(m);
        form.btnCalc.Click();
        return Results();
    }
};

TEST_F(Zenith, TheHandbookExamples) {
    EXPECT_EQ(Calculate(kHigh),
              (Lines{"48.598", "9.921", "2000.0024", "21.222", "119.995", "5.001"}));
    // Low in the sky the correction is not made, and the zenith distance is
    // the one computed without refraction.
    EXPECT_EQ(Calculate(kLowInTheWest),
              (Lines{"38.339", "-3.321", "2000.0013", "80.706", kLow, kLow}));
    EXPECT_EQ(Calculate(kOnTheMeridian),
              (Lines{"180.000", "-63.174", "2000.0013", "8.498", "45.000", "10.003"}));
}

TEST_F(Zenith, TheThreeWarningsLetTheCalculationGoOn) {
    Measure m = kHigh;
    m.separation = "-2";
    m.temperature = "-273.17";
    m.pressure = "-1";
    dialogs.Message("This is a negative separation! ", "Data Error")
        .Message("This temperature is below absolute zero! ", "Data Error")
        .Message("This is a negative air pressure. ", "Data Error");
    const Lines results = Calculate(m);
    dialogs.ExpectDone();
    for (const std::string& r : results) EXPECT_NE(r, "");
    EXPECT_EQ(results[0], "48.598");
    EXPECT_EQ(results[5].substr(0, 2), "-2");

    // At -273.16 °C there is no warning.
    m = kHigh;
    m.temperature = "-273.16";
    EXPECT_EQ(Calculate(m)[0], "48.598");

    // At -273 °C the temperature factor divides by zero, once the field
    // rotation is written.
    m.temperature = "-273";
    dialogs.Error("Floating point division by zero.", "zenithtool");
    EXPECT_EQ(Calculate(m), (Lines{"", "9.921", "", "", "", ""}));
}

TEST_F(Zenith, RefusedReadingsEndTheClickWithTheirBoxes) {
    Calculate(kHigh);
    Measure m = kHigh;
    m.month = "2";
    m.day = "30";
    m.hour = "24.5";
    m.raM = "60";
    m.decD = "91";
    dialogs.Message("February has no more than 29 days in this year. ", "Input Error")
        .Message("The hour value should be less than 24. ", " Input Error")
        .Message("The minute value should be less than 60. ", " Input Error")
        .Message("The degree value must lie between -90 and +90. ", " Input Error");
    EXPECT_EQ(Calculate(m), (Lines{"", "", "", "", "", ""}));
    dialogs.ExpectDone();

    m = kHigh;
    m.positionAngle = "12,5";
    dialogs.Message("'12,5' is not a valid number. ", "Input Error");
    EXPECT_EQ(Calculate(m), (Lines{"", "", "", "", "", ""}));
}

TEST_F(Zenith, TheLocationFile) {
    // Missing: the box, and not a field is read.
    std::filesystem::remove(LocationFilePath());
    Measure m = kHigh;
    m.month = "13";
    dialogs.Message("Geographical location file missing. " + LocationAdvice(kIsMissing),
                    "File not found.");
    EXPECT_EQ(Calculate(m), (Lines{"", "", "", "", "", ""}));
    dialogs.ExpectDone();

    // A daylight saving that is not a number counts as missing.
    WriteFileBytes(LocationFilePath(), "51.50000\r\n0.00000\r\n0.0\r\nyes\r\n");
    dialogs.Message("Geographical location file missing. " + LocationAdvice(kIsDamaged),
                    "File not found.");
    EXPECT_EQ(Calculate(kHigh), (Lines{"", "", "", "", "", ""}));
    dialogs.ExpectDone();

    // Each line is read whole, whatever its length: the latitude 5.15000000e1
    // is 51.5, never its first ten characters 5.15000000.
    WriteFileBytes(LocationFilePath(), "5.15000000e1\r\n0.00000\r\n0.0\r\n0\r\n");
    EXPECT_EQ(Calculate(kHigh)[0], "48.598");
    // A word after the daylight saving is no longer passed over, and a blank
    // fourth line is no daylight saving even with a number below it.
    WriteFileBytes(LocationFilePath(), "51.50000\r\n0.00000\r\n0.0\r\n1 h\r\n");
    dialogs.Message("Geographical location file missing. " + LocationAdvice(kIsDamaged),
                    "File not found.");
    EXPECT_EQ(Calculate(kHigh), (Lines{"", "", "", "", "", ""}));
    dialogs.ExpectDone();
    WriteFileBytes(LocationFilePath(), "51.50000\r\n0.00000\r\n0.0\r\n\r\n1\r\n");
    EXPECT_EQ(Calculate(kHigh)[0], "48.598");

    // Lines missing at the end read as 0: zone and daylight saving 0.
    WriteFileBytes(LocationFilePath(), "51.50000\r\n0.00000\r\n");
    EXPECT_EQ(Calculate(kHigh)[0], "48.598");

    // An hour of daylight saving takes 0 h 30 m on 2 January back to 23 h 30 m
    // UT on the 1st.
    WriteFileBytes(LocationFilePath(), "51.50000\r\n0.00000\r\n0.0\r\n1\r\n");
    Measure saving = kHigh;
    saving.day = "2";
    saving.hour = "0";
    saving.minute = "30";
    const Lines withSaving = Calculate(saving);
    WriteFileBytes(LocationFilePath(), kSite);
    Measure plain = kHigh;
    plain.hour = "23";
    plain.minute = "30";
    EXPECT_EQ(withSaving, Calculate(plain));
}

TEST_F(Zenith, AStarNextToTheZenithGivesResults) {
    // The meridian example's sidereal time, at the site's latitude and ten
    // seconds of arc south of it: the star passes the zenith so close that
    // the field turns faster than can be shown.
    Measure m = kOnTheMeridian;
    m.decD = "51";
    m.decM = "29";
    m.decS = "50";
    EXPECT_EQ(Calculate(m), (Lines{"359.493", "HIGH", "2000.0013", "0.003", "45.000", "10.003"}));

    // At the zenith's own declination, within a twentieth of a second of
    // time of the meridian: every result, and a rate near -7.5 sin φ, the
    // limit along that declination.
    m.decS = "0";
    m.decM = "30";
    const Lines results = Calculate(m);
    EXPECT_EQ(Lines(results.begin() + 1, results.end()),
              (Lines{"-5.870", "2000.0013", "0.000", "45.000", "10.003"}));
    const double q = ParseNumber(results[0]).value();
    EXPECT_TRUE(q >= 0.0 && q < 360.0) << results[0];
}

// A result that rounds to zero is shown as 0.000, never -0.000: at a pole
// the field does not turn, whatever the star; a separation typed as -0 stays
// 0 after the correction.
TEST_F(Zenith, NoResultShowsMinusZero) {
    const auto minusZero = [](const std::string& text) {
        return text.find('-') != std::string::npos && ParseNumber(text) == 0.0;
    };
    const struct {
        const char* site;
        const char* hour;
        const char* raH;
        const char* decD;
    } poles[] = {
        {"90.00000\r\n0.00000\r\n0.0\r\n0\r\n", "22", "3", "40"},
        {"90.00000\r\n0.00000\r\n0.0\r\n0\r\n", "12", "0", "85"},
        {"90.00000\r\n0.00000\r\n0.0\r\n0\r\n", "3", "17", "60"},
        {"90.00000\r\n-71.50000\r\n-5.0\r\n1\r\n", "1", "9", "30"},
        {"-90.00000\r\n0.00000\r\n0.0\r\n0\r\n", "22", "3", "-40"},
        {"-90.00000\r\n150.00000\r\n10.0\r\n0\r\n", "4", "21", "-70"},
    };
    for (const auto& pole : poles) {
        SCOPED_TRACE(std::string(pole.site) + " " + pole.hour + " " + pole.raH + " " + pole.decD);
        WriteFileBytes(LocationFilePath(), pole.site);
        Measure m = kHigh;
        m.hour = pole.hour;
        m.raH = pole.raH;
        m.decD = pole.decD;
        const Lines results = Calculate(m);
        EXPECT_EQ(results[1], "0.000");
        for (const std::string& r : results) EXPECT_FALSE(minusZero(r)) << r;
    }

    WriteFileBytes(LocationFilePath(), kSite);
    const struct {
        const char* separation;
        bool warned;
    } separations[] = {{"-0", false}, {"-0.0", false}, {"-0.0004", true}};
    for (const auto& c : separations) {
        SCOPED_TRACE(c.separation);
        Measure m = kHigh;
        m.separation = c.separation;
        if (c.warned) dialogs.Message("This is a negative separation! ", "Data Error");
        EXPECT_EQ(Calculate(m)[5], "0.000");
        dialogs.ExpectDone();
    }
}

TEST_F(Zenith, TheCorrectedPositionAngleStaysWithinOneTurn) {
    // The high example turns the pair by about -0.005°.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"0", "359.997"},      {"0.004", "0.001"},  {"360", "359.997"},
        {"-0.001", "359.996"}, {"720.01", "0.007"},
    };
    Measure m = kHigh;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m.positionAngle = c.typed;
        EXPECT_EQ(Calculate(m)[4], c.shown);
    }

    // Corrected values a hair either side of north: never "-0.000", never
    // "360.000".
    for (int i = -200; i <= 200; ++i) {
        char typed[32];
        std::snprintf(typed, sizeof typed, "%.5f", i * 0.0001);
        SCOPED_TRACE(typed);
        m.positionAngle = typed;
        const std::string shown = Calculate(m)[4];
        const double value = ParseNumber(shown).value();
        EXPECT_TRUE(value >= 0.0 && value < 360.0);
        EXPECT_EQ(shown.find('-'), std::string::npos);
    }

    // At the poles the turn of north grows without bound; what is shown
    // stays a position angle.
    const struct {
        const char* site;
        const char* declination;
    } poles[] = {{kSite, "90"}, {"-51.50000\r\n0.00000\r\n0.0\r\n0\r\n", "-90"}};
    for (const auto& pole : poles) {
        SCOPED_TRACE(pole.declination);
        WriteFileBytes(LocationFilePath(), pole.site);
        m = kHigh;
        m.decD = pole.declination;
        const std::string shown = Calculate(m)[4];
        const double value = ParseNumber(shown).value();
        EXPECT_TRUE(value >= 0.0 && value < 360.0) << shown;
        EXPECT_EQ(shown.find('-'), std::string::npos);
    }
}

// The pair chosen in Double Stars Tonight: said, and its J2000 position in
// the empty fields at the start.
TEST(ZenithCurrentPair, ItsPositionFillsTheEmptyFields) {
    testing::TemporaryDataHome home;
    WriteCurrentPair({"07346+3153", "STF1110 AB", "07 34 35.9", "+31 53 18"});
    TfrmZenith form;
    EXPECT_EQ(form.lblCurrent.Caption(),
              "Current pair: STF1110 AB (WDS 07346+3153); its position filled in\n"
              "Its J2000 place is carried to the date of the measure.");
    EXPECT_EQ((Lines{form.edtRAh.Text(), form.edtRAm.Text(), form.edtRAs.Text(),
                     form.edtDecD.Text(), form.edtDecM.Text(), form.edtDecS.Text()}),
              (Lines{"07", "34", "35.9", "+31", "53", "18"}));
}

// Castor, 2026-03-15 21:00 UT: the catalogue's J2000 place, filled in from
// the current pair, is carried to the date before the geometry is worked
// out; a place typed, or the filled one changed, is of the date as it stands.
TEST(ZenithCurrentPair, ItsJ2000PlaceIsCarriedToTheDateOfTheMeasure) {
    testing::TemporaryDataHome home;
    WriteFileBytes(LocationFilePath(), kSite);
    const Lines j2000 = {"07", "34", "35.9", "+31", "53", "18"};
    const double jd = JulianDate(2026, 3, 15, 21.0).Value();
    const EquatorialPlace ofDate =
        PlaceOfDate(7 + 34 / 60.0 + 35.9 / 3600, 31 + 53 / 60.0 + 18 / 3600.0, jd);
    const double raMinutes = (ofDate.rightAscension - 7) * 60;
    const double decMinutes = (ofDate.declination - 31) * 60;
    const Lines typedOfDate = {"7",
                               FormatFixed(std::floor(raMinutes), 0, 0),
                               FormatFixed((raMinutes - std::floor(raMinutes)) * 60, 0, 6),
                               "31",
                               FormatFixed(std::floor(decMinutes), 0, 0),
                               FormatFixed((decMinutes - std::floor(decMinutes)) * 60, 0, 5)};
    // The results of a form whose place fields end as `place`, typed over
    // what the window filled in (nothing typed where `place` is empty).
    const auto results = [](const Lines& place, std::string* line = nullptr) {
        testing::ScriptedDialogs dialogs;
        TfrmZenith form;
        ui::Edit* fields[] = {&form.edtRAh,  &form.edtRAm,  &form.edtRAs,
                              &form.edtDecD, &form.edtDecM, &form.edtDecS};
        for (std::size_t i = 0; i < place.size(); ++i) fields[i]->Type(place[i]);
        const std::pair<ui::Edit*, const char*> typed[] = {
            {&form.edtYear, "2026"}, {&form.edtMonth, "3"},   {&form.edtDay, "15"},
            {&form.edtHour, "21"},   {&form.edtMin, "0"},     {&form.edtSec, "0"},
            {&form.edtTemp, "10"},   {&form.edtPres, "1013"}, {&form.edtPA, "45"},
            {&form.edtSep, "10"}};
        for (const auto& [field, text] : typed) field->Type(text);
        form.btnCalc.Click();
        if (line) *line = form.lblCurrent.Caption();
        return Lines{form.lblPara.Caption(), form.lblBE.Caption(), form.lblZ.Caption(),
                     form.lblCorPA.Caption(), form.lblCorSep.Caption()};
    };
    const Lines asJ2000 = results(j2000);  // no current pair: typed, of the date
    const Lines asOfDate = results(typedOfDate);
    EXPECT_NE(asJ2000[0], asOfDate[0]);
    EXPECT_NE(asJ2000[2], asOfDate[2]);

    WriteCurrentPair({"07346+3153", "STF1110 AB", "07 34 35.9", "+31 53 18"});
    std::string line;
    EXPECT_EQ(results({}, &line), asOfDate);
    EXPECT_EQ(line,
              "Current pair: STF1110 AB (WDS 07346+3153)\n"
              "Its J2000 place carried to 2026.2041: 07 36 16.4 +31 49 46.");
    // A figure changed (its value the same) makes the place one of the date.
    EXPECT_EQ(results({"07", "34", "35.90"}, &line), asJ2000);
    EXPECT_EQ(line, "Current pair: STF1110 AB (WDS 07346+3153)");
    EXPECT_EQ(results(typedOfDate), asOfDate);
}

}  // namespace
}  // namespace dscalc
