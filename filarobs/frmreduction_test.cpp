#include "filarobs/frmreduction.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/measures/addtolog.h"
#include "common/measures/log.h"
#include "common/numbers.h"
#include "common/sky/current_pair.h"
#include "common/sky/wds_catalogue.h"
#include "common/testing/measure_rows.h"
#include "common/testing/scripted_dialogs.h"
#include "common/testing/wds_lines.h"
#include "common/testing/write_faults.h"
#include "common/ui/dialogs.h"

namespace dscalc {
namespace {

using testing::ScriptedDialogs;
using testing::WriteFileBytes;
using Lines = std::vector<std::string>;

constexpr const char* kPA = "Position Angle Measurements";
constexpr const char* kDD = "Double Distance Measurements";
const char* const kFilesMissing = "location.txt or micrometer.txt file missing. ";

// The file box as it names the file that is missing, or there but damaged,
// and the calculator that writes it.
std::string FileBox(DataFile file, bool missing) {
    std::string text = kFilesMissing;
    text += "\n" + PathOf(file).string();
    if (missing) {
        text += " is missing.";
    } else {
        text += file == DataFile::Location ? " does not read as a location file."
                                           : " does not read as a micrometer file.";
    }
    text += file == DataFile::Location ? "\nCreate it with Geographical Location File (sitefile)."
                                       : "\nCreate it with Micrometer Calibration (filarcal).";
    return text;
}

struct Pair {
    std::string first, second;
};

void ScriptReadings(ScriptedDialogs& d, const Lines& angles, const std::vector<Pair>& pairs) {
    for (std::size_t i = 0; i < angles.size(); ++i) {
        d.Prompt(kPA, "Enter position angle reading " + std::to_string(i + 1), angles[i]);
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        d.Prompt(kDD, "Enter the first reading " + std::to_string(i + 1), pairs[i].first);
        d.Prompt(kDD, "Enter the second reading " + std::to_string(i + 1), pairs[i].second);
    }
}

class Reduction : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
    TfrmReduction form;
    ScriptedDialogs dialogs;

    void SetUp() override {
        WriteFileBytes(LocationFilePath(), "-33.86667\r\n151.20833\r\n0.0\r\n0\r\n");
        WriteFileBytes(MicrometerFilePath(), "-0.012\r\n0.345\r\n12.500\r\n0.250\r\n");
    }
    void Fields(const char* year, const char* month, const char* day, const char* hour,
                const char* count, const char* correction = "", const char* scale = "") {
        form.edtYear.Type(year);
        form.edtMonth.Type(month);
        form.edtDay.Type(day);
        form.edtHour.Type(hour);
        form.edtNumMeas.Type(count);
        form.edtPAcorr.Type(correction);
        form.edtImageScale.Type(scale);
    }
    Lines Results() const {
        return {form.lblMeanPA.Caption(), form.lblStDvPA.Caption(), form.lblMeanSep.Caption(),
                form.lblStDvSep.Caption(), form.lblEpoch.Caption()};
    }
};

TEST_F(Reduction, ANightReducedWithTheStoredCalibration) {
    Fields("2000", "1", "1", "12", "2");
    ScriptReadings(dialogs, {"10", "12"}, {{"5.0", "4.0"}, {"5.2", "4.0"}});
    form.btnReduce.Click();
    dialogs.ExpectDone();

    EXPECT_EQ(form.edtPAcorr.Text(), "-0.012");
    EXPECT_EQ(form.edtImageScale.Text(), "12.500");
    EXPECT_EQ(form.memPA.Lines(), (Lines{"", "10.000", "12.000", "-----------", "11.000"}));
    EXPECT_EQ(form.memSep1.Lines(), (Lines{"", "5.000", "5.200", "-----------", "5.100"}));
    EXPECT_EQ(form.memSep2.Lines(), (Lines{"", "4.000", "4.000", "-----------", "4.000"}));
    // Separations 1.0 × 12.5 / 2 = 6.25" and 1.2 × 12.5 / 2 = 7.5".
    EXPECT_EQ(Results(), (Lines{"10.988", "1.414", "6.875", "0.884", "2000.001"}));

    // A second night appends below the first.
    ScriptReadings(dialogs, {"20", "22"}, {{"1", "2"}, {"1", "2"}});
    form.btnReduce.Click();
    EXPECT_EQ(form.memPA.Lines().size(), 9u);
    EXPECT_EQ(form.memSep2.Lines().back(), "2.000");
    EXPECT_EQ(Results(), (Lines{"20.988", "1.414", "6.250", "0.000", "2000.001"}));
}

// The readings of the last reduction, listed for correction.
TEST_F(Reduction, AMistypedReadingMendedInItsRowAndReducedAgain) {
    // Typed properly: 46.6, 46.2, 47.0 and the pairs below.
    Fields("2024", "5", "20", "22:15", "3");
    ScriptReadings(dialogs, {"46.6", "46.2", "47.0"},
                   {{"12.20", "11.00"}, {"12.25", "11.02"}, {"12.18", "10.99"}});
    form.btnReduce.Click();
    dialogs.ExpectDone();
    const Lines proper = Results();
    const std::size_t memoLines = form.memPA.Lines().size();

    // One slip of the finger: 4.70 for 47.0, and 1.18 for 12.18.
    Fields("2024", "5", "20", "22:15", "3");
    ScriptReadings(dialogs, {"46.6", "46.2", "4.70"},
                   {{"12.20", "11.00"}, {"12.25", "11.02"}, {"1.18", "10.99"}});
    form.btnReduce.Click();
    dialogs.ExpectDone();
    EXPECT_NE(Results(), proper);
    // Both slips lie far beyond the spread of the other two rows: marked.
    EXPECT_EQ(form.tblReadings.Rows(),
              (std::vector<ui::Table::Cells>{{"46.600", "12.200", "11.000", ""},
                                             {"46.200", "12.250", "11.020", ""},
                                             {"4.700", "1.180", "10.990", "PA, Sep > 3σ"}}));
    ASSERT_TRUE(form.cmdReduceAgain.Enabled());

    // Each cell is checked as the prompt checks its answer.
    dialogs.Message(kEmptyReading, "Input Error")
        .Message("'47,0' is not a valid number. ", "Input Error");
    EXPECT_FALSE(form.tblReadings.TypeCell(2, 0, " "));
    EXPECT_FALSE(form.tblReadings.TypeCell(2, 0, "47,0"));
    dialogs.ExpectDone();
    EXPECT_TRUE(form.tblReadings.TypeCell(2, 0, " 47.0 "));
    EXPECT_TRUE(form.tblReadings.TypeCell(2, 1, "12.18"));
    EXPECT_TRUE(form.tblReadings.TypeCell(2, 3, "mine")) << "the mark stays the reduction's";
    EXPECT_EQ(form.tblReadings.Rows()[2],
              (ui::Table::Cells{"47.0", "12.18", "10.990", "PA, Sep > 3σ"}));
    // The results shown are no longer those of the rows listed.
    EXPECT_TRUE(form.ResultsOutOfDate());
    EXPECT_EQ(form.grpResults.Text(), " Results: out of date, press Reduce Again ");
    EXPECT_FALSE(form.cmdAddToLog.Enabled());

    // Reduced again, with no prompt: the figures of the proper typing, the
    // readings listed below the others in the columns.
    form.btnReduceAgain.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Results(), proper);
    EXPECT_EQ(form.memPA.Lines().size(), 3 * memoLines - 2);
    EXPECT_TRUE(form.cmdAddToLog.Enabled());
    EXPECT_FALSE(form.ResultsOutOfDate());
    EXPECT_EQ(form.grpResults.Text(), " Results ");

    // A row deleted: the count follows the rows listed.
    EXPECT_FALSE(form.cmdDeleteReading.Enabled()) << "nothing selected";
    form.tblReadings.Select({0});
    ASSERT_TRUE(form.cmdDeleteReading.Enabled());
    form.btnDeleteReading.Click();
    EXPECT_EQ(form.tblReadings.RowCount(), 2u);
    EXPECT_TRUE(form.ResultsOutOfDate());
    form.btnReduceAgain.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtNumMeas.Text(), "2");
    EXPECT_EQ(form.lblMeanPA.Caption(), "46.588");  // (46.2 + 47.0) / 2 - 0.012

    // Every row deleted: nothing to reduce again.
    form.tblReadings.Select({0, 1});
    form.btnDeleteReading.Click();
    EXPECT_FALSE(form.cmdReduceAgain.Enabled());
    form.btnReduceAgain.Click();
    dialogs.ExpectDone();
}

TEST_F(Reduction, AReadingBeyondThreeDeviationsIsMarkedNotDropped) {
    // Eleven readings, the smallest count where one can lie beyond three
    // standard deviations of the mean: ten at 50.0 and one at 60.0.
    Fields("2024", "5", "20", "22", "11");
    Lines angles(10, "50.0");
    angles.push_back("60.0");
    std::vector<Pair> pairs(11, {"12.2", "12.0"});
    pairs[3] = {"14.2", "12.0"};
    ScriptReadings(dialogs, angles, pairs);
    form.btnReduce.Click();
    dialogs.ExpectDone();
    ASSERT_EQ(form.tblReadings.RowCount(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const char* mark = i == 10 ? "PA > 3σ" : i == 3 ? "Sep > 3σ" : "";
        EXPECT_EQ(form.tblReadings.Rows()[i][3], mark);
    }
    // The marked rows are in the mean all the same: (10 × 50 + 60) / 11.
    EXPECT_EQ(form.lblMeanPA.Caption(), "50.897");
}

TEST_F(Reduction, ATypedCalibrationIsUsedAndNeedsNoMicrometerFile) {
    std::filesystem::remove(MicrometerFilePath());
    Fields("2000", "1", "1", "12", "1", "1.5", "10");
    ScriptReadings(dialogs, {"30"}, {{"3", "1"}});
    form.btnReduce.Click();
    dialogs.ExpectDone();
    // One measurement: no standard deviations.
    EXPECT_EQ(Results(), (Lines{"31.500", "", "10.000", "", "2000.001"}));
    EXPECT_EQ(form.memPA.Lines(), (Lines{"", "30.000", "-----------", "30.000"}));
}

TEST_F(Reduction, TheClockTimeIsTurnedIntoUniversalTime) {
    const struct {
        const char* name;
        const char* location;
        const char* year;
        const char* month;
        const char* day;
        const char* hour;
        const char* epoch;
    } cases[] = {
        // 01:00 in zone +2 is 23:00 UT on the last day of February.
        {"day stepped back", "0\r\n0\r\n2.0\r\n0\r\n", "2005", "3", "1", "1.0", "2005.163"},
        {"daylight saving", "0\r\n0\r\n-1.0\r\n1\r\n", "2000", "1", "1", "12", "2000.001"},
        {"short file: zone and saving 0", "0\r\n0\r\n", "2000", "1", "1", "12", "2000.001"},
        {"Linux line ends", "0\n0\n2.0\n0\n", "2005", "3", "1", "1.0", "2005.163"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(LocationFilePath(), c.location);
        Fields(c.year, c.month, c.day, c.hour, "1", "0", "1");
        ScriptedDialogs script;
        ScriptReadings(script, {"0"}, {{"1", "0"}});
        form.btnReduce.Click();
        script.ExpectDone();
        EXPECT_EQ(form.lblEpoch.Caption(), c.epoch);
    }
}

TEST_F(Reduction, MissingOrUnreadableFilesStopBeforeAnyPrompt) {
    const struct {
        const char* name;
        const char* location;    // nullptr: no file
        const char* micrometer;  // nullptr: no file
        const char* correction;  // the correction field afterwards
        DataFile named;          // the file the box names
        bool missing;            // and says is missing, else damaged
    } cases[] = {
        {"no location file", nullptr, "-0.012\r\n0.345\r\n12.500\r\n0.250\r\n", "0.5",
         DataFile::Location, true},
        {"no micrometer file", "0\r\n0\r\n2.0\r\n0\r\n", nullptr, "0.5", DataFile::Micrometer,
         true},

        {"scale not a number", "0\r\n0\r\n2.0\r\n0\r\n", "-0.012\r\n0.345\r\n12,5\r\n0.250\r\n",
         "0.5", DataFile::Micrometer, false},
        // The location file is read whole before anything else, so a line
        // that is not a number stops the click where a missing file does,
        // before the calibration is shown; the latitude and longitude lines
        // too, though only the zone and daylight saving are used here.
        {"time zone not a number", "0\r\n0\r\n+2h\r\n0\r\n",
         "-0.012\r\n0.345\r\n12.500\r\n0.250\r\n", "0.5", DataFile::Location, false},
        {"latitude not a number", "51N\r\n0\r\n2.0\r\n0\r\n",
         "-0.012\r\n0.345\r\n12.500\r\n0.250\r\n", "0.5", DataFile::Location, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(LocationFilePath());
        std::filesystem::remove(MicrometerFilePath());
        if (c.location) WriteFileBytes(LocationFilePath(), c.location);
        if (c.micrometer) WriteFileBytes(MicrometerFilePath(), c.micrometer);
        Fields("2000", "1", "1", "12", "2", "0.5", "");
        ScriptedDialogs script;
        script.Message(FileBox(c.named, c.missing), "File not found.");
        form.btnReduce.Click();
        script.ExpectDone();
        EXPECT_EQ(form.memPA.Lines(), Lines{""});
        EXPECT_EQ(form.edtPAcorr.Text(), c.correction);
    }
}

// The location file is read first; when the calibration is needed too and
// will not read either, one box names both files.
TEST_F(Reduction, BothFilesMissingAreNamedAtOnce) {
    const std::string both =
        FileBox(DataFile::Location, true) +
        FileBox(DataFile::Micrometer, true).substr(std::string(kFilesMissing).size());
    const struct {
        const char* scale;  // typed
        std::string box;
    } cases[] = {
        {"", both},
        {"0.0", both},
        {"12.5", FileBox(DataFile::Location, true)},  // the calibration is not needed
        {"1e400", FileBox(DataFile::Location, true)},
    };
    std::filesystem::remove(LocationFilePath());
    std::filesystem::remove(MicrometerFilePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Fields("2000", "1", "1", "12", "2", "0.5", c.scale);
        ScriptedDialogs script;
        script.Message(c.box, "File not found.");
        form.btnReduce.Click();
        script.ExpectDone();
    }
}

TEST_F(Reduction, ARefusedDateStopsAfterTheCalibrationIsShown) {
    Fields("2005", "2", "29", "12", "2");
    dialogs.Message("February has no more than 28 days in this year. ", "Input Error");
    form.btnReduce.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtImageScale.Text(), "12.500");
    EXPECT_EQ(form.memPA.Lines(), Lines{""});
    EXPECT_EQ(Results(), (Lines{"", "", "", "", ""}));
}

TEST_F(Reduction, NoOrNegativeMeasurementsAreRefusedBeforeAnyPrompt) {
    const struct {
        const char* count;
        const char* message;
        const char* caption;
    } cases[] = {
        {"0", "Please enter a non-zero number of measurements ", "Division by zero error"},
        {"-2", "The number of measurements can not be negative. ", "Input Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Fields("2000", "1", "1", "12", c.count);
        ScriptedDialogs script;
        script.Message(c.message, c.caption);
        form.btnReduce.Click();
        script.ExpectDone();
        EXPECT_EQ(form.memPA.Lines(), Lines{""});
        EXPECT_EQ(Results(), (Lines{"", "", "", "", ""}));
    }
}

TEST_F(Reduction, EqualReadingsGiveADeviationOfZero) {
    Fields("2000", "1", "1", "12", "3", "0", "10.1");
    ScriptReadings(dialogs, {"0.1", "0.1", "0.1"},
                   {{"1.3", "1.1"}, {"2.3", "2.1"}, {"7.7", "7.5"}});
    form.btnReduce.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblStDvPA.Caption(), "0.000");
    EXPECT_EQ(form.lblStDvSep.Caption(), "0.000");
}

TEST_F(Reduction, CancelKeepsTheReadingsAlreadyListed) {
    Fields("2000", "1", "1", "12", "2");
    dialogs.Prompt(kPA, "Enter position angle reading 1", "10")
        .Cancel(kPA, "Enter position angle reading 2");
    form.btnReduce.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.memPA.Lines(), (Lines{"", "10.000"}));
    EXPECT_EQ(Results(), (Lines{"", "", "", "", ""}));
}

TEST_F(Reduction, AnUncaughtFaultReachesTheDefaultErrorBox) {
    Fields("2000", "1", "1", "12", "2", "0", "1");
    // The second reading's offset from the first overflows.
    ScriptReadings(dialogs, {"1e308", "-1e308"}, {});
    dialogs.Error("Floating point overflow.", "filarobs");
    form.btnReduce.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.memPA.Lines(), (Lines{"", " 1.0E+0308", "-1.0E+0308"}))
        << "what was listed stays";
}

// Readings on both sides of north average as angles; readings that do not
// cross north give what they always gave. The readings are listed as typed.
TEST_F(Reduction, PositionAnglesAcrossNorth) {
    const struct {
        const char* name;
        Lines readings;
        const char* meanReading;
        const char* meanAngle;  // with the stored correction of -0.012
        const char* deviation;
    } cases[] = {
        {"across north", {"359.0", "1.0", "0.5"}, "0.167", "0.155", "1.041"},
        {"across north, first reading east of it",
         {"0.5", "359.0", "1.0"},
         "0.167",
         "0.155",
         "1.041"},
        {"corrected to just west of north", {"0", "0.01"}, "0.005", "359.993", "0.007"},
        {"near north, one side", {"358", "359"}, "358.500", "358.488", "0.707"},
        {"across south", {"179", "181"}, "180.000", "179.988", "1.414"},
        {"anywhere else", {"10", "12"}, "11.000", "10.988", "1.414"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmReduction fresh;
        fresh.edtYear.Type("2000");
        fresh.edtMonth.Type("1");
        fresh.edtDay.Type("1");
        fresh.edtHour.Type("12");
        fresh.edtNumMeas.Type(std::to_string(c.readings.size()));
        ScriptedDialogs script;
        ScriptReadings(script, c.readings, std::vector<Pair>(c.readings.size(), {"5", "4"}));
        fresh.btnReduce.Click();
        script.ExpectDone();
        Lines column{""};
        column.insert(column.end(), c.readings.begin(), c.readings.end());
        for (std::size_t i = 1; i < column.size(); ++i) {
            column[i] = FormatFixed(ReadNumber(column[i]), 3, 3);
        }
        column.push_back("-----------");
        column.push_back(c.meanReading);
        EXPECT_EQ(fresh.memPA.Lines(), column);
        EXPECT_EQ(fresh.lblMeanPA.Caption(), c.meanAngle);
        EXPECT_EQ(fresh.lblStDvPA.Caption(), c.deviation);
        EXPECT_EQ(fresh.lblMeanSep.Caption(), "6.250");
    }
}

TEST_F(Reduction, APairOfReadingsAlwaysStandsOnOneRow) {
    Fields("2000", "1", "1", "12", "2", "0", "10");
    ScriptReadings(dialogs, {"10", "12"}, {{"5.0", "4.0"}});
    dialogs.Prompt(kDD, "Enter the first reading 2", "10.0")
        .Cancel(kDD, "Enter the second reading 2");
    form.btnReduce.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.memSep1.Lines(), (Lines{"", "5.000"}));
    EXPECT_EQ(form.memSep2.Lines(), (Lines{"", "4.000"}));

    ScriptReadings(dialogs, {"10", "12"}, {{"11.4", "10.0"}, {"11.5", "10.1"}});
    form.btnReduce.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.memSep1.Lines(),
              (Lines{"", "5.000", "11.400", "11.500", "-----------", "11.450"}));
    EXPECT_EQ(form.memSep2.Lines(),
              (Lines{"", "4.000", "10.000", "10.100", "-----------", "10.050"}));
}

// A damaged data file, or a calibration without an image scale, gets the
// file box at once and no prompt.
TEST_F(Reduction, DamagedFilesAndAMissingScaleGetTheFileBox) {
    const std::string calibration = "-0.012\r\n0.345\r\n12.500\r\n0.250\r\n";
    const std::string site = "0\r\n0\r\n2.0\r\n0\r\n";
    const struct {
        const char* name;
        std::string location;
        std::string micrometer;
        bool locationIsZeroDevice;
        DataFile damaged;
    } cases[] = {
        {"location file linked to /dev/zero", "", calibration, true, DataFile::Location},
        {"location line of a megabyte", "0\r\n" + std::string(1 << 20, '0') + "\r\n", calibration,
         false, DataFile::Location},
        {"empty micrometer file", site, "", false, DataFile::Micrometer},
        {"short micrometer file", site, "-0.012\r\n0.345\r\n", false, DataFile::Micrometer},
        {"image scale 0", site, "-0.012\r\n0.345\r\n0.000\r\n0.250\r\n", false,
         DataFile::Micrometer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(LocationFilePath());
        if (c.locationIsZeroDevice) {
#ifdef _WIN32
            continue;
#else
            std::filesystem::create_symlink("/dev/zero", LocationFilePath());
#endif
        } else {
            WriteFileBytes(LocationFilePath(), c.location);
        }
        WriteFileBytes(MicrometerFilePath(), c.micrometer);
        Fields("2000", "1", "1", "12", "2", "0.5", "");
        ScriptedDialogs script;
        script.Message(FileBox(c.damaged, false), "File not found.");
        form.btnReduce.Click();
        script.ExpectDone();
        EXPECT_EQ(form.memPA.Lines(), Lines{""});
        EXPECT_EQ(form.edtPAcorr.Text(), "0.5");
        EXPECT_EQ(Results(), (Lines{"", "", "", "", ""}));
    }
}

TEST_F(Reduction, FilesFromAWindowsEditorReadAsTheNumbersTheyShow) {
    WriteFileBytes(LocationFilePath(),
                   "\xEF\xBB\xBF"
                   "0\r\n0\r\n2.0\t\r\n0\r\n");
    WriteFileBytes(MicrometerFilePath(), "\xEF\xBB\xBF-0.012\t\r\n0.345\r\n12.500\t\r\n0.250\r\n");
    Fields("2005", "3", "1", "1.0", "1");
    ScriptReadings(dialogs, {"30"}, {{"3", "1"}});
    form.btnReduce.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(form.edtPAcorr.Text(), "-0.012");
    EXPECT_EQ(form.edtImageScale.Text(), "12.500");
    EXPECT_EQ(Results(), (Lines{"29.988", "", "12.500", "", "2005.163"}));
}

// Adding the results shown to the measures log.
class AddToLog : public Reduction {
protected:
    static constexpr const char* kAdd = "Add to Log";
    const Lines kEmpty{"", "", "", ""};
    const Lines kTyped{"06451-1643", "STF 1110 AB", "200", "seeing 3/5"};
    static constexpr const char* kHeader =
        "wds,discoverer,epoch,pa,pa_sd,sep,sep_sd,n,method,calculator,ut_date,ut_time,"
        "latitude,longitude,aperture_mm,notes,nights,observer\r\n";
    // The worked example's row: 23.5 h in zone 0 is 23:30:00 UT; the epoch
    // to one figure more than the window shows.
    static constexpr const char* kWorkedRow =
        "06451-1643,STF 1110 AB,2025.4542,0.767,1.041,9.300,0.937,3,filar micrometer,filarobs,"
        "2025-06-14,23:30:00,51.50000,-0.12000,200,seeing 3/5,,\r\n";

    // The worked example: three measures with the stored calibration.
    void ReduceWorkedExample() {
        WriteFileBytes(LocationFilePath(), "51.50000\r\n-0.12000\r\n0.0\r\n0\r\n");
        WriteFileBytes(MicrometerFilePath(), "0.600\r\n0.141\r\n90.000\r\n14.142\r\n");
        Fields("2025", "6", "14", "23.5", "3");
        ScriptReadings(dialogs, {"359.0", "1.0", "0.5"},
                       {{"12.20", "12.00"}, {"12.25", "12.02"}, {"12.18", "11.99"}});
        form.btnReduce.Click();
        dialogs.ExpectDone();
    }
    std::string Log() const { return testing::ReadFileBytes(measures::LogFilePath()); }
    // What the fields show when they open: the last typed.
    static Lines LastShown() {
        const measures::LogFields last = measures::LastLogFields();
        return {last.wds, last.discoverer, last.aperture, last.notes};
    }
};

TEST_F(AddToLog, TheWorkedReductionIsAddedAsTheWindowShowsIt) {
    EXPECT_EQ(form.Commands(), (std::vector<ui::Command*>{&form.cmdAddToLog, &form.cmdReduceAgain,
                                                          &form.cmdDeleteReading}));
    EXPECT_EQ(form.cmdAddToLog.Caption(), "Add to &Log…");
    EXPECT_EQ(form.cmdAddToLog.Shortcut(), "Ctrl+L");
    EXPECT_FALSE(form.cmdAddToLog.Enabled()) << "nothing to add before a reduction";

    ReduceWorkedExample();
    EXPECT_EQ(Results(), (Lines{"0.767", "1.041", "9.300", "0.937", "2025.454"}));
    ASSERT_TRUE(form.cmdAddToLog.Enabled());
    dialogs.Fields(kAdd, kEmpty, kTyped);
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    EXPECT_EQ(Log(), std::string(kHeader) + kWorkedRow);
    EXPECT_EQ(form.lblLogged.Caption(), "Added to the measures log: STF 1110 AB at 2025.4542");

    // Added once: Ctrl+L again, or the button, asks nothing and adds nothing
    // until the next reduction.
    EXPECT_FALSE(form.cmdAddToLog.Enabled());
    EXPECT_FALSE(form.btnAddToLog.Enabled());
    form.cmdAddToLog.Run();
    form.btnAddToLog.Click();
    EXPECT_EQ(Log(), std::string(kHeader) + kWorkedRow);

    // Reduced again, the fields hold the designations and the aperture typed
    // last, never the notes of the measure before; the button adds as the
    // command does.
    ReduceWorkedExample();
    EXPECT_TRUE(form.btnAddToLog.Enabled());
    EXPECT_EQ(form.lblLogged.Caption(), "");
    const Lines kept{"06451-1643", "STF 1110 AB", "200", ""};
    dialogs.Fields(kAdd, kept, kTyped);
    form.btnAddToLog.Click();
    dialogs.ExpectDone();
    EXPECT_EQ(Log(), std::string(kHeader) + kWorkedRow + kWorkedRow);
}

// A reading mended in its row: the results shown are out of date until
// reduced again, and Add to Log never logs them.
TEST_F(AddToLog, ResultsOutOfDateAreNeverLogged) {
    WriteFileBytes(LocationFilePath(), "51.50000\r\n-0.12000\r\n0.0\r\n0\r\n");
    WriteFileBytes(MicrometerFilePath(), "0.600\r\n0.141\r\n90.000\r\n14.142\r\n");
    Fields("2025", "6", "14", "23.5", "2");
    // 11.34 typed for 11.434.
    ScriptReadings(dialogs, {"10.0", "10.2"}, {{"11.560", "11.34"}, {"11.564", "11.434"}});
    form.btnReduce.Click();
    dialogs.ExpectDone();
    const Lines slipped = Results();
    ASSERT_TRUE(form.cmdAddToLog.Enabled());

    // Mended in its row: the figures stay shown, marked out of date, and
    // Ctrl+L and the button ask nothing and log nothing.
    ASSERT_TRUE(form.tblReadings.TypeCell(0, 2, "11.434"));
    EXPECT_TRUE(form.ResultsOutOfDate());
    EXPECT_EQ(Results(), slipped);
    EXPECT_FALSE(form.cmdAddToLog.Enabled());
    form.cmdAddToLog.Run();
    form.btnAddToLog.Click();
    dialogs.ExpectDone();
    EXPECT_FALSE(std::filesystem::exists(measures::LogFilePath()));

    // Reduced again: the listed readings' figures, 0.126 and 0.130 mm at
    // 90"/mm, and those are logged.
    form.btnReduceAgain.Click();
    EXPECT_FALSE(form.ResultsOutOfDate());
    EXPECT_EQ(form.lblMeanSep.Caption(), "5.760");
    EXPECT_EQ(form.lblStDvSep.Caption(), "0.127");
    // A cell typed again as it stands changes nothing.
    ASSERT_TRUE(form.tblReadings.TypeCell(0, 2, "11.434"));
    EXPECT_FALSE(form.ResultsOutOfDate());
    dialogs.Fields(kAdd, kEmpty, kTyped);
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    EXPECT_NE(Log().find(",5.760,0.127,"), std::string::npos) << Log();

    // A row deleted is a change too.
    ReduceWorkedExample();
    ASSERT_TRUE(form.cmdAddToLog.Enabled());
    form.tblReadings.Select({1});
    form.btnDeleteReading.Click();
    EXPECT_TRUE(form.ResultsOutOfDate());
    EXPECT_FALSE(form.cmdAddToLog.Enabled());
}

// Each observation says how its clock was kept; the log holds the UT.
TEST_F(AddToLog, TheClockTimeIsTypedAsReadAndLoggedInUniversalTime) {
    // A site ten hours east that keeps daylight saving today.
    WriteFileBytes(LocationFilePath(), "-33.86667\r\n151.20833\r\n10.0\r\n1\r\n");
    const struct {
        const char* name;
        const char* hour;
        bool universal;
        std::optional<bool> saving;  // ticked or cleared by the observer; else the site's
        const char* date;
        const char* time;
    } cases[] = {
        {"local, saving as the site", "22:15", false, std::nullopt, "2025-01-10", "11:15:00"},
        {"local, a winter night", "22 15 30", false, false, "2025-01-10", "12:15:30"},
        {"local, decimal hours", "8.5", false, true, "2025-01-09", "21:30:00"},
        {"UT", "22:15", true, std::nullopt, "2025-01-10", "22:15:00"},
        {"UT, the saving box passed over", "0:30", true, true, "2025-01-10", "00:30:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmReduction window;
        window.edtYear.Type("2025");
        window.edtMonth.Type("1");
        window.edtDay.Type("10");
        window.edtHour.Type(c.hour);
        window.edtNumMeas.Type("1");
        EXPECT_TRUE(window.chkSaving.Checked()) << "starts as the site says";
        if (c.universal) window.radUT.SetChecked(true);
        if (c.saving) window.chkSaving.Toggle(*c.saving);
        ScriptedDialogs script;
        ScriptReadings(script, {"10"}, {{"12.2", "12.0"}});
        window.btnReduce.Click();
        script.Fields(kAdd, LastShown(), kTyped);
        window.cmdAddToLog.Run();
        script.ExpectDone();
        const measures::Row row = testing::LoggedRows().back();
        EXPECT_EQ(row[measures::IndexOf(measures::Column::UtDate)], c.date);
        EXPECT_EQ(row[measures::IndexOf(measures::Column::UtTime)], c.time);
        EXPECT_EQ(window.chkSaving.Checked(), c.saving.value_or(true));
    }

    // A time that is none: its box, and nothing reduced.
    Fields("2025", "1", "10", "22:75", "1");
    dialogs.Message("'22:75' is not a time: type 22:15, 22 15 30 or decimal hours. ",
                    "Input Error");
    form.btnReduce.Click();
    dialogs.ExpectDone();
    EXPECT_FALSE(form.cmdAddToLog.Enabled());
}

TEST_F(AddToLog, DisabledBeforeResultsAndAfterAReductionThatDidNotEndWithThem) {
    const struct {
        const char* name;
        const char* count;
        std::function<void(ScriptedDialogs&)> script;
    } cases[] = {
        {"cancelled", "1",
         [](ScriptedDialogs& d) { d.Cancel(kPA, "Enter position angle reading 1"); }},
        {"refused", "-1",
         [](ScriptedDialogs& d) {
             d.Message("The number of measurements can not be negative. ", "Input Error");
         }},
        {"faulted", "0",
         [](ScriptedDialogs& d) {
             d.Message("Please enter a non-zero number of measurements ", "Division by zero error");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReduceWorkedExample();
        ASSERT_TRUE(form.cmdAddToLog.Enabled());
        Fields("2025", "6", "14", "23.5", c.count);
        ScriptedDialogs script;
        c.script(script);
        form.btnReduce.Click();
        script.ExpectDone();
        EXPECT_FALSE(form.cmdAddToLog.Enabled());
        // Run as Ctrl+L would: nothing is asked, nothing is added.
        form.cmdAddToLog.Run();
        EXPECT_FALSE(std::filesystem::exists(measures::LogFilePath()));
    }
}

TEST_F(AddToLog, ResultsTheLogCannotKeepAreRefusedBeforeAnythingIsAsked) {
    const struct {
        const char* name;
        const char* year;
        const char* scale;
        std::string why;
    } cases[] = {
        // A negative image scale gives a negative separation, which the
        // window shows as worked out.
        {"a negative separation", "2025", "-90", "A separation is not negative. "},
        {"a year of five digits", "12025", "90",
         "'12025-06-14' is not a date written as yyyy-mm-dd. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fields(c.year, "6", "14", "23.5", "1", "0", c.scale);
        ScriptReadings(dialogs, {"10"}, {{"12.2", "12.0"}});
        form.btnReduce.Click();
        dialogs.ExpectDone();
        ASSERT_TRUE(form.cmdAddToLog.Enabled());
        dialogs.Message("These results cannot be added to the measures log. " + c.why,
                        "Measures Log");
        form.cmdAddToLog.Run();
        dialogs.ExpectDone();
        EXPECT_FALSE(std::filesystem::exists(measures::LogFilePath()));
    }
}

TEST_F(AddToLog, ARefusedFieldIsAskedAgainWithWhatWasTyped) {
    ReduceWorkedExample();
    const Lines junk{"6451-1643", "STF 1110 AB", "12,5", "n"};
    const Lines mended{"06451-1643", "STF 1110 AB", "12,5", "n"};
    dialogs.Fields(kAdd, kEmpty, junk)
        .Message(
            "'6451-1643' is not a WDS designation: five digits, a sign and four digits, as "
            "06451-1643. ",
            "Input Error")
        .Fields(kAdd, junk, mended)
        .Message("'12,5' is not a valid number. ", "Input Error")
        .CancelFields(kAdd, mended);
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    EXPECT_FALSE(std::filesystem::exists(measures::LogFilePath()));
    EXPECT_EQ(form.lblLogged.Caption(), "");
    EXPECT_TRUE(form.cmdAddToLog.Enabled()) << "a cancelled add can be tried again";

    // Blanks around a designation and an empty one are taken.
    dialogs.Fields(kAdd, kEmpty, {"  ", " STF 1110 AB ", " 127 ", ""});
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    EXPECT_EQ(measures::ReadLog().at(0)[measures::IndexOf(measures::Column::Aperture)], "127");
    EXPECT_EQ(measures::LastLogFields().discoverer, "STF 1110 AB");
}

TEST_F(AddToLog, AnyTextTypedComesBackFromTheLogByteForByte) {
    ReduceWorkedExample();
    const std::string texts[] = {
        "a, b",
        "said \"close\"",
        "line one\nline two\r\nthree",
        std::string(10000, 'x'),
        "\xCE\xA3 Ori, caf\xC3\xA9",  // UTF-8
        "=1+1",
        "+3",
        "-2",
        "@home",
        "\tindented",
        "'quoted",
    };
    std::size_t rows = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        const Lines typed{"", text, "", text};
        ReduceWorkedExample();
        ScriptedDialogs script;
        script.Fields(kAdd, LastShown(), typed);
        form.cmdAddToLog.Run();
        script.ExpectDone();
        const std::vector<measures::Row> log = testing::LoggedRows();
        ASSERT_EQ(log.size(), ++rows);
        EXPECT_EQ(log.back()[measures::IndexOf(measures::Column::Notes)], text);
        // The window's line names it on one line, cut to its room.
        EXPECT_EQ(form.lblLogged.Caption().find_first_of("\r\n"), std::string::npos);
        EXPECT_LE(form.lblLogged.Caption().size(), 120u);
        // A designation loses only its blanks and tabs at either end.
        EXPECT_EQ(log.back()[measures::IndexOf(measures::Column::Discoverer)],
                  text[0] == '\t' ? text.substr(1) : text);
        // A text a spreadsheet would run as a formula is never written bare.
        if (std::string_view("=+-@\t'").find(text[0]) != std::string_view::npos) {
            EXPECT_NE(Log().find(",'" + text + ",,\r\n"), std::string::npos);
        }
    }
}

TEST_F(AddToLog, ALogThatCannotBeAddedToIsLeftAsItWas) {
    ReduceWorkedExample();
    const std::string path = measures::LogFilePath().string();
    const std::string kept = std::string(kHeader) + kWorkedRow;
    const std::string notPlain =
        "The measures log " + path +
        " cannot be read: it is not a plain file of at most 256 MB. Nothing was changed. ";
    const testing::StepFailure diskFull{"write", ENOSPC, ""};
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::string box;
        bool failWrites;
    } cases[] = {
        {"a row that does not read",
         [&] { WriteFileBytes(measures::LogFilePath(), kept + "junk\r\n"); },
         "The measures log " + path +
             " does not read at line 3, column 2 (discoverer): 1 columns where the log has 18\n"
             "It is left as it is: mend it in a text editor, then try again. ",
         false},
        {"a folder in its place",
         [] { std::filesystem::create_directories(measures::LogFilePath()); }, notPlain, false},
        {"a link to a device",
         [] { std::filesystem::create_symlink("/dev/zero", measures::LogFilePath()); }, notPlain,
         false},
        {"a full disk", [&] { WriteFileBytes(measures::LogFilePath(), kept); },
         "The measures log " + path + " could not be written: " +
             FaultMessage(FaultKind::File, FileFaultCode(ENOSPC)) + ". It is as it was before. ",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(measures::LogFilePath());
        c.prepare();
        const bool plain = std::filesystem::is_regular_file(
            std::filesystem::symlink_status(measures::LogFilePath()));
        const std::string before = plain ? Log() : std::string();
        {
            std::optional<WriteStepsForTesting> failing;
            if (c.failWrites) failing.emplace(testing::WithFailingStep(diskFull));
            ScriptedDialogs script;
            script.Fields(kAdd, LastShown(), kTyped).Message(c.box, "Measures Log");
            form.cmdAddToLog.Run();
            script.ExpectDone();
        }
        if (plain) {
            EXPECT_EQ(Log(), before);
        }
        EXPECT_EQ(testing::FolderEntries(DataDirectory()),
                  (Lines{".measures.csv.lock", "location.txt", "measures.csv", "micrometer.txt"}))
            << "no temporary file left behind";
        EXPECT_EQ(form.lblLogged.Caption(), "");
        EXPECT_TRUE(form.cmdAddToLog.Enabled()) << "the window keeps working";
    }
    // Mended, the same results are added.
    std::filesystem::remove_all(measures::LogFilePath());
    dialogs.Fields(kAdd, LastShown(), kTyped);
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    EXPECT_EQ(Log(), kept);
}

// Observe This Pair in Double Stars Tonight, then the worked reduction and
// Ctrl+L: the box opens with the pair's designations, and says whence.
TEST_F(AddToLog, TheCurrentPairsDesignationsAreOfferedUntilARowIsAddedAfterIt) {
    namespace fs = std::filesystem;
    // A row added before the choice: its fields are the older.
    measures::SaveLogFields({"12417-0127", "STF1670 AB", "200", ""});
    fs::last_write_time(measures::LogFieldsFilePath(),
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    WriteCurrentPair({"07346+3153", "STF1110 AB", "07 34 35.9", "+31 53 18"});
    TfrmReduction window;
    EXPECT_EQ(window.lblCurrent.Caption(), "Current pair: STF1110 AB (WDS 07346+3153)");

    ReduceWorkedExample();
    const Lines offered{"07346+3153", "STF1110 AB", "200", "",
                        "The designations are the current pair's, chosen in Double Stars Tonight."};
    dialogs.Fields(kAdd, offered, {"07346+3153", "STF1110 AB", "200", "", offered[4]});
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    const measures::Row row = testing::LoggedRows().at(0);
    EXPECT_EQ(row[measures::IndexOf(measures::Column::Wds)], "07346+3153");
    EXPECT_EQ(row[measures::IndexOf(measures::Column::Discoverer)], "STF1110 AB");

    // Once a row is added after the choice, the last typed open the box: a
    // neighbour measured on the way stays the prefill...
    ReduceWorkedExample();
    dialogs.Fields(kAdd, {"07346+3153", "STF1110 AB", "200", ""},
                   {"07346+3153", "STF1110 CD", "200", ""});
    form.cmdAddToLog.Run();
    ReduceWorkedExample();
    dialogs.Fields(kAdd, {"07346+3153", "STF1110 CD", "200", ""}, kTyped);
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    // ...until the next choice.
    WriteCurrentPair({"12417-0127", "STF1670 AB", "12 41 41.5", "-01 26 57"});
    fs::last_write_time(CurrentPairFilePath(),
                        fs::file_time_type::clock::now() + std::chrono::minutes(1));
    ReduceWorkedExample();
    dialogs.CancelFields(kAdd, {"12417-0127", "STF1670 AB", "200", "", offered[4]});
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    EXPECT_EQ(form.lblCurrent.Caption(), "Current pair: STF1670 AB (WDS 12417-0127)");

    // A damaged file is said and offers nothing.
    WriteFileBytes(CurrentPairFilePath(), "wds,discoverer\r\n\"07346+3153");
    TfrmReduction damaged;
    EXPECT_EQ(damaged.lblCurrent.Caption(),
              "The current-pair file does not read; it is ignored until the next choice.");
    EXPECT_FALSE(measures::PrefilledLogFields().fromCurrentPair);
}

// A designation typed alone gets the other from the double-star catalogue
// when it names one pair; otherwise the box says why, and OK again adds it
// as typed.
TEST_F(AddToLog, ADesignationTypedAloneIsFilledFromTheCatalogue) {
    WriteFileBytes(WdsCatalogueFilePath(),
                   testing::CastorLine() + "\n" + testing::EpsilonLyrae12Line() + "\n" +
                       testing::EpsilonLyrae34Line() + "\n" + testing::GammaVirginisLine() + "\n");
    const struct {
        const char* name;
        Lines typed;
        std::string why;  // the line the box comes again with; empty: added at once
        std::string wds, discoverer;
        std::string logged;  // what the window's line says after the epoch
    } cases[] = {
        {"discoverer alone",
         {"", " stf 1110ab ", "", ""},
         "",
         "07346+3153",
         "stf 1110ab",
         " (WDS 07346+3153 from the double-star catalogue)"},
        {"WDS alone",
         {"12417-0127", "", "", ""},
         "",
         "12417-0127",
         "STF1670 AB",
         " (STF1670 AB from the double-star catalogue)"},
        {"a WDS of two pairs",
         {"18443+3940", "", "", ""},
         "WDS 18443+3940 has 2 pairs in the double-star catalogue: type the discoverer "
         "designation. OK adds it as typed.",
         "18443+3940",
         "",
         ""},
        {"not in it",
         {"", "STF 9999 AB", "", ""},
         "STF 9999 AB is not in the double-star catalogue. OK adds it as typed.",
         "",
         "STF 9999 AB",
         ""},
        {"both typed: as typed",
         {"07346+3153", "STF 2382 AB", "", ""},
         "",
         "07346+3153",
         "STF 2382 AB",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReduceWorkedExample();
        ScriptedDialogs script;
        script.Fields(kAdd, LastShown(), c.typed);
        if (!c.why.empty()) {
            Lines again = c.typed;
            again.push_back(c.why);
            script.Fields(kAdd, again, again);
        }
        form.cmdAddToLog.Run();
        script.ExpectDone();
        const measures::Row row = testing::LoggedRows().back();
        EXPECT_EQ(row[measures::IndexOf(measures::Column::Wds)], c.wds);
        EXPECT_EQ(row[measures::IndexOf(measures::Column::Discoverer)], c.discoverer);
        EXPECT_TRUE(form.lblLogged.Caption().ends_with("2025.4542" + c.logged))
            << form.lblLogged.Caption();
    }

    // Told why, then mended: the mended designations are looked up anew.
    ReduceWorkedExample();
    const Lines why{"", "STF 2382", "", "",
                    "STF 2382 is in the double-star catalogue only with its components "
                    "(STF2382 AB): type them. OK adds it as typed."};
    dialogs.Fields(kAdd, LastShown(), {"", "STF 2382", "", ""})
        .Fields(kAdd, why, {"", "STF 2382 AB", "", "", why[4]});
    form.cmdAddToLog.Run();
    dialogs.ExpectDone();
    EXPECT_EQ(measures::ReadLog().back()[measures::IndexOf(measures::Column::Wds)], "18443+3940");
}

}  // namespace
}  // namespace dscalc
