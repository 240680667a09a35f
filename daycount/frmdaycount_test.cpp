#include "daycount/frmdaycount.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/observation.h"
#include "common/testing/scripted_dialogs.h"
#include "common/ui/names.h"

namespace dscalc {
namespace {

using testing::ScriptedDialogs;
using testing::WriteFileBytes;
using Lines = std::vector<std::string>;

constexpr const char* kNoSite =
    "Geographical Location file missing.  Longitude = 0, time zone = 0 assumed. ";
constexpr const char* kGreenwichSite = "51.50000\r\n0.00000\r\n0.0\r\n0\r\n";

// What the box adds under its text: where the location file should be, what
// is wrong with it, and the calculator that writes it.
constexpr const char* kIsMissing = " is missing.";
constexpr const char* kIsDamaged = " does not read as a location file.";
std::string LocationAdvice(const char* trouble) {
    return "\n" + LocationFilePath().string() + trouble +
           "\nCreate it with Geographical Location File (sitefile).";
}

class DayCount : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmDayCount form;
    ScriptedDialogs dialogs;

    void Site(const std::string& bytes) { WriteFileBytes(LocationFilePath(), bytes); }
    void DateTime(const char* year, const char* month, const char* day, const char* hour,
                  const char* minute, const char* second) {
        form.edtYear.Type(year);
        form.edtMonth.Type(month);
        form.edtDay.Type(day);
        form.edtHour.Type(hour);
        form.edtMin.Type(minute);
        form.edtSec.Type(second);
    }
    // What Find JD & Epoch writes, in the order it writes it.
    Lines Counts() const {
        return {form.lblTimeClass.Caption(), form.lblGrnLoc.Caption(), form.lblLST.Caption(),
                form.lblDotY.Caption(),      form.edtJulDate.Text(),   form.lblBE.Caption(),
                form.lblJE.Caption()};
    }
    Lines Fields() const {
        return {form.edtYear.Text(), form.edtMonth.Text(), form.edtDay.Text(),
                form.edtHour.Text(), form.edtMin.Text(),   form.edtSec.Text()};
    }
    Lines FromJulianDate(const std::string& julianDate) {
        form.edtJulDate.Type(julianDate);
        form.btnCalDate.Click();
        return Fields();
    }
};

TEST_F(DayCount, WithoutALocationFileTheTimeIsUniversalAndTheSiteGreenwich) {
    dialogs.Message(kNoSite + LocationAdvice(kIsMissing), "File not found");
    DateTime("2000", "1", "1", "12", "0", "0");
    form.btnCalc.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Counts(), (Lines{"Universal Time", "Greenwich", "18 : 41 : 49.7", "   1",
                               "2451545.00000", "2000.0013", "2000.0000"}));

    dialogs.Message(kNoSite + LocationAdvice(kIsMissing), "File not found");
    DateTime("1957", "10", "4", "19", "26", "24");
    form.btnCalc.Click();
    EXPECT_EQ(Counts(), (Lines{"Universal Time", "Greenwich", "20 : 19 : 15.8", " 277",
                               "2436116.31000", "1957.7589", "1957.7585"}));
}

TEST_F(DayCount, TheSiteFileGivesZoneDaylightSavingAndLongitude) {
    // Zone 1: 0 h 30 m on 1 January 2024 is 23 h 30 m UT on 31 December, day 0.
    Site("50.00000\r\n0.00000\r\n1.0\r\n0\r\n");
    DateTime("2024", "1", "1", "0", "30", "0");
    form.btnCalc.Click();
    EXPECT_EQ(form.edtJulDate.Text(), "2460310.47917");
    EXPECT_EQ(form.lblDotY.Caption(), "   0");

    // Zone -5: 22 h is 3 h UT of the next day, but the Julian date of the
    // typed day plus 27 h; the day of the year stays the typed one.
    Site("40.00000\r\n-75.00000\r\n-5.0\r\n0\r\n");
    DateTime("2024", "3", "10", "22", "0", "0");
    form.btnCalc.Click();
    EXPECT_EQ(form.edtJulDate.Text(), "2460380.62500");
    EXPECT_EQ(form.lblDotY.Caption(), "  70");

    // Daylight saving takes an hour off the clock as well.
    Site("51.50000\r\n0.00000\r\n0.0\r\n1\r\n");
    DateTime("2000", "1", "1", "13", "0", "0");
    form.btnCalc.Click();
    EXPECT_EQ(form.edtJulDate.Text(), "2451545.00000");
    EXPECT_EQ(form.lblLST.Caption(), "18 : 41 : 49.7");

    // Longitude 15° east is one hour of sidereal time.
    Site("51.50000\r\n15.00000\r\n0.0\r\n0\r\n");
    DateTime("2000", "1", "1", "12", "0", "0");
    form.btnCalc.Click();
    EXPECT_EQ(form.lblLST.Caption(), "19 : 41 : 49.7");
}

TEST_F(DayCount, TheLabelsSayWhatTheValuesAre) {
    const struct {
        const char* name;
        std::string site;
        const char* timeClass;
        const char* siderealClass;
    } cases[] = {
        {"Greenwich", kGreenwichSite, "Universal Time", "Greenwich"},
        {"United Kingdom, winter", "52.20000\r\n-1.50000\r\n0.0\r\n0\r\n", "Universal Time",
         "Local"},
        {"zone 0 with daylight saving", "51.50000\r\n0.00000\r\n0.0\r\n1\r\n", "Local Time",
         "Greenwich"},
        {"zone 1 at longitude 0", "51.50000\r\n0.00000\r\n1.0\r\n0\r\n", "Local Time", "Local"},
        {"Sydney", "-33.86667\r\n151.20833\r\n10.0\r\n0\r\n", "Local Time", "Local"},
        {"file ending after the longitude", "51.50000\r\n-1.50000\r\n", "Universal Time", "Local"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window each time: nothing left from the click before.
        TfrmDayCount fresh;
        Site(c.site);
        fresh.edtYear.Type("2000");
        fresh.edtMonth.Type("1");
        fresh.edtDay.Type("1");
        fresh.btnCalc.Click();
        EXPECT_EQ(fresh.lblTimeClass.Caption(), c.timeClass);
        EXPECT_EQ(fresh.lblGrnLoc.Caption(), c.siderealClass);
    }

    // The labels follow the site even when the date is refused, and replace
    // what the other button left. The calendar date found is UT and marked
    // so; a local time typed over it is marked by the observer.
    Site("51.50000\r\n0.00000\r\n0.0\r\n1\r\n");
    FromJulianDate("2451545");
    EXPECT_TRUE(form.radUT.Checked());
    form.radLocal.SetChecked(true);
    dialogs.Message("The month must have a value from 1 to 12. ", "Input Error");
    DateTime("2000", "13", "1", "12", "0", "0");
    form.btnCalc.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Counts(), (Lines{"Local Time", "Greenwich", "", "", "", "", ""}));
}

// The time typed whole in the hours field, and how the clock was kept
// marked for this time alone.
TEST_F(DayCount, TheTimeIsTypedWholeAndMarkedUniversalOrLocal) {
    // Zone 2 with daylight saving on the site today.
    Site("0.00000\r\n30.00000\r\n2.0\r\n1\r\n");
    const struct {
        const char* name;
        const char* hour;
        bool universal;
        bool saving;
        const char* julianDate;
    } cases[] = {
        {"local, summer", "22:15", false, true, "2451545.30208"},
        {"local, winter", "22 15", false, false, "2451545.34375"},
        {"UT", "22:15:00", true, true, "2451545.42708"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmDayCount fresh;
        EXPECT_TRUE(fresh.chkSaving.Checked()) << "as the site says";
        fresh.edtYear.Type("2000");
        fresh.edtMonth.Type("1");
        fresh.edtDay.Type("1");
        fresh.edtHour.Type(c.hour);
        if (c.universal) fresh.radUT.SetChecked(true);
        if (!c.saving) fresh.chkSaving.Toggle(false);
        fresh.btnCalc.Click();
        EXPECT_EQ(fresh.edtJulDate.Text(), c.julianDate);
        EXPECT_EQ(fresh.lblTimeClass.Caption(), c.universal ? "Universal Time" : "Local Time");
    }
    // A whole time beside typed minutes is refused as a time.
    dialogs.Message("'22:15' is not a valid number. ", "Input Error");
    DateTime("2000", "1", "1", "22:15", "10", "");
    form.btnCalc.Click();
    dialogs.ExpectDone();
}

TEST_F(DayCount, AnUnreadableLocationFileIsTakenAsMissing) {
    Site("51.50000\r\n0.00000\r\n1.0x\r\n1\r\n");
    dialogs.Message(kNoSite + LocationAdvice(kIsDamaged), "File not found");
    DateTime("2000", "1", "1", "12", "0", "0");
    form.btnCalc.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Counts(), (Lines{"Universal Time", "Greenwich", "18 : 41 : 49.7", "   1",
                               "2451545.00000", "2000.0013", "2000.0000"}));
}

TEST_F(DayCount, EachSiteLineIsReadWhole) {
    DateTime("2000", "1", "1", "12", "0", "0");
    // A blank longitude line is longitude 0, and the zone below it stays the
    // zone.
    Site("51.50000\r\n\r\n1.0\r\n0\r\n");
    form.btnCalc.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Counts(), (Lines{"Local Time", "Local", "17 : 41 : 39.8", "   1", "2451544.95833",
                               "2000.0012", "1999.9999"}));

    // A word after a number, or a line the program does not use that is not
    // a number, makes the file unreadable: Greenwich, with the box.
    for (const char* bytes :
         {"51.50000\r\n15.0 east\r\n0.0\r\n0\r\n", "51N\r\n15.00000\r\n0.0\r\n0\r\n"}) {
        SCOPED_TRACE(bytes);
        Site(bytes);
        dialogs.Message(kNoSite + LocationAdvice(kIsDamaged), "File not found");
        form.btnCalc.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(Counts(), (Lines{"Universal Time", "Greenwich", "18 : 41 : 49.7", "   1",
                                   "2451545.00000", "2000.0013", "2000.0000"}));
    }
}

TEST_F(DayCount, RefusedDateTimeOrJulianDateLeavesTheResultsEmpty) {
    Site(kGreenwichSite);
    DateTime("2000", "1", "1", "12", "0", "0");
    form.btnCalc.Click();
    ASSERT_EQ(form.lblDotY.Caption(), "   1");

    // Both readers speak before the click ends.
    dialogs.Message("February has no more than 29 days in this year. ", "Input Error")
        .Message("The hour value should be less than 24. ", " Input Error")
        .Message("'5x' is not a valid number. ", "Input Error");
    DateTime("2000", "2", "30", "25", "0", "5x");
    form.btnCalc.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Counts(), (Lines{"Universal Time", "Greenwich", "", "", "", "", ""}));

    FromJulianDate("2451545");
    dialogs.Message("Valid only for non-negative Julian dates", "Invalid data");
    EXPECT_EQ(FromJulianDate("-1"), (Lines{"", "", "", "", "", ""}));
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtJulDate.Text(), "-1");
    EXPECT_EQ(form.lblLST.Caption(), "");
    EXPECT_EQ(form.lblDotY.Caption(), "");
    EXPECT_EQ(form.lblBE.Caption(), "");
    EXPECT_EQ(form.lblJE.Caption(), "");

    dialogs.Message("'2451545,3' is not a valid number. ", "Input Error");
    EXPECT_EQ(FromJulianDate("2451545,3"), (Lines{"", "", "", "", "", ""}));
}

TEST_F(DayCount, AJulianDateBackToTheUniversalDateAndTime) {
    const struct {
        const char* julianDate;
        Lines fields;
        const char* dayOfYear;
    } cases[] = {
        {"2436116.31", {"1957", "10", " 4", "19", "26", "24"}, " 277"},
        {"2451544.5", {"2000", " 1", " 1", " 0", " 0", " 0"}, "   1"},
        // Exactly 19 h 12 m, held a little above it in binary.
        {"2451545.3", {"2000", " 1", " 1", "19", "12", " 0"}, "   1"},
        // Half a millisecond before midnight is midnight, of the next day.
        {"2451545.4999999999", {"2000", " 1", " 2", " 0", " 0", " 0"}, "   2"},
        // The seconds are still cut: 0.9 s past the minute.
        {"2451545.0000104167", {"2000", " 1", " 1", "12", " 0", " 0"}, "   1"},
        {"", {"-4713", "11", "24", "12", " 0", " 0"}, " 328"},
        {"2451603.5", {"2000", " 2", "29", " 0", " 0", " 0"}, "  60"},
        {"2451604.5", {"2000", " 3", " 1", " 0", " 0", " 0"}, "  61"},
        {"2415079.5", {"1900", " 3", " 1", " 0", " 0", " 0"}, "  60"},
        {"2299160.5", {"1582", "10", "15", " 0", " 0", " 0"}, " 288"},
        {"2451909.5", {"2000", "12", "31", " 0", " 0", " 0"}, " 366"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.julianDate);
        EXPECT_EQ(FromJulianDate(c.julianDate), c.fields);
        EXPECT_EQ(form.lblDotY.Caption(), c.dayOfYear);
        EXPECT_EQ(form.lblTimeClass.Caption(), "Universal Time");
        EXPECT_EQ(form.lblGrnLoc.Caption(), "Greenwich");
    }

    // As far as a double holds whole days, a date; beyond, the overflow.
    EXPECT_EQ(FromJulianDate("1e15"), (Lines{"2737907002276", " 5", "28", "12", " 0", " 0"}));
    dialogs.Error("Floating point overflow.", "daycount");
    EXPECT_EQ(FromJulianDate("1e16"), (Lines{"", "", "", "", "", ""}));
    dialogs.ExpectDone();

    FromJulianDate("2436116.31");
    EXPECT_EQ(form.lblLST.Caption(), "20 : 19 : 15.8");
    EXPECT_EQ(form.lblBE.Caption(), "1957.7589");
    EXPECT_EQ(form.lblJE.Caption(), "1957.7585");
}

// A Julian date as the first button shows it, to five decimals, comes back
// as the time it stands for (a whole multiple of 0.864 s), cut to the
// second; every seventh of the day's hundred thousand is tried.
TEST_F(DayCount, EveryShownJulianDateComesBackAsItsOwnTime) {
    int wrong = 0;
    for (int k = 0; k < 100000 && wrong < 5; k += 7) {
        char typed[32];
        std::snprintf(typed, sizeof typed, "2451544.%05d", k);
        // From midnight UT, since the Julian day begins at noon.
        const int milliseconds = ((k + 50000) % 100000) * 864;
        const Lines fields = FromJulianDate(typed);
        const Lines expected = {fields[0],
                                fields[1],
                                fields[2],
                                FormatFixed(milliseconds / 3600000, 2, 0),
                                FormatFixed(milliseconds / 60000 % 60, 2, 0),
                                FormatFixed(milliseconds / 1000 % 60, 2, 0)};
        if (fields != expected) {
            ++wrong;
            ADD_FAILURE() << typed << " shows " << fields[3] << fields[4] << fields[5];
        }
    }
}

TEST_F(DayCount, TheSiderealTimeNeverShowsSixtySeconds) {
    Site(kGreenwichSite);
    // Times of day, to the millisecond, whose sidereal seconds would be cut
    // and rounded to 60.0: one in the middle of the day, and one just before
    // the sidereal day turns.
    auto sidereal = [](double clock) {
        return LocalSiderealTime(DateObservation(2000, 1, 1, clock, 0, 0), 0).Value();
    };
    auto typedClock = [](int milliseconds) {
        return (milliseconds / 3600000) +
               ((milliseconds / 60000 % 60) + (milliseconds % 60000) / 1000.0 / 60) / 60.0;
    };
    int middle = -1;
    for (int ms = 3600000; middle < 0 && ms < 82800000; ms += 997) {
        const double s = sidereal(typedClock(ms));
        if ((s * 60 - static_cast<int>(s * 60)) * 60 >= 59.95) middle = ms;
    }
    // The sidereal day turns about (24 h - S at 0 h) / 1.0027379 after 0 h UT.
    const int estimate = static_cast<int>((24 - sidereal(0)) / 1.0027379 * 3600000);
    int turn = -1;
    for (int ms = estimate - 5000; turn < 0 && ms < estimate + 5000; ++ms) {
        if (sidereal(typedClock(ms)) >= 24 - 0.05 / 3600) turn = ms;
    }
    ASSERT_GE(middle, 0);
    ASSERT_GE(turn, 0);
    for (const int ms : {middle, turn}) {
        char secondsText[16];
        std::snprintf(secondsText, sizeof secondsText, "%.3f", (ms % 60000) / 1000.0);
        DateTime("2000", "1", "1", std::to_string(ms / 3600000).c_str(),
                 std::to_string(ms / 60000 % 60).c_str(), secondsText);
        form.btnCalc.Click();
        const std::string text = form.lblLST.Caption();
        SCOPED_TRACE(text);
        EXPECT_EQ(text.substr(text.size() - 4), " 0.0");
        EXPECT_EQ(text.find("60"), std::string::npos);
        if (ms == turn) {
            EXPECT_EQ(text, " 0 :  0 : 0.0");
        }
    }
}

TEST_F(DayCount, TheCalendarDateReadsBackWithTheSite) {
    Site(kGreenwichSite);
    FromJulianDate("2436116.31");
    form.btnCalc.Click();
    EXPECT_EQ(form.edtJulDate.Text(), "2436116.31000");

    // The fields hold Universal Time and are marked so: read back in zone 2
    // they are the same instant.
    Site("0.00000\r\n30.00000\r\n2.0\r\n0\r\n");
    FromJulianDate("2451545.3");
    form.btnCalc.Click();
    EXPECT_EQ(form.edtJulDate.Text(), "2451545.30000");
    // Marked local, they are two hours of local time.
    form.radLocal.SetChecked(true);
    form.btnCalc.Click();
    EXPECT_EQ(form.edtJulDate.Text(), "2451545.21667");
}

// The copied results hold the typed date and time and the Julian date once,
// among the fields, then every result; the sidereal time is named for the
// meridian the window shows it for.
TEST_F(DayCount, CopiedResultsHoldEveryFieldOnceNamed) {
    Site("50.00000\r\n-15.00000\r\n-1.0\r\n0\r\n");  // 15° west, zone -1
    DateTime("2000", "1", "1", "11", "0", "0");
    form.btnCalc.Click();
    EXPECT_EQ(ui::ResultsText(form),
              "Julian date and Epochs\n"
              "Year\t2000\n"
              "Month\t1\n"
              "Day\t1\n"
              "Time: hours\t11\n"
              "Time: minutes\t0\n"
              "Time: seconds\t0\n"
              "Julian date\t2451545.00000\n"
              "\n"
              "Local apparent sidereal time\t17 : 41 : 49.7\n"
              "Day of the year\t1\n"
              "Besselian epoch\t2000.0013\n"
              "Julian epoch\t2000.0000\n");

    FromJulianDate("2451545.25");
    EXPECT_EQ(ui::ResultsText(form),
              "Julian date and Epochs\n"
              "Year\t2000\n"
              "Month\t1\n"
              "Day\t1\n"
              "Time: hours\t18\n"
              "Time: minutes\t0\n"
              "Time: seconds\t0\n"
              "Julian date\t2451545.25\n"
              "\n"
              "Greenwich apparent sidereal time\t0 : 42 : 48.8\n"
              "Day of the year\t1\n"
              "Besselian epoch\t2000.0020\n"
              "Julian epoch\t2000.0007\n");
}

}  // namespace
}  // namespace dscalc
