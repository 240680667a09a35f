// dscalc through its command line (Run), against the programs' forms driven
// as a window drives them.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "angleshift/frmprecession.h"
#include "cli/calculation.h"
#include "cli/run.h"
#include "common/datafiles.h"
#include "common/measures/csv.h"
#include "common/measures/exports.h"
#include "common/measures/log.h"
#include "common/sky/wds_catalogue.h"
#include "common/testing/catalogue_lines.h"
#include "common/testing/measure_rows.h"
#include "common/testing/scripted_dialogs.h"
#include "common/testing/wds_lines.h"
#include "daycount/frmdaycount.h"
#include "measurelog/frmmeasurelog.h"
#include "orbitpos/frmephemeris.h"
#include "polarconv/frmpaandsep.h"
#include "thirdbody/frmtriplestar.h"
#include "wirescope/frmfocalratio.h"
#include "zenithtool/frmzenith.h"

namespace dscalc::cli {
namespace {

using Lines = std::vector<std::string>;
using testing::ScriptedDialogs;
using testing::WriteFileBytes;

struct Ran {
    int status;
    std::string out;
    std::string err;
};

Ran RunCli(const Lines& arguments, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = Run(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

Lines SplitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The boxes a window shows, as texts.
class Boxes final : public ui::Dialogs {
public:
    void MessageBox(const std::string& text, const std::string&) override { texts.push_back(text); }
    std::optional<std::string> InputBox(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ErrorBox(const std::string& text, const std::string&) override { texts.push_back(text); }
    Lines texts;

private:
    ui::DialogsInstaller installed_{*this};
};

// What a window shows after its button: the boxes, then the results.
struct Shown {
    Lines boxes;
    Lines results;
};

void Type(const std::vector<ui::Edit*>& fields, const Lines& values) {
    ASSERT_EQ(fields.size(), values.size());
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i]->Type(values[i]);
}

// The sidereal time as a table writes it: the window's "10 :  4 : 48.9"
// without the blank that aligns the minutes, "10 : 4 : 48.9".
std::string Unaligned(std::string text) {
    for (std::size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
    return text;
}

Shown Julian(const Lines& values) {
    Boxes boxes;
    TfrmDayCount f;
    Type({&f.edtYear, &f.edtMonth, &f.edtDay, &f.edtHour, &f.edtMin, &f.edtSec}, values);
    f.btnCalc.Click();
    return {boxes.texts,
            {f.lblTimeClass.Caption(), f.lblGrnLoc.Caption(), Unaligned(f.lblLST.Caption()),
             f.lblDotY.Caption(), f.edtJulDate.Text(), f.lblBE.Caption(), f.lblJE.Caption()}};
}

Shown JulianBack(const Lines& values) {
    Boxes boxes;
    TfrmDayCount f;
    Type({&f.edtJulDate}, values);
    f.btnCalDate.Click();
    return {boxes.texts,
            {f.edtYear.Text(), f.edtMonth.Text(), f.edtDay.Text(), f.edtHour.Text(),
             f.edtMin.Text(), f.edtSec.Text(), Unaligned(f.lblLST.Caption()), f.lblDotY.Caption(),
             f.lblBE.Caption(), f.lblJE.Caption()}};
}

Shown Polar(const Lines& values) {
    Boxes boxes;
    TfrmPAandSep f;
    Type({&f.edtRAhp, &f.edtRAmp, &f.edtRAsp, &f.edtDecDp, &f.edtDecMp, &f.edtDecSp, &f.edtRAhc,
          &f.edtRAmc, &f.edtRAsc, &f.edtDecDc, &f.edtDecMc, &f.edtDecSc},
         values);
    f.btnConvert.Click();
    return {boxes.texts,
            {f.lblDiffRAh.Caption(), f.lblDiffRAm.Caption(), f.lblDiffRAs.Caption(),
             f.lblDiffDecD.Caption(), f.lblDiffDecM.Caption(), f.lblDiffDecS.Caption(),
             f.lblPA.Caption(), f.lblSep.Caption(), f.lblSepUnits.Caption()}};
}

Shown Precess(const Lines& values) {
    Boxes boxes;
    TfrmPrecession f;
    Type({&f.edtRAhr, &f.edtRAmin, &f.edtRasec, &f.edtDecDeg, &f.edtDecMin, &f.edtDecSec, &f.edtPM,
          &f.edtInitPA, &f.edtInitEp, &f.edtFinlEp},
         values);
    f.btnPrecess.Click();
    return {boxes.texts, {f.lblCpa.Caption()}};
}

Shown Triple(const Lines& values) {
    Boxes boxes;
    TfrmTripleStar f;
    Type({&f.edtABpa, &f.edtABsep, &f.edtABCpa, &f.edtABCsep}, values);
    f.btnCalc.Click();
    return {boxes.texts, {f.edtACpa.Text(), f.edtACsep.Text()}};
}

Shown Focal(const Lines& values) {
    Boxes boxes;
    TfrmFocalRatio f;
    Type({&f.edtWireSize}, values);
    f.btnCalcFRatio.Click();
    return {boxes.texts, {f.lblNone.Caption(), f.lblTwoTimes.Caption(), f.lblThreeTimes.Caption()}};
}

Shown Zenith(const Lines& values) {
    Boxes boxes;
    TfrmZenith f;
    Type({&f.edtYear, &f.edtMonth, &f.edtDay, &f.edtHour, &f.edtMin, &f.edtSec, &f.edtRAh,
          &f.edtRAm, &f.edtRAs, &f.edtDecD, &f.edtDecM, &f.edtDecS, &f.edtTemp, &f.edtPres,
          &f.edtPA, &f.edtSep},
         values);
    f.btnCalc.Click();
    return {boxes.texts,
            {f.lblPara.Caption(), f.lblRFR.Caption(), f.lblBE.Caption(), f.lblZ.Caption(),
             f.lblCorPA.Caption(), f.lblCorSep.Caption()}};
}

// A window's text without the blanks that align it, and a box on one line.
std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}
std::string OnOneLine(std::string text) {
    std::erase(text, '\r');
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return Trim(text);
}

struct Range {
    double low, high;
    int decimals;
};

// A random value of a field: mostly within its range, sometimes beyond it,
// sometimes not a number at all.
class Values {
public:
    explicit Values(unsigned seed) : random_(seed) {}

    std::string Within(double low, double high, int decimals) {
        std::uniform_real_distribution<double> value(low, high);
        std::ostringstream text;
        text.setf(std::ios::fixed);
        text.precision(decimals);
        text << value(random_);
        return text.str();
    }
    // A value beyond [low, high], or one that is not a number at all.
    std::string Spoiled(double low, double high, int decimals, bool mayBeEmpty) {
        static const char* const kJunk[] = {"x", "12,5", "NaN", "1e400", "--1", "inf", "0x10", ""};
        const int draw = std::uniform_int_distribution<int>(0, 9)(random_);
        const double span = high - low + 1;
        if (draw < 3) return Within(high, high + span, decimals);
        if (draw < 6) return Within(low - span, low, decimals);
        return kJunk[std::uniform_int_distribution<std::size_t>(
            0, std::size(kJunk) - (mayBeEmpty ? 1 : 2))(random_)];
    }
    // A case: mostly every value within its range; one in three with a
    // value spoiled.
    Lines Case(const std::vector<Range>& ranges) {
        Lines values;
        for (const Range& range : ranges)
            values.push_back(Within(range.low, range.high, range.decimals));
        if (std::uniform_int_distribution<int>(0, 2)(random_) == 0) {
            const std::size_t i =
                std::uniform_int_distribution<std::size_t>(0, ranges.size() - 1)(random_);
            // A case of one empty value is a blank line, which is passed over.
            values[i] =
                Spoiled(ranges[i].low, ranges[i].high, ranges[i].decimals, ranges.size() > 1);
        }
        return values;
    }

private:
    std::mt19937 random_;
};

struct Calculation {
    Lines command;  // after "dscalc"
    std::vector<Range> fields;
    std::function<Shown(const Lines&)> window;
};

const Range kYear{1600, 2100, 0}, kMonth{1, 12, 0}, kDay{1, 31, 0}, kHours{0, 23, 0},
    kMinutes{0, 59, 0}, kSeconds{0, 59.9, 1}, kDecDegrees{-89, 89, 0}, kAngle{0, 359.9, 2},
    kSep{0.1, 60, 3}, kEpoch{1800, 2200, 1};

const Calculation kCalculations[] = {
    {{"julian"}, {kYear, kMonth, kDay, kHours, kMinutes, kSeconds}, Julian},
    {{"julian", "--to-date"}, {{0, 3e6, 4}}, JulianBack},
    {{"polar"},
     {kHours, kMinutes, kSeconds, kDecDegrees, kMinutes, kSeconds, kHours, kMinutes, kSeconds,
      kDecDegrees, kMinutes, kSeconds},
     Polar},
    {{"precess"},
     {kHours,
      kMinutes,
      kSeconds,
      kDecDegrees,
      kMinutes,
      kSeconds,
      {-500, 500, 1},
      kAngle,
      kEpoch,
      kEpoch},
     Precess},
    {{"triple"}, {kAngle, kSep, kAngle, kSep}, Triple},
    {{"focal"}, {{0.001, 0.1, 3}}, Focal},
    {{"zenith"},
     {kYear,
      kMonth,
      kDay,
      kHours,
      kMinutes,
      kSeconds,
      kHours,
      kMinutes,
      kSeconds,
      kDecDegrees,
      kMinutes,
      kSeconds,
      {-30, 40, 1},
      {900, 1050, 0},
      kAngle,
      kSep},
     Zenith},
};

// The first line that differs, rather than two thousand lines.
void ExpectSameLines(const Lines& got, const Lines& expected) {
    for (std::size_t i = 0; i < got.size() && i < expected.size(); ++i) {
        if (got[i] != expected[i]) {
            ADD_FAILURE() << "line " << i + 1 << " of the output:\n  " << got[i]
                          << "\nwhere the window shows\n  " << expected[i];
            return;
        }
    }
    EXPECT_EQ(got.size(), expected.size());
}

class CommandLine : public ::testing::Test {
protected:
    testing::TemporaryDataHome home;
};

// A thousand random cases of each calculation, as CSV lines on standard
// input (the junk values among them too), give line for line what the
// window shows for the same fields: the results of a case it works out,
// the boxes of one it refuses.
TEST_F(CommandLine, AThousandRandomCasesGiveWhatTheWindowShows) {
    WriteLocationFile({"51.47810", "-0.00140", "1.0", "1"});
    unsigned seed = 2026;
    for (const Calculation& calculation : kCalculations) {
        SCOPED_TRACE(calculation.command.front() + " " + calculation.command.back());
        Values random(seed++);
        std::string input;
        Lines expectedOut, expectedErr;
        bool anyRefused = false;
        for (int line = 1; line <= 1000; ++line) {
            const Lines values = random.Case(calculation.fields);
            input += csv::FormatRecord(values);
            const Shown shown = calculation.window(values);
            for (const std::string& box : shown.boxes) {
                expectedErr.push_back("line " + std::to_string(line) + ": " + OnOneLine(box));
            }
            std::string row;
            bool given = true;
            for (const std::string& value : values) row += value + "\t";
            for (const std::string& result : shown.results) {
                given = given && !Trim(result).empty();
                row += Trim(result) + "\t";
            }
            row.pop_back();
            if (given) {
                expectedOut.push_back(row);
            } else {
                anyRefused = true;
            }
        }
        Lines command = calculation.command;
        command.push_back("--input");
        command.push_back("csv");
        const Ran ran = RunCli(command, input);
        ExpectSameLines(SplitLines(ran.out), expectedOut);
        ExpectSameLines(SplitLines(ran.err), expectedErr);
        EXPECT_EQ(ran.status, anyRefused ? kRefused : kAllGiven);
        EXPECT_GT(expectedOut.size(), 500u);
        EXPECT_TRUE(anyRefused);
    }
}

TEST_F(CommandLine, TheJulianDateOfACivilDateAndBack) {
    Ran ran = RunCli({"julian", "--lat", "0", "--long", "0", "--zone", "0", "--dst", "0"},
                     "1957 10 4 19 26 24\n");
    EXPECT_EQ(ran.out,
              "1957\t10\t4\t19\t26\t24\tUniversal Time\tGreenwich\t20 : 19 : 15.8\t277\t"
              "2436116.31000\t1957.7589\t1957.7585\n");
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(ran.status, kAllGiven);

    ran = RunCli({"julian", "--to-date", "--csv"}, "2436116.31\n");
    EXPECT_EQ(ran.out,
              "jd,year,month,day,hours,minutes,seconds,sidereal-time,day-of-year,besselian-epoch,"
              "julian-epoch\r\n"
              "2436116.31,1957,10,4,19,26,24,20 : 19 : 15.8,277,1957.7589,1957.7585\r\n");
    EXPECT_EQ(ran.status, kAllGiven);
}

// The site comes from the options, else from the location file read once;
// a location file that cannot be read gets the window's own box.
TEST_F(CommandLine, TheSiteFromTheOptionsOrTheLocationFile) {
    const Lines date = {"2000", "1", "1", "12", "0", "0"};
    WriteLocationFile({"51.5", "10.0", "1.0", "1"});
    const Ran fromFile = RunCli({"julian", "2000", "1", "1", "12", "0", "0"});
    const Ran fromOptions = RunCli({"julian", "--lat", "51.5", "--long", "10", "--zone", "1",
                                    "--dst", "1", "2000", "1", "1", "12", "0", "0"});
    EXPECT_EQ(fromFile.out, fromOptions.out);
    EXPECT_NE(fromFile.out.find("Local Time\tLocal\t"), std::string::npos) << fromFile.out;
    // Each option takes the place of the file's figure; the others are the
    // file's.
    const Ran zoneOnly = RunCli({"julian", "--zone", "0", "2000", "1", "1", "12", "0", "0"});
    EXPECT_EQ(zoneOnly.out, RunCli({"julian", "--lat", "51.5", "--long", "10", "--zone", "0",
                                    "--dst", "1", "2000", "1", "1", "12", "0", "0"})
                                .out);
    EXPECT_NE(zoneOnly.out, fromFile.out);
    EXPECT_EQ(zoneOnly.status, kAllGiven) << zoneOnly.err;

    std::filesystem::remove(LocationFilePath());
    Shown window = Julian(date);
    ASSERT_EQ(window.boxes.size(), 1u);
    Ran ran = RunCli({"julian", "--json"}, "2000 1 1 12 0 0\n");
    EXPECT_EQ(ran.err, "line 1: " + OnOneLine(window.boxes[0]) + "\n");
    EXPECT_EQ(ran.out,
              "{\"year\":\"2000\",\"month\":\"1\",\"day\":\"1\",\"hours\":\"12\",\"minutes\":"
              "\"0\",\"seconds\":\"0\",\"time\":\"Universal Time\",\"meridian\":\"Greenwich\","
              "\"sidereal-time\":\"18 : 41 : 49.7\",\"day-of-year\":\"1\",\"jd\":"
              "\"2451545.00000\",\"besselian-epoch\":\"2000.0013\",\"julian-epoch\":"
              "\"2000.0000\"}\n");
    EXPECT_EQ(ran.status, kAllGiven);  // a warning, the case still worked out

    // Some figures given and no file for the rest: the run is refused with
    // the file's reason, whichever command.
    for (const Lines& arguments : {Lines{"julian", "--zone", "0", "2000", "1", "1", "12", "0", "0"},
                                   Lines{"zenith", "--lat", "51", "--long", "0", "--dst", "0"}}) {
        const Ran partial = RunCli(arguments, "2000 1 1 22 0 0 5 0 0 40 0 0 10 1013 45 5\n");
        EXPECT_EQ(partial.status, kRefused);
        EXPECT_EQ(partial.out, "");
        EXPECT_NE(partial.err.find("not given, and the location file cannot be read. " +
                                   LocationFilePath().string() + " is missing."),
                  std::string::npos)
            << partial.err;
    }

    // zenith cannot do without the site: each case is refused with the box.
    ran = RunCli({"zenith"}, "2000 1 1 22 0 0 5 0 0 40 0 0 10 1013 45 5\n");
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err.rfind("line 1: Geographical location file missing. ", 0), 0u) << ran.err;
    EXPECT_EQ(ran.status, kRefused);
}

// Every command that takes a site checks it as the site window does: a
// usage error naming the option and the window's reason, nothing worked out.
TEST_F(CommandLine, SiteOptionsAreCheckedAsTheSiteWindowChecksThem) {
    WriteLocationFile({"51.5", "10.0", "1.0", "1"});
    const std::string latitude = "Latitude must lie between -90 and 90 degrees";
    const std::string longitude = "Longitude must lie between -180 and 180 deg";
    const std::string zone = "Time zone must lie between -12 and 12 hours";
    const struct {
        Lines arguments;
        std::string says;
    } cases[] = {
        {{"plan", "--long", "1e308"}, "--long: '1e308': " + longitude},
        {{"plan", "--zone", "1e308"}, "--zone: '1e308': " + zone},
        {{"plan", "--lat", "95"}, "--lat: '95': " + latitude},
        {{"plan", "--dst", "0.5"}, "--dst: '0.5': Daylight saving must be 1 or 0"},
        {{"zenith", "--lat", "1000"}, "--lat: '1000': " + latitude},
        {{"zenith", "--zone", "-12.5"}, "--zone: '-12.5': " + zone},
        {{"julian", "--long", "1e308"}, "--long: '1e308': " + longitude},
        {{"julian", "--lat", "-90.0001"}, "--lat: '-90.0001': " + latitude},
        {{"julian", "--dst", "2"}, "--dst: '2': Daylight saving must be 1 or 0"},
        {{"julian", "--lat", "1e400"}, "--lat: '1e400' is not a number"},
    };
    for (const auto& c : cases) {
        const Ran ran = RunCli(c.arguments, "2000 1 1 12 0 0\n");
        EXPECT_EQ(ran.status, kUsage) << c.says;
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(ran.err.rfind("dscalc " + c.arguments[0] + ": " + c.says + "\n", 0), 0u)
            << ran.err;
    }
    // The ends of each range are sites.
    for (const Lines& site :
         {Lines{"--lat", "90", "--long", "-180", "--zone", "12", "--dst", "0"},
          Lines{"--lat", "-90", "--long", "180", "--zone", "-12", "--dst", "1"}}) {
        Lines arguments = {"julian"};
        arguments.insert(arguments.end(), site.begin(), site.end());
        const Ran ran = RunCli(arguments, "2000 1 1 12 0 0\n");
        EXPECT_EQ(ran.status, kAllGiven) << ran.err;
    }
}

TEST_F(CommandLine, ValuesFromOptionsFromTheCommandLineOrFromEachLine) {
    const std::string polar = "1 0 0 10 0 0 1 0 2 10 0 1\n";
    const Ran lines = RunCli({"polar"}, polar);
    ASSERT_EQ(lines.status, kAllGiven) << lines.err;
    // The same case as VALUEs, as options, and as options fixing some values
    // of every line.
    EXPECT_EQ(RunCli({"polar", "1", "0", "0", "10", "0", "0", "1", "0", "2", "10", "0", "1"}).out,
              lines.out);
    EXPECT_EQ(RunCli({"polar",    "--ra1-h=1", "--ra1-m",  "0",  "--ra1-s",  "0", "--dec1-d", "10",
                      "--dec1-m", "0",         "--dec1-s", "0",  "--ra2-h",  "1", "--ra2-m",  "0",
                      "--ra2-s",  "2",         "--dec2-d", "10", "--dec2-m", "0", "--dec2-s", "1"})
                  .out,
              lines.out);
    EXPECT_EQ(RunCli({"polar", "--ra1-h", "1", "--ra2-h", "1"}, "0 0 10 0 0 0 2 10 0 1\n").out,
              lines.out);
    // A negative value is a value, not an option.
    const Ran south = RunCli({"triple", "-10", "1", "20", "2"});
    EXPECT_EQ(south.status, kAllGiven) << south.err;
    EXPECT_EQ(south.out.rfind("-10\t1\t20\t2\t", 0), 0u) << south.out;
}

// A line that cannot be a case is refused with its number, and the next
// lines are worked out all the same.
TEST_F(CommandLine, BadLinesAreRefusedByNumberAndTheRunGoesOn) {
    const std::string good = "1 0 0 10 0 0 1 0 2 10 0 1\n";
    const std::string input = good + "1 0 0 10 0 0 1 0 2 10 0\n" + good + "# a comment\n\n" +
                              "1 0 0 10 0 0 1 0 2 10 0 1 1\n" + std::string("1 0\0 0\n", 7) +
                              "\xff\xfe\x01\n" + "24 00 00 10 0 0 1 0 2 10 0 1\n" +
                              "1 0 0 10 0 0 1 0 2 10 0 12,5\n" + "NaN 0 0 10 0 0 1 0 2 10 0 1\n" +
                              "1e400 0 0 10 0 0 1 0 2 10 0 1\n" + std::string(70000, '1') + "\n" +
                              good;
    const Ran ran = RunCli({"polar"}, input);
    EXPECT_EQ(SplitLines(ran.out).size(), 3u) << ran.out;
    EXPECT_EQ(SplitLines(ran.err), (Lines{
                                       "line 2: expected 12 values, found 11",
                                       "line 6: expected 12 values, found 13",
                                       "line 7: not text (a NUL byte)",
                                       "line 8: not text (bytes that are not UTF-8)",
                                       "line 9: The hour value should be less than 24.",
                                       "line 10: '12,5' is not a valid number.",
                                       "line 11: 'NaN' is not a valid number.",
                                       "line 12: Floating point overflow.",
                                       "line 13: longer than 65536 bytes",
                                   }));
    EXPECT_EQ(ran.status, kRefused);
}

TEST_F(CommandLine, UsageErrorsHelpAndVersion) {
    struct Case {
        Lines arguments;
        int status;
        std::string errStart;  // the first line of stderr, from its start
    } cases[] = {
        {{}, kUsage, "dscalc: no calculation named"},
        {{"nosuch"}, kUsage, "dscalc: no calculation called 'nosuch'"},
        {{"polar", "--wire", "1"}, kUsage, "dscalc polar: unknown option '--wire'"},
        {{"polar", "--frobnicate"}, kUsage, "dscalc polar: unknown option '--frobnicate'"},
        {{"polar", "1", "2"}, kUsage, "dscalc polar: expected 12 values, found 2"},
        {{"focal", "--wire"}, kUsage, "dscalc focal: --wire needs a value"},
        {{"focal", "--wire", "1", "--wire", "2"}, kUsage, "dscalc focal: --wire is given twice"},
        {{"focal", "--csv", "--json"}, kUsage, "dscalc focal: --csv and --json exclude"},
        {{"focal", "--input", "tabs"}, kUsage, "dscalc focal: --input is csv or words"},
        {{"julian", "--zone", "x"}, kUsage, "dscalc julian: --zone: 'x' is not a number"},
        {{"julian", "--to-date", "--zone", "1"},
         kUsage,
         "dscalc julian --to-date: --zone is not an option"},
        {{"focal", "0"}, kRefused, "dscalc focal: Can not have a wire diameter of zero!"},
        {{"ephemeris", "1980"}, kUsage, "dscalc ephemeris: '1980': the dates are options"},
        {{"ephemeris", "--from", "1980"}, kUsage, "dscalc ephemeris: --from, --to and --step"},
        {{"ephemeris", "--wds", "00000+0000"}, kUsage, "dscalc ephemeris: --wds picks orbits"},
        {{"ephemeris", "--orbits", "x", "--period", "1"},
         kUsage,
         "dscalc ephemeris: --period and --orbits exclude"},
        {{"log"}, kUsage, "dscalc log: the commands are export and add"},
        {{"log", "export", "--within", "2"}, kUsage, "dscalc log export: --within is the span"},
        {{"log", "export", "--combine", "--within", "0"},
         kUsage,
         "dscalc log export: --within: Nights are combined within a span of more than 0"},
        {{"log", "export", "--combine", "--within", "1e400"},
         kUsage,
         "dscalc log export: --within: Floating point overflow"},
        {{"log", "add"}, kUsage, "dscalc log add: the file of measures is missing"},
        {{"log", "add", "a.csv", "b.csv"}, kUsage, "dscalc log add: one file of measures"},
        {{"log", "export", "--format", "pdf"}, kUsage, "dscalc log export: --format is"},
        {{"log", "export", "--format", "catalogue"},
         kUsage,
         "dscalc log export: the catalogue text needs the observer's name"},
    };
    for (const Case& c : cases) {
        const Ran ran = RunCli(c.arguments);
        EXPECT_EQ(ran.status, c.status) << ran.err;
        EXPECT_EQ(ran.err.substr(0, c.errStart.size()), c.errStart);
        if (c.status == kUsage) {
            EXPECT_NE(ran.err.find("\nUsage: dscalc "), std::string::npos);
        }
        EXPECT_EQ(ran.out, "");
    }
    for (const Lines& help : {Lines{"--help"}, Lines{"julian", "--help"}, Lines{"polar", "-h"},
                              Lines{"ephemeris", "--help"}, Lines{"log", "export", "--help"}}) {
        const Ran ran = RunCli(help);
        EXPECT_EQ(ran.status, kAllGiven);
        EXPECT_EQ(ran.out.rfind("Usage: dscalc ", 0), 0u) << ran.out;
        EXPECT_EQ(ran.err, "");
    }
    EXPECT_EQ(RunCli({"--version"}).out, "dscalc (dscalc) " DSCALC_VERSION "\n");
    // Nothing on standard input is no case at all.
    const Ran empty = RunCli({"triple"}, "# only a comment\n\n");
    EXPECT_EQ(empty.status, kRefused);
    EXPECT_EQ(empty.err, "dscalc triple: no case on standard input\n");
}

const Lines kEtaCrB = {"--period",       "41.623", "--axis",  "0.907",        "--inclination",
                       "59.025",         "--node", "23.717",  "--periastron", "1934.008",
                       "--eccentricity", "0.2763", "--omega", "219.907"};

Lines With(Lines arguments, const Lines& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// The rows are those the window's Calculate appends for the same dates.
TEST_F(CommandLine, EphemerisRowsAreTheWindowsRows) {
    Lines arguments = {"ephemeris"};
    arguments = With(With(arguments, kEtaCrB), {"--name", "eta CrB"});
    const Ran span = RunCli(With(arguments, {"--from", "1980", "--to", "2020", "--step", "10"}));
    ASSERT_EQ(span.status, kAllGiven) << span.err;
    const Lines rows = SplitLines(span.out);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "eta CrB\t1980.0000\t318.424\t0.411");

    TfrmEphemeris window;
    window.edtName.Type("eta CrB");
    for (auto [field, text] : {std::pair{&window.edtPeriod, "41.623"},
                               {&window.edtSMaxis, "0.907"},
                               {&window.edtInclin, "59.025"},
                               {&window.edtAscNode, "23.717"},
                               {&window.edtEpPeri, "1934.008"},
                               {&window.edtEccen, "0.2763"},
                               {&window.edtArgPeri, "219.907"}}) {
        field->Type(text);
    }
    Lines dates = {"1980", "1990", "2000", "2010", "2020"};
    for (const std::string& date : dates) {
        window.edtDateObs.Type(date);
        window.btnCalc.Click();
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], window.memName.Lines()[i] + "\t" + Trim(window.memDate.Lines()[i]) +
                               "\t" + Trim(window.memPA.Lines()[i]) + "\t" +
                               Trim(window.memSep.Lines()[i]));
    }
    // The same dates as a list on standard input, and as --date options.
    EXPECT_EQ(RunCli(arguments, "1980\n1990.0\n2000\n2010\n2020\n").out, span.out);
    EXPECT_EQ(RunCli(With(arguments, {"--date", "1980", "--date", "1990", "--date", "2000",
                                      "--date", "2010", "--date", "2020"}))
                  .out,
              span.out);
    // A tab in a name would make another column.
    EXPECT_EQ(
        RunCli(With(With({"ephemeris"}, kEtaCrB), {"--name", "eta\tCrB", "--date", "1980"})).out,
        "eta CrB\t1980.0000\t318.424\t0.411\n");
    // Only the rows that can be split; rows in eclipse never.
    const Ran wide = RunCli(With(arguments, {"--min-sep", "0.6", "--max-sep", "1.0"}),
                            "1980\n1990\n2000\n2010\n2020\n");
    EXPECT_EQ(SplitLines(wide.out),
              (Lines{"eta CrB\t2000.0000\t63.518\t0.777", "eta CrB\t2010.0000\t167.908\t0.613"}));
}

// A thousand random orbits and dates, some of them refused, each given as
// options: the row, or the boxes, are those of the window's Calculate.
TEST_F(CommandLine, AThousandRandomEphemerisCasesGiveWhatTheWindowShows) {
    Values random(1934);
    const std::vector<std::pair<const char*, Range>> fields = {
        {"--period", {0.5, 500, 3}},       {"--axis", {0.01, 5, 3}},
        {"--inclination", {0, 180, 2}},    {"--node", {0, 359.9, 2}},
        {"--periastron", {1800, 2100, 3}}, {"--eccentricity", {0, 0.99, 4}},
        {"--omega", {0, 359.9, 2}},        {"--date", {1800, 2200, 4}},
    };
    std::vector<Range> ranges;
    for (const auto& field : fields) ranges.push_back(field.second);
    int given = 0;
    for (int i = 0; i < 1000; ++i) {
        const Lines values = random.Case(ranges);
        Lines arguments = {"ephemeris", "--name", "pair " + std::to_string(i)};
        for (std::size_t f = 0; f < fields.size(); ++f) {
            arguments.push_back(std::string(fields[f].first) + "=" + values[f]);
        }
        Boxes boxes;
        TfrmEphemeris window;
        window.edtName.Type("pair " + std::to_string(i));
        Type({&window.edtPeriod, &window.edtSMaxis, &window.edtInclin, &window.edtAscNode,
              &window.edtEpPeri, &window.edtEccen, &window.edtArgPeri, &window.edtDateObs},
             values);
        window.btnCalc.Click();
        std::string expectedErr;
        for (const std::string& box : boxes.texts) {
            expectedErr += "dscalc ephemeris: " + OnOneLine(box) + "\n";
        }
        std::string expectedOut;
        if (!window.memDate.Lines().empty()) {
            expectedOut = window.memName.Lines()[0] + "\t" + Trim(window.memDate.Lines()[0]) +
                          "\t" + Trim(window.memPA.Lines()[0]) + "\t" +
                          Trim(window.memSep.Lines()[0]) + "\n";
            ++given;
        }
        const Ran ran = RunCli(arguments);
        ASSERT_EQ(ran.out, expectedOut) << ::testing::PrintToString(arguments);
        ASSERT_EQ(ran.err, expectedErr) << ::testing::PrintToString(arguments);
        EXPECT_EQ(ran.status, expectedOut.empty() ? kRefused : kAllGiven);
    }
    EXPECT_GT(given, 500);
}

TEST_F(CommandLine, EphemerisRefusals) {
    const Lines arguments = With({"ephemeris"}, kEtaCrB);
    struct Case {
        Lines more;
        std::string input;
        std::string err;
    } cases[] = {
        {{"--from", "1980", "--to", "2020", "--step", "0"},
         "",
         "dscalc ephemeris: The step of the span can not be zero\n"},
        {{"--from", "1980", "--to", "2020", "--step", "-1"},
         "",
         "dscalc ephemeris: The step of the span must be positive\n"},
        {{"--from", "2020", "--to", "1980", "--step", "1"},
         "",
         "dscalc ephemeris: The span ends (To) before it starts (From)\n"},
        {{"--from", "0", "--to", "1000000", "--step", "0.5"},
         "",
         "dscalc ephemeris: A span gives at most 1000000 rows at a time: take a longer step or a "
         "shorter span\n"},
        {{"--date", "x"}, "", "dscalc ephemeris: 'x' is not a valid number.\n"},
        {{},
         "1980 1990\n12,5\n",
         "line 1: expected 1 value, found 2\nline 2: '12,5' is not a valid number.\n"},
        {{"--eccentricity", "1"}, "", ""},  // given twice: a usage error, below
    };
    for (const Case& c : cases) {
        if (c.err.empty()) continue;
        const Ran ran = RunCli(With(arguments, c.more), c.input);
        EXPECT_EQ(ran.err, c.err);
        EXPECT_EQ(ran.status, kRefused);
    }
    // The elements the window refuses.
    Lines bad = kEtaCrB;
    bad[11] = "1";  // e
    Ran ran = RunCli(With(With({"ephemeris"}, bad), {"--date", "2000"}));
    EXPECT_EQ(ran.err, "dscalc ephemeris: The eccentricity must lie in the range [0,1)\n");
    EXPECT_EQ(ran.status, kRefused);
    bad = kEtaCrB;
    bad[1] = "0";  // P
    ran = RunCli(With(With({"ephemeris"}, bad), {"--date", "2000"}));
    EXPECT_EQ(ran.err, "dscalc ephemeris: The period can not be zero\n");
}

// A catalogue file of two pairs on the same orbit, a header and a line that
// is not an orbit.
TEST_F(CommandLine, EphemerisOfACatalogueFile) {
    std::string line(250, ' ');
    const auto put = [&](std::size_t column, const std::string& text) {
        line.replace(column - 1, text.size(), text);
    };
    put(20, "15232+3017");
    put(31, "TST  41AB");
    put(82, "  41.623000y");
    put(106, "  0.90700a");
    put(126, " 59.0250");
    put(144, " 23.7170*");
    put(163, " 1934.008000y");
    put(188, "0.276300");
    put(206, "219.9070");
    put(234, "1");
    put(238, "Tst2026");
    std::string second = line;
    second.replace(19, 10, "15233+3017");
    second.replace(30, 9, "ABC  12  ");
    const std::filesystem::path file = home.Root() / "orbits.txt";
    WriteFileBytes(file, "Orbits\n" + line + "\nnot an orbit\n" + second + "\n");

    // Each row says which orbit it is: name, WDS, discoverer, reference, grade.
    Ran ran = RunCli({"ephemeris", "--orbits", file.string(), "--date", "1980"});
    EXPECT_EQ(ran.out,
              "TST  41AB\t15232+3017\tTST  41AB\tTst2026\t1\t1980.0000\t318.424\t0.411\n"
              "ABC  12\t15233+3017\tABC  12\tTst2026\t1\t1980.0000\t318.424\t0.411\n");
    EXPECT_EQ(ran.status, kAllGiven) << ran.err;
    EXPECT_EQ(ran.err, "");
    ran = RunCli({"ephemeris", "--orbits", file.string(), "--wds", "15233+3017"}, "1980\n");
    EXPECT_EQ(ran.out, "ABC  12\t15233+3017\tABC  12\tTst2026\t1\t1980.0000\t318.424\t0.411\n");
    ran = RunCli(
        {"ephemeris", "--orbits", file.string(), "--name", "tst41", "--date", "1980", "--json"});
    EXPECT_EQ(ran.out,
              "{\"name\":\"TST  41AB\",\"wds\":\"15232+3017\",\"discoverer\":\"TST  41AB\","
              "\"reference\":\"Tst2026\",\"grade\":\"1\",\"date\":\"1980.0000\",\"pa\":"
              "\"318.424\",\"sep\":\"0.411\"}\n");
    ran = RunCli(
        {"ephemeris", "--orbits", file.string(), "--name", "tst41", "--date", "1980", "--csv"});
    EXPECT_EQ(SplitLines(ran.out).front(), "name,wds,discoverer,reference,grade,date,pa,sep\r");

    for (const auto& [path, why] :
         {std::pair{home.Root() / "missing.txt", "File not found."},
          std::pair{home.Root(), "it is not a plain file of at most 16 MB."}}) {
        ran = RunCli({"ephemeris", "--orbits", path.string(), "--date", "1980"});
        EXPECT_EQ(ran.err, "dscalc ephemeris: " + path.string() + " cannot be read: " + why + "\n");
        EXPECT_EQ(ran.status, kRefused);
    }
    ran = RunCli({"ephemeris", "--orbits", file.string(), "--wds", "00000+0000", "--date", "1"});
    EXPECT_EQ(ran.err,
              "dscalc ephemeris: No orbit of " + file.string() + " is the one asked for.\n");
    // Without a filter there is nothing that was not asked for.
    WriteFileBytes(file, "Orbits\nnot an orbit\n");
    ran = RunCli({"ephemeris", "--orbits", file.string(), "--date", "1"});
    EXPECT_EQ(ran.err,
              "dscalc ephemeris: " + file.string() + " holds no orbit that can be computed.\n");
    EXPECT_EQ(ran.status, kRefused);
}

// Real lines of the catalogue: two orbits of one pair told apart, the
// lines of incomplete elements told and passed over, the exit status 0;
// the keepers' figures for 2009.0 (GJ 13: 74.3°, 0.004"), with the angles
// of the equinox of date where the line has an equinox.
TEST_F(CommandLine, EphemerisOfRealCatalogueLines) {
    const std::filesystem::path file = home.Root() / "orb6.txt";
    // CR-only line ends, as an old Macintosh file has them.
    WriteFileBytes(file, std::string("Sixth Catalog of Orbits\r") + testing::kStt547Pop1996b +
                             "\r" + testing::kSkw1Incomplete + "\r" + testing::kGj13 + "\r" +
                             testing::kStt547Kiy2001 + "\r" + testing::kCou66Incomplete + "\r");
    Ran ran = RunCli({"ephemeris", "--orbits", file.string(), "--date", "2009.0"});
    EXPECT_EQ(ran.out,
              "STT 547AB\t00057+4549\tSTT 547AB\tPop1996b\t4\t2009.0000\t185.962\t5.947\n"
              "GJ 13\t00169-5239\tGJ 13\tJnc2005\t9\t2009.0000\t74.239\t0.004\n"
              "STT 547AB\t00057+4549\tSTT 547AB\tKiy2001\t4\t2009.0000\t185.588\t6.048\n");
    EXPECT_EQ(ran.err,
              "line 3: SKW   1Aa,Ab SKW2005: the time of periastron is missing; passed over\n"
              "line 6: COU  66 Cou1999b: the node is missing; passed over\n");
    EXPECT_EQ(ran.status, kAllGiven);
    // Of date: every orbit's angle turned from 2000, as the keepers turn
    // it, whatever its EQNX: Pop1996b's 2000, Kiy2001's blank and the same
    // line with 1950 alike.
    std::string pop1950 = testing::kStt547Pop1996b;
    testing::PutAt(pop1950, 224, "1950");
    pop1950.replace(pop1950.find("Pop1996b"), 8, "Pop1950x");
    WriteFileBytes(file, std::string(testing::kStt547Pop1996b) + "\n" + testing::kStt547Kiy2001 +
                             "\n" + pop1950 + "\n");
    ran = RunCli({"ephemeris", "--orbits", file.string(), "--date", "2009.0", "--name", "STT547",
                  "--equinox-of-date"});
    EXPECT_EQ(ran.out,
              "STT 547AB\t00057+4549\tSTT 547AB\tPop1996b\t4\t2009.0000\t185.964\t5.947\n"
              "STT 547AB\t00057+4549\tSTT 547AB\tKiy2001\t4\t2009.0000\t185.590\t6.048\n"
              "STT 547AB\t00057+4549\tSTT 547AB\tPop1950x\t4\t2009.0000\t185.964\t5.947\n");
    EXPECT_EQ(ran.err, "");

    // A file of blank lines around one orbit gives that orbit.
    WriteFileBytes(file, std::string(100000, '\n') + testing::kGj13 + std::string(100000, '\n'));
    ran = RunCli({"ephemeris", "--orbits", file.string(), "--date", "2009.0"});
    EXPECT_EQ(ran.out, "GJ 13\t00169-5239\tGJ 13\tJnc2005\t9\t2009.0000\t74.239\t0.004\n");
}

// A typed orbit with the star's place: --equinox-of-date turns the angle
// as a catalogue line of the same place does.
TEST_F(CommandLine, EphemerisOfDateForATypedOrbit) {
    const Lines orbit = {
        "ephemeris", "--period", "41.623",  "--axis",       "0.907",    "--inclination",
        "59.025",    "--node",   "23.717",  "--periastron", "1934.008", "--eccentricity",
        "0.2763",    "--omega",  "219.907", "--date",       "1980"};
    EXPECT_EQ(RunCli(orbit).out, "\t1980.0000\t318.424\t0.411\n");
    Lines ofDate = orbit;
    ofDate.insert(ofDate.end(), {"--ra", "15 23 20.00", "--dec", "+30:17:40", "--equinox-of-date"});
    EXPECT_EQ(RunCli(ofDate).out, "\t1980.0000\t318.524\t0.411\n");
    Lines noPlace = orbit;
    noPlace.push_back("--equinox-of-date");
    EXPECT_EQ(RunCli(noPlace).out, "\t1980.0000\t318.424\t0.411\n");
    Lines half = orbit;
    half.insert(half.end(), {"--ra", "15 23 20"});
    const Ran refused = RunCli(half);
    EXPECT_EQ(refused.err,
              "dscalc ephemeris: Type both the RA and the Dec of the star, or neither\n");
    EXPECT_EQ(refused.status, kRefused);
}

// An orbit of a few microarcseconds is not an eclipse.
TEST_F(CommandLine, SmallOrbitsGiveRows) {
    const Ran ran = RunCli({"ephemeris", "--period", "10", "--axis", "0.0001", "--inclination", "0",
                            "--node", "0", "--periastron", "2000", "--eccentricity", "0", "--omega",
                            "0", "--date", "2002.5"});
    EXPECT_EQ(ran.out, "\t2002.5000\t90.000\t0.000\n");
}

// The output gone (a closed pipe with SIGPIPE ignored): the work stops at
// the row that finds it, with one line on standard error and status 1,
// for a list from standard input as for a span.
TEST_F(CommandLine, StopsWhenTheOutputIsGone) {
    std::string input;
    for (int k = 0; k < 2000; ++k) input += "2024 3 15 22 30 0\n";
    for (const Lines& arguments :
         {Lines{"julian", "--lat", "0", "--long", "0", "--zone", "0", "--dst", "0"},
          Lines{"ephemeris", "--period", "10", "--axis",       "1",    "--inclination",
                "0",         "--node",   "0",  "--periastron", "2000", "--eccentricity",
                "0",         "--omega",  "0",  "--from",       "0",    "--to",
                "1000000",   "--step",   "1"}}) {
        std::istringstream in(input);
        std::ostringstream out, err;
        out.setstate(std::ios::badbit);
        EXPECT_EQ(cli::Run(arguments, in, out, err), kRefused);
        EXPECT_EQ(err.str(), kOutputFailed);
    }
}

// Every column its own key: JSON readers keep one value a key.
TEST_F(CommandLine, JsonKeysAreUnique) {
    for (const FormCalculation& calculation : FormCalculations()) {
        std::set<std::string> keys(calculation.inputs.begin(), calculation.inputs.end());
        for (const std::string& output : calculation.outputs) {
            EXPECT_TRUE(keys.insert(output).second) << calculation.name << ": " << output;
        }
    }
}

TEST_F(CommandLine, LogExportOfAPairOrAll) {
    measures::Row first{}, second{}, other{};
    const auto fill = [](measures::Row& row, const char* wds, const char* pair, const char* epoch,
                         const char* pa, const char* sep, const char* date) {
        row[measures::IndexOf(measures::Column::Wds)] = wds;
        row[measures::IndexOf(measures::Column::Discoverer)] = pair;
        row[measures::IndexOf(measures::Column::Epoch)] = epoch;
        row[measures::IndexOf(measures::Column::PositionAngle)] = pa;
        row[measures::IndexOf(measures::Column::Separation)] = sep;
        row[measures::IndexOf(measures::Column::Count)] = "1";
        row[measures::IndexOf(measures::Column::Method)] = "filar micrometer";
        row[measures::IndexOf(measures::Column::UtDate)] = date;
    };
    fill(first, "06451-1643", "STF 1110 AB", "2026.1000", "359.000", "4.100", "2026-02-06");
    fill(second, "06451-1643", "STF 1110 AB", "2026.2000", "1.000", "4.300", "2026-03-14");
    fill(other, "16147+3352", "STF 1937 AB", "2026.3000", "200.000", "0.700", "2026-04-20");
    const std::vector<measures::Row> rows = {first, other, second};
    WriteFileBytes(measures::LogFilePath(), measures::LogText(rows));
    const std::vector<measures::ExportLine> pair = {
        measures::CombineRows(testing::MeasuresOf({first, second}))};

    Ran ran = RunCli({"log", "export", "--combine", "--name", "stf1110ab"});
    EXPECT_EQ(ran.out, measures::JournalCsv(pair));
    EXPECT_EQ(ran.status, kAllGiven) << ran.err;
    ran = RunCli({"log", "export", "--format", "catalogue", "--observer", "A. Observer", "--wds",
                  "06451-1643"});
    EXPECT_EQ(ran.out,
              measures::CatalogueText({measures::CombineRows(testing::MeasuresOf({first})),
                                       measures::CombineRows(testing::MeasuresOf({second}))},
                                      {"A. Observer"}));
    ran = RunCli({"log", "export", "--format", "latex", "--combine"});
    EXPECT_EQ(ran.out, measures::JournalLatex(measures::CombineByPair(testing::MeasuresOf(rows))));

    // Another log file, and one that is not there.
    const std::filesystem::path elsewhere = home.Root() / "other.csv";
    WriteFileBytes(elsewhere, measures::LogText({other}));
    ran = RunCli({"log", "export", "--log", elsewhere.string()});
    EXPECT_EQ(ran.out, measures::JournalCsv({measures::CombineRows(testing::MeasuresOf({other}))}));
    ran = RunCli({"log", "export", "--log", (home.Root() / "none.csv").string()});
    EXPECT_EQ(ran.err, "dscalc log export: " + (home.Root() / "none.csv").string() +
                           " cannot be read: File not found.\n");
    EXPECT_EQ(ran.status, kRefused);
    ran = RunCli({"log", "export", "--name", "STF 9999"});
    EXPECT_EQ(ran.err, "dscalc log export: The log holds no measures of that pair.\n");
    EXPECT_EQ(ran.status, kRefused);

    // The same bytes as the measures window's Export, every format, nights
    // combined or each, all rows or one pair's.
    const struct {
        ui::RadioButton TfrmMeasureLog::*format;
        const char* name;
        const char* suggested;
    } formats[] = {{&TfrmMeasureLog::radCatalogue, "catalogue", "measures.txt"},
                   {&TfrmMeasureLog::radCsv, "csv", "measures.csv"},
                   {&TfrmMeasureLog::radLatex, "latex", "measures.tex"}};
    for (const auto& format : formats) {
        for (const bool combine : {true, false}) {
            for (const bool onePair : {false, true}) {
                const std::filesystem::path saved = home.Root() / "saved";
                ScriptedDialogs dialogs;
                dialogs.SaveFile("Export Measures", format.suggested, saved.string());
                TfrmMeasureLog window;
                (window.*format.format).SetChecked(true);
                (combine ? window.radCombined : window.radEach).SetChecked(true);
                if (onePair) {
                    window.radSelected.SetChecked(true);
                    window.tblLog.Select({0, 2});
                }
                window.edtObserver.Type("A. Observer");
                window.btnExport.Click();
                dialogs.ExpectDone();
                Lines arguments = {"log",       "export",     "--format",
                                   format.name, "--observer", "A. Observer"};
                if (combine) arguments.push_back("--combine");
                if (onePair) arguments.insert(arguments.end(), {"--name", "STF1110AB"});
                ran = RunCli(arguments);
                EXPECT_EQ(ran.out, testing::ReadFileBytes(saved))
                    << format.name << (combine ? " combined" : " each")
                    << (onePair ? ", one pair" : "");
                std::filesystem::remove(saved);
            }
        }
    }

    std::filesystem::remove(measures::LogFilePath());
    ran = RunCli({"log", "export"});
    EXPECT_EQ(ran.err, "dscalc log export: The log holds no measures yet.\n");
}

// A pair measured over 18 years is a line for each span of nights.
TEST_F(CommandLine, LogExportCombinesWithinASpan) {
    std::vector<measures::Row> rows;
    for (const char* epoch : {"2008.5000", "2009.2000", "2019.4000", "2026.3000"}) {
        measures::Row row{};
        row[measures::IndexOf(measures::Column::Discoverer)] = "STF 2272 AB";
        row[measures::IndexOf(measures::Column::Epoch)] = epoch;
        row[measures::IndexOf(measures::Column::Method)] = "filar micrometer";
        rows.push_back(row);
    }
    WriteFileBytes(measures::LogFilePath(), measures::LogText(rows));
    Ran ran = RunCli({"log", "export", "--combine"});
    EXPECT_EQ(ran.out,
              measures::JournalCsv(measures::CombineByPair(testing::MeasuresOf(rows), 1.0)));
    EXPECT_EQ(measures::CombineByPair(testing::MeasuresOf(rows), 1.0).size(), 3u);
    ran = RunCli({"log", "export", "--combine", "--within", "20"});
    EXPECT_EQ(ran.out,
              measures::JournalCsv(measures::CombineByPair(testing::MeasuresOf(rows), 20.0)));
    EXPECT_EQ(ran.status, kAllGiven) << ran.err;
}

TEST_F(CommandLine, LogAddShowsWhatItWillAddThenAddsItInOneWrite) {
    const std::filesystem::path file = home.Root() / "mine.csv";
    WriteFileBytes(file,
                   "Star,Epoch,Theta,Rho\n"
                   "STF 2272 AB,2012.5,120.3,5.55\n"
                   "STF 2272 AB,2013.5,abc,5.6\n");
    Ran ran = RunCli({"log", "add", file.string()});
    EXPECT_EQ(ran.status, kAllGiven) << ran.err;
    EXPECT_EQ(ran.out,
              "Columns: Discoverer <- 'Star' (column 1); Epoch <- 'Epoch' (column 2); PA <- "
              "'Theta' (column 3); Sep <- 'Rho' (column 4).\n"
              "1 measure of 1 pair to add; 1 line refused:\n"
              "line 3: PA: 'abc' is not a valid number.\n"
              "Nothing was added: run again with --yes to add them (--columns "
              "'discoverer=Star,epoch=Epoch,pa=Theta,sep=Rho').\n");
    EXPECT_FALSE(std::filesystem::exists(measures::LogFilePath()));
    ran = RunCli({"log", "add", "--yes", "--method", "CCD", "--columns",
                  "discoverer=1,epoch=2,pa=3,sep=4", file.string()});
    EXPECT_EQ(ran.status, kAllGiven) << ran.err;
    EXPECT_NE(ran.out.find("1 measure added to "), std::string::npos) << ran.out;
    const std::vector<measures::Row> rows = testing::LoggedRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][measures::IndexOf(measures::Column::Method)], "CCD");
    ran = RunCli({"log", "add", "--columns", "pa=Nope", file.string()});
    EXPECT_EQ(ran.err, "dscalc log add: The file has no column 'Nope' for pa.\n");
    EXPECT_EQ(ran.status, kRefused);
    ran = RunCli({"log", "add", (home.Root() / "none.csv").string()});
    EXPECT_EQ(ran.status, kRefused);
}

// Imported measures made whole: the designation the catalogue knows, the
// observer and aperture given, the measures the log has already named and
// left out (or added again), and --columns over the guessed mapping.
TEST_F(CommandLine, LogAddMakesTheRowsWholeAndKeepsTheLogOfDuplicates) {
    WriteFileBytes(WdsCatalogueFilePath(), testing::CastorLine() + "\n");
    const std::filesystem::path file = home.Root() / "theirs.csv";
    WriteFileBytes(file,
                   "Identifier,Tobs,PAObs,SepObs,PAErr,SepErr,\"Remarks, seeing\"\n"
                   "STF 1110 AB,2012.5,120.3,5.55,0.5,0.02,good\n"
                   "STF 1110 AB,2013.5,121.0,5.60,0.4,0.03,fair\n");
    const Lines add = {"log",        "add",         "--yes",    "--columns",
                       "discoverer=Identifier,epoch=Tobs,pa=PAObs,sep=SepObs,notes=Remarks, seeing",
                       "--observer", "A. Tester",   "--aperture", "250",
                       file.string()};
    Ran ran = RunCli(add);
    ASSERT_EQ(ran.status, kAllGiven) << ran.err;
    EXPECT_NE(ran.out.find("PA s.d. <- 'PAErr' (column 5); Sep <- 'SepObs' (column 4); Sep s.d. "
                           "<- 'SepErr' (column 6)"),
              std::string::npos)
        << ran.out;
    EXPECT_NE(ran.out.find("Rows without one are given the observer A. Tester and the aperture "
                           "250 mm."),
              std::string::npos);
    EXPECT_NE(ran.out.find("line 2: WDS 07346+3153 for STF 1110 AB"), std::string::npos);
    std::vector<measures::Row> rows = testing::LoggedRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][measures::IndexOf(measures::Column::Wds)], "07346+3153");
    EXPECT_EQ(rows[0][measures::IndexOf(measures::Column::Observer)], "A. Tester");
    EXPECT_EQ(rows[0][measures::IndexOf(measures::Column::Aperture)], "250");
    EXPECT_EQ(rows[0][measures::IndexOf(measures::Column::PositionAngleSd)], "0.500");
    EXPECT_EQ(rows[1][measures::IndexOf(measures::Column::Notes)], "fair");

    // The same file again: both named and left out, nothing written.
    const std::string before = testing::ReadFileBytes(measures::LogFilePath());
    ran = RunCli(add);
    EXPECT_EQ(ran.status, kAllGiven);
    EXPECT_NE(ran.out.find("Nothing was added: every measure of "), std::string::npos);
    EXPECT_NE(ran.out.find("2 measures are in the log already (left out):\nline 2: already in "
                           "the measures log; left out"),
              std::string::npos)
        << ran.out;
    EXPECT_EQ(testing::ReadFileBytes(measures::LogFilePath()), before);
    Lines again = add;
    again.insert(again.begin() + 2, {"--duplicates", "add"});
    ran = RunCli(again);
    EXPECT_EQ(ran.status, kAllGiven) << ran.err;
    EXPECT_EQ(testing::LoggedRows().size(), 4u);
    again[3] = "maybe";
    ran = RunCli(again);
    EXPECT_EQ(ran.status, kUsage);
    // A mapping that means two things is refused with its reason.
    ran = RunCli({"log", "add", "--columns", "pa=3,sep=3", file.string()});
    EXPECT_EQ(ran.status, kRefused);
    EXPECT_NE(ran.err.find("is given for both pa and sep"), std::string::npos) << ran.err;
}

TEST(SiteOverride, StandsInForTheLocationFileWhileItLives) {
    testing::TemporaryDataHome home;
    WriteLocationFile({"10", "20", "3", "1"});
    {
        SiteOverride site({-30, 150, 10, 0});
        EXPECT_EQ(ReadSite().longitude, 150);
        {
            SiteOverride inner({1, 2, 3, 4});
            EXPECT_EQ(ReadSite().daylightSaving, 4);
        }
        EXPECT_EQ(ReadSite().latitude, -30);
    }
    EXPECT_EQ(ReadSite().longitude, 20);
}

}  // namespace
}  // namespace dscalc::cli
