#include "sitefile/frmlocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/testing/scripted_dialogs.h"

namespace dscalc {
namespace {

using testing::ReadFileBytes;
using testing::ScriptedDialogs;

// The seven fields in the order the handler reads them.
struct Site {
    const char* latDeg = "";
    const char* latMin = "";
    const char* latSec = "";
    const char* longDeg = "";
    const char* longMin = "";
    const char* longSec = "";
    const char* timeZone = "";
    bool daylightSaving = false;
};

const Site kSydney{"-33", "52", "0", "151", "12", "30", "10"};
constexpr const char* kSydneyFile = "-33.86667\r\n151.20833\r\n10.0\r\n0\r\n";
const std::pair<std::string, std::string> kSydneyLabels{"-33.86667", "151.20833"};

class Location : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmLocation form;

    void Enter(const Site& site) {
        form.edtLatDeg.Type(site.latDeg);
        form.edtLatMin.Type(site.latMin);
        form.edtLatSec.Type(site.latSec);
        form.edtLongDeg.Type(site.longDeg);
        form.edtLongMin.Type(site.longMin);
        form.edtLongSec.Type(site.longSec);
        form.edtTimeZone.Type(site.timeZone);
        (site.daylightSaving ? form.radYes : form.radNo).SetChecked(true);
    }
    std::pair<std::string, std::string> Labels() const {
        return {form.lblLatDeci.Caption(), form.lblLongDeci.Caption()};
    }
    bool FileWritten() const { return std::filesystem::exists(LocationFilePath()); }
    // A click that must pass every check without a box.
    void StoreQuietly() {
        ScriptedDialogs none;
        form.btnStore.Click();
    }
};

TEST_F(Location, ASiteIsWrittenAndShown) {
    EXPECT_TRUE(form.radNo.Checked());
    EXPECT_FALSE(form.radYes.Checked());
    Enter(kSydney);
    StoreQuietly();
    EXPECT_EQ(ReadFileBytes(LocationFilePath()), kSydneyFile);
    EXPECT_EQ(Labels(), kSydneyLabels);
}

TEST_F(Location, EachClickReplacesTheFile) {
    const struct {
        const char* name;
        Site site;
        const char* file;
    } cases[] = {
        {"empty form", {}, "0.00000\r\n0.00000\r\n0.0\r\n0\r\n"},
        {"daylight saving",
         {.timeZone = "1", .daylightSaving = true},
         "0.00000\r\n0.00000\r\n1.0\r\n1\r\n"},
        {"-0 degrees is south or west",
         {"-0", "30", "", " -0", "", "36", ""},
         "-0.50000\r\n-0.01000\r\n0.0\r\n0\r\n"},
        {"0 degrees is north or east",
         {"0", "30", "", "+0", "", "36", ""},
         "0.50000\r\n0.01000\r\n0.0\r\n0\r\n"},
        // Zero, and a co-ordinate south or west by less than the last place,
        // are written without a sign.
        {"-0 alone is zero", {.latDeg = "-0"}, "0.00000\r\n0.00000\r\n0.0\r\n0\r\n"},
        {"a hair south or west rounds to zero",
         {.latDeg = "-0", .latSec = "0.001", .longDeg = "-0", .longSec = "0.036"},
         "0.00000\r\n-0.00001\r\n0.0\r\n0\r\n"},
        {"a minus in an exponent is no sign",
         {.latDeg = "5e-1", .longDeg = "-5e-1"},
         "0.50000\r\n-0.50000\r\n0.0\r\n0\r\n"},
        {"just under 60 minutes and seconds",
         {"10", "59.999", "59.999", "10", "59.999", "59.999", ""},
         "11.01665\r\n11.01665\r\n0.0\r\n0\r\n"},
        {"the range edges",
         {"90", "", "", "-180", "", "", "12"},
         "90.00000\r\n-180.00000\r\n12.0\r\n0\r\n"},
        {"minutes carry past the edges",
         {"-90", "30", "", "180", "30", "", "-12"},
         "-90.50000\r\n180.50000\r\n-12.0\r\n0\r\n"},
        {"rounding fills ten characters",
         {.longDeg = "-179", .longMin = "59", .longSec = "59.999"},
         "0.00000\r\n-180.00000\r\n0.0\r\n0\r\n"},
        {"time zone to one decimal", {.timeZone = "5.75"}, "0.00000\r\n0.00000\r\n5.8\r\n0\r\n"},
        {"western time zone rounds away from zero",
         {.timeZone = "-3.75"},
         "0.00000\r\n0.00000\r\n-3.8\r\n0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(c.site);
        StoreQuietly();
        const std::string file = ReadFileBytes(LocationFilePath());
        EXPECT_EQ(file, c.file);
        // The labels show the first two lines.
        const auto firstEnd = file.find("\r\n");
        const auto secondEnd = file.find("\r\n", firstEnd + 2);
        EXPECT_EQ(Labels(), std::pair(file.substr(0, firstEnd),
                                      file.substr(firstEnd + 2, secondEnd - firstEnd - 2)));
    }
}

TEST_F(Location, ARefusedFieldChangesNothing) {
    constexpr const char* kLatitude = "Latitude must lie between -90 and 90 degrees ";
    constexpr const char* kLongitude = "Longitude must lie between -180 and 180 deg ";
    constexpr const char* kMinutes = "The minutes must lie between 0 and 60 ";
    constexpr const char* kSeconds = "The seconds must lie between 0 and 60 ";
    constexpr const char* kTimeZone = "Time zone must lie between -12 and 12 hours ";
    // Every refusal stops at its own box: the fields after it are not even
    // read, so the "x" that follows a refused field never gets its own box.
    const struct {
        const char* name;
        Site site;
        const char* text;
        const char* caption;
    } cases[] = {
        {"latitude past 90", {"90.0001", "x"}, kLatitude, "Input error"},
        {"latitude past -90", {"-91", "x"}, kLatitude, "Input error"},
        {"latitude minutes of 60", {"-33", "60", "x"}, kMinutes, "Input Error"},
        {"negative latitude minutes", {"-33", "-1", "x"}, kMinutes, "Input Error"},
        {"latitude seconds of 60", {"-33", "52", "60", "x"}, kSeconds, "Input Error"},
        {"longitude past 180", {"-33", "52", "0", "180.5", "x"}, kLongitude, "Input error"},
        {"longitude past -180", {"-33", "52", "0", "-181", "x"}, kLongitude, "Input error"},
        {"longitude minutes of 60", {"-33", "52", "0", "151", "60", "x"}, kMinutes, "Input Error"},
        {"longitude seconds of 60",
         {"-33", "52", "0", "151", "12", "60", "x"},
         kSeconds,
         "Input Error"},
        {"time zone past -12",
         {"-33", "52", "0", "151", "12", "30", "-12.5"},
         kTimeZone,
         "Input error"},
        {"time zone past 12",
         {"-33", "52", "0", "151", "12", "30", "12.01"},
         kTimeZone,
         "Input error"},
        {"a minus after the degrees", {"5-", "x"}, "'5-' is not a valid number. ", "Input Error"},
        {"a comma as decimal mark",
         {"-33", "52", "0", "151", "12", "30", "5,5"},
         "'5,5' is not a valid number. ",
         "Input Error"},
    };

    Enter(kSydney);
    StoreQuietly();
    ASSERT_EQ(ReadFileBytes(LocationFilePath()), kSydneyFile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(c.site);
        ScriptedDialogs dialogs;
        dialogs.Message(c.text, c.caption);
        form.btnStore.Click();
        dialogs.ExpectDone();
        EXPECT_EQ(ReadFileBytes(LocationFilePath()), kSydneyFile);
        EXPECT_EQ(Labels(), kSydneyLabels);
    }
}

TEST_F(Location, FaultsReachTheDefaultErrorBox) {
    Enter(kSydney);
    StoreQuietly();
    ASSERT_EQ(ReadFileBytes(LocationFilePath()), kSydneyFile);

    // A number beyond the double range, in the first field read.
    Enter({.latDeg = "1e400"});
    {
        ScriptedDialogs dialogs;
        dialogs.Error("Floating point overflow.", "sitefile");
        form.btnStore.Click();
    }
    EXPECT_EQ(ReadFileBytes(LocationFilePath()), kSydneyFile);

    // A data folder that cannot be made: a file stands where it should be.
    std::filesystem::remove_all(home.Root() / "data");
    testing::WriteFileBytes(home.Root() / "data", "a file where the data folder should be");
    Enter({"51", "28", "38", "0", "0", "5", "0", true});
    {
        ScriptedDialogs dialogs;
        dialogs.Error("Invalid filename.", "sitefile");
        form.btnStore.Click();
    }
    EXPECT_EQ(Labels(), kSydneyLabels) << "the labels keep the last site written";
}

// The fields as the window shows them: latitude d m s, longitude d m s,
// zone, and whether "Yes" is checked.
struct Shown {
    std::string latDeg, latMin, latSec, longDeg, longMin, longSec, timeZone;
    bool daylightSaving = false;
    bool operator==(const Shown&) const = default;
};

Shown FieldsOf(const TfrmLocation& form) {
    return {form.edtLatDeg.Text(),   form.edtLatMin.Text(),  form.edtLatSec.Text(),
            form.edtLongDeg.Text(),  form.edtLongMin.Text(), form.edtLongSec.Text(),
            form.edtTimeZone.Text(), form.radYes.Checked()};
}

void PrintTo(const Shown& s, std::ostream* out) {
    *out << s.latDeg << " " << s.latMin << " " << s.latSec << " / " << s.longDeg << " " << s.longMin
         << " " << s.longSec << " / " << s.timeZone << " / " << (s.daylightSaving ? "Yes" : "No");
}

TEST_F(Location, OpensOnTheStoredSiteAndWritesItBackUnchanged) {
    const struct {
        const char* file;
        Shown shown;
    } cases[] = {
        {kSydneyFile, {"-33", "52", "0", "151", "12", "30", "10", false}},
        {"-0.50000\r\n-0.01000\r\n5.8\r\n1\r\n", {"-0", "30", "0", "-0", "0", "36", "5.8", true}},
        {"0.50000\r\n0.00001\r\n-3.8\r\n0\r\n", {"0", "30", "0", "0", "0", "0.04", "-3.8"}},
        {"-0.00001\r\n-122.41667\r\n-8.0\r\n1\r\n",
         {"-0", "0", "0.04", "-122", "25", "0", "-8", true}},
        // Whole seconds would round up to 60 and carry a unit too far.
        {"89.99999\r\n10.99999\r\n0.0\r\n0\r\n", {"89", "59", "59.96", "10", "59", "59.96", "0"}},
        // The seconds round up to 60 and carry into the minutes and degrees.
        {"0.01667\r\n-1.00000\r\n12.0\r\n0\r\n", {"0", "1", "0", "-1", "0", "0", "12"}},
        // A tenth of a second is enough here; whole seconds are not.
        {"51.47778\r\n-0.00139\r\n0.0\r\n1\r\n", {"51", "28", "40", "-0", "0", "5", "0", true}},
        {"12.34567\r\n-123.45678\r\n0.0\r\n0\r\n", {"12", "20", "44.4", "-123", "27", "24.4", "0"}},
        {"90.00000\r\n-180.00000\r\n-12.0\r\n0\r\n", {"90", "0", "0", "-180", "0", "0", "-12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testing::WriteFileBytes(LocationFilePath(), c.file);
        TfrmLocation opened;
        EXPECT_EQ(FieldsOf(opened), c.shown);
        EXPECT_NE(opened.radNo.Checked(), opened.radYes.Checked());
        std::filesystem::remove(LocationFilePath());
        ScriptedDialogs none;
        opened.btnStore.Click();
        EXPECT_EQ(ReadFileBytes(LocationFilePath()), c.file);
    }
}

TEST_F(Location, AFileThatDoesNotReadWholeLeavesTheFormEmpty) {
    const struct {
        const char* name;
        const char* file;  // nullptr: no file at all
    } cases[] = {
        {"no file", nullptr},
        {"an empty file", ""},
        {"only two lines", "-33.86667\r\n151.20833\r\n"},
        {"an empty line", "-33.86667\r\n151.20833\r\n\r\n0\r\n"},
        {"junk", "-33.86667\r\n151.2o833\r\n10.0\r\n0\r\n"},
        {"daylight saving neither 1 nor 0", "-33.86667\r\n151.20833\r\n10.0\r\n2\r\n"},
        {"a time zone past 12", "-33.86667\r\n151.20833\r\n13.0\r\n0\r\n"},
        {"a latitude past 90 degrees", "91.00000\r\n151.20833\r\n10.0\r\n0\r\n"},
        {"a longitude past 180 degrees", "-33.86667\r\n-181.00000\r\n10.0\r\n0\r\n"},
        {"a latitude far off the sphere", "1e300\r\n151.20833\r\n10.0\r\n0\r\n"},
        {"a number past the double range", "-33.86667\r\n1e999\r\n10.0\r\n0\r\n"},
    };
    const Shown empty{"", "", "", "", "", "", "", false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(LocationFilePath());
        if (c.file) testing::WriteFileBytes(LocationFilePath(), c.file);
        ScriptedDialogs none;  // and no box
        TfrmLocation opened;
        EXPECT_EQ(FieldsOf(opened), empty);
        EXPECT_TRUE(opened.radNo.Checked());
    }
    // A file too long to be a location file is damaged.
    testing::WriteFileBytes(LocationFilePath(), std::string(kMaxDataFileBytes + 1, '1'));
    ScriptedDialogs none;
    EXPECT_EQ(FieldsOf(TfrmLocation()), empty);
}

// Any co-ordinate the file may hold, shown in the fields and typed back,
// gives the same text; minutes and seconds stay below 60, the seconds have
// at most two decimals and only where whole seconds would not do.
TEST(FieldTexts, EveryStoredValueComesBack) {
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<long long> units(-18100000, 18100000);
    std::vector<long long> values = {0,        1,        -1,        50000, -50000, 8999999, 9000000,
                                     -9000000, 18000000, -18000000, 1667,  99999,  1099999};
    for (int i = 0; i < 20000; ++i) values.push_back(units(random));
    for (const long long value : values) {
        const double degrees = static_cast<double>(value) / 1e5;
        for (const int width : {3, 4}) {
            SCOPED_TRACE(std::to_string(degrees) + " width " + std::to_string(width));
            const SexagesimalTexts texts = FieldTexts(degrees, width);
            const double minutes = ReadNumber(texts.minutes);
            const double seconds = ReadNumber(texts.seconds);
            EXPECT_EQ(texts.minutes.find('.'), std::string::npos);
            EXPECT_LT(minutes, 60.0);
            EXPECT_LT(seconds, 60.0);
            const auto point = texts.seconds.find('.');
            EXPECT_TRUE(point == std::string::npos || texts.seconds.size() - point - 1 <= 2)
                << texts.seconds;
            EXPECT_EQ(texts.degrees.starts_with('-'), value < 0) << texts.degrees;
            const Real back =
                DecimalDegrees(ReadNumber(texts.degrees), minutes, seconds, texts.degrees);
            EXPECT_EQ(FormatFixed(back, width, 5), FormatFixed(degrees, width, 5));
            if (value % 250 == 0) {
                // Whole seconds of arc (0.00250 degree is 9 seconds) need no decimals.
                EXPECT_EQ(point, std::string::npos) << texts.seconds;
            }
        }
    }
}

TEST_F(Location, SaysWhereAndWhenItWroteTheFile) {
    EXPECT_EQ(form.lblWritten.Caption(), "");
    form.clock = [] { return std::string("2026-12-17 08:15"); };
    Enter(kSydney);
    StoreQuietly();
    EXPECT_EQ(form.lblWritten.Caption(),
              "Location file written 2026-12-17 08:15 to\n" + LocationFilePath().string());
    // A refused click leaves the line as it was.
    form.clock = [] { return std::string("2026-12-17 09:00"); };
    Enter({"91"});
    {
        ScriptedDialogs dialogs;
        dialogs.Message("Latitude must lie between -90 and 90 degrees ", "Input error");
        form.btnStore.Click();
    }
    EXPECT_NE(form.lblWritten.Caption().find("08:15"), std::string::npos);
    // The clock the window really uses: local date and time to the minute.
    const std::string now = TfrmLocation::LocalTimeNow();
    ASSERT_EQ(now.size(), 16u) << now;
    EXPECT_EQ(now[4], '-');
    EXPECT_EQ(now[10], ' ');
    EXPECT_EQ(now[13], ':');
}

#ifndef _WIN32
TEST_F(Location, AFileInTheHomeFolderIsShownFromTilde) {
    const char* old = std::getenv("HOME");
    const std::string saved = old ? old : "";
    ::setenv("HOME", home.Root().c_str(), 1);
    form.clock = [] { return std::string("2026-12-17 08:15"); };
    StoreQuietly();
    ::setenv("HOME", saved.c_str(), 1);
    EXPECT_EQ(form.lblWritten.Caption(),
              "Location file written 2026-12-17 08:15 to\n~/data/dscalc/location.txt");
}
#endif

TEST_F(Location, QuitEndsTheProgram) {
    form.btnExit.Click();
    EXPECT_TRUE(form.Terminated());
    EXPECT_FALSE(FileWritten());
}

}  // namespace
}  // namespace dscalc
