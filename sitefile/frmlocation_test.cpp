#include "sitefile/frmlocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "common/datafiles.h"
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

TEST_F(Location, QuitEndsTheProgram) {
    form.btnExit.Click();
    EXPECT_TRUE(form.Terminated());
    EXPECT_FALSE(FileWritten());
}

}  // namespace
}  // namespace dscalc
