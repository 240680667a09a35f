#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "common/angles.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "common/measures/addtolog.h"
#include "common/measures/combine.h"
#include "common/measures/csv.h"
#include "common/measures/exports.h"
#include "common/measures/import.h"
#include "common/measures/log.h"
#include "common/numbers.h"
#include "common/observation.h"
#include "common/testing/measure_rows.h"
#include "common/testing/scripted_dialogs.h"

namespace dscalc::measures {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The sums take measures read from the log: rows as a window makes them,
// checked as the log checks them.
PairMean CombineRows(const std::vector<Row>& rows) {
    return measures::CombineRows(testing::MeasuresOf(rows));
}
std::vector<PairMean> CombineByPair(const std::vector<Row>& rows,
                                    double withinYears = kDefaultSpanYears) {
    return measures::CombineByPair(testing::MeasuresOf(rows), withinYears);
}

Row MakeRow(std::string wds, std::string discoverer, std::string epoch, std::string pa,
            std::string sep, std::string date = "2026-01-01", std::string notes = "") {
    Row row;
    row[IndexOf(Column::Wds)] = std::move(wds);
    row[IndexOf(Column::Discoverer)] = std::move(discoverer);
    row[IndexOf(Column::Epoch)] = std::move(epoch);
    row[IndexOf(Column::PositionAngle)] = std::move(pa);
    row[IndexOf(Column::PositionAngleSd)] = "0.500";
    row[IndexOf(Column::Separation)] = std::move(sep);
    row[IndexOf(Column::SeparationSd)] = "0.100";
    row[IndexOf(Column::Count)] = "4";
    row[IndexOf(Column::Method)] = "filar micrometer";
    row[IndexOf(Column::Calculator)] = "reduction";
    row[IndexOf(Column::UtDate)] = std::move(date);
    row[IndexOf(Column::UtTime)] = "21:30:00";
    row[IndexOf(Column::Latitude)] = "51.50000";
    row[IndexOf(Column::Longitude)] = "-0.12000";
    row[IndexOf(Column::Aperture)] = "203";
    row[IndexOf(Column::Notes)] = std::move(notes);
    return row;
}

// The rows of a log's text as csv reads them, the header left out.
std::vector<Row> LogTextRows(const std::string& header, const std::string& text) {
    std::vector<Row> rows;
    for (const csv::ReadRecord& record : csv::ParseRecords(text.substr(header.size()))) {
        Row row;
        for (std::size_t i = 0; i < record.fields.size() && i < kColumnCount; ++i)
            row[i] = record.fields[i];
        rows.push_back(row);
    }
    return rows;
}

using testing::Refusal;

TEST(Csv, FieldsSurviveARoundTrip) {
    const std::vector<std::string> fields = {
        "",
        "plain",
        "a,b",
        "say \"hi\"",
        "two\nlines",
        "cr\rlf\r\n",
        "\"",
        ",",
        "Çà δ 星",
        std::string(10000, 'x'),
        " blanks kept ",
    };
    const std::string text = csv::FormatRecord(fields) + csv::FormatRecord({"last"});
    const auto records = csv::ParseRecords(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fields, fields);
    EXPECT_EQ(records[1].fields, std::vector<std::string>{"last"});
    // The second record starts below the four line breaks inside the first.
    EXPECT_EQ(records[1].line, 5u);
}

TEST(Csv, ReadsOtherLineEndsAndSkipsBlankLines) {
    const auto records = csv::ParseRecords(
        "\xEF\xBB\xBF"
        "a,b\n\nc,d\re,f");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].fields, (csv::Record{"a", "b"}));
    EXPECT_EQ(records[1].line, 3u);
    EXPECT_EQ(records[2].fields, (csv::Record{"e", "f"}));
}

TEST(Csv, MalformedTextNamesLineAndField) {
    struct Case {
        std::string text;
        std::size_t line, field;
    };
    for (const Case& c : std::vector<Case>{
             {"a,b\nc,d\"e\n", 2, 2}, {"a,\"open\nstill open", 1, 2}, {"a,b\n\"x\"y,z\n", 2, 1}}) {
        try {
            csv::ParseRecords(c.text);
            ADD_FAILURE() << c.text;
        } catch (const csv::SyntaxError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_EQ(e.Field(), c.field) << c.text;
        }
    }
}

TEST(Csv, FormulaGuardRoundTrips) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"=1+1", "'=1+1"}, {"+44 1", "'+44 1"},     {"-0.5 mag", "'-0.5 mag"}, {"@SUM", "'@SUM"},
        {"\tx", "'\tx"},   {"'quoted", "''quoted"}, {"STF 1110", "STF 1110"},  {"", ""},
    };
    for (const auto& [text, guarded] : cases) {
        EXPECT_EQ(csv::GuardText(text), guarded);
        EXPECT_EQ(csv::UnguardText(guarded), text);
    }
}

TEST(Log, CellsAreCheckedAsTheCalculatorsCheckThem) {
    struct Case {
        Column column;
        std::string typed;
        std::string kept;  // empty: refused with `refusal`
        std::string refusal = "";
    };
    const std::vector<Case> cases = {
        {Column::Wds, " 06451-1643 ", "06451-1643"},
        {Column::Wds, "", ""},
        {Column::Wds, "06451+164", "", "'06451+164' is not a WDS designation"},
        {Column::Wds, "0645A-1643", "", "is not a WDS designation"},
        {Column::Epoch, "2026.1", "2026.1000"},
        {Column::Epoch, "12,5", "", "'12,5' is not a valid number. "},
        {Column::Epoch, "1e400", "", "'1e400' is not a valid number. "},
        {Column::PositionAngle, "", "0.000"},
        {Column::PositionAngle, "370", "10.000"},
        {Column::PositionAngle, "-1", "359.000"},
        {Column::PositionAngle, "359.9996", "0.000"},
        {Column::Separation, "-0.1", "", "A separation is not negative. "},
        {Column::Separation, "-0", "0.000"},
        {Column::Separation, "", "0.000"},
        {Column::SeparationSd, "", ""},
        {Column::PositionAngleSd, " ", ""},
        {Column::Count, "0", "", "is not a number of measures"},
        {Column::Count, "4.5", "", "is not a number of measures"},
        {Column::Count, "007", "7"},
        {Column::Count, " ", ""},  // not known: an imported mean
        {Column::Nights, "", ""},
        {Column::Nights, "3", "3"},
        {Column::Nights, "0", "", "is not a number of nights"},
        {Column::Observer, " J. Smith ", "J. Smith"},
        {Column::UtDate, "2024-02-29", "2024-02-29"},
        {Column::UtDate, "2026-02-29", "", "is not a date"},
        {Column::UtTime, "23:59:59", "23:59:59"},
        {Column::UtTime, "24:00:00", "", "is not a time"},
        {Column::Latitude, "-0.5", "-0.50000"},
        {Column::Latitude, "91", "", "A latitude is between -90 and 90 degrees. "},
        {Column::Latitude, "", ""},  // a measure without its site
        {Column::Longitude, " ", ""},
        {Column::Aperture, "", ""},
        {Column::Aperture, "203.2", "203"},
        {Column::Notes, " comma, \"quote\"\nnewline ", " comma, \"quote\"\nnewline "},
    };
    for (const Case& c : cases) {
        const CheckedCell checked = CheckCell(c.column, c.typed);
        if (c.refusal.empty()) {
            ASSERT_TRUE(checked.value) << c.typed << ": " << checked.refusal;
            EXPECT_EQ(*checked.value, c.kept) << c.typed;
        } else {
            EXPECT_FALSE(checked.value) << c.typed;
            EXPECT_NE(checked.refusal.find(c.refusal), std::string::npos) << checked.refusal;
        }
    }
}

// The log's own cells are told at a glance where CheckCell would keep them
// as they are; whatever is told so is exactly what CheckCell keeps.
TEST(Log, ACellToldAtAGlanceIsWhatTheCheckKeeps) {
    const std::vector<std::pair<Column, std::vector<std::string>>> cells = {
        {Column::Wds, {"", "06451-1643", " 06451-1643", "0645-1643"}},
        {Column::Discoverer, {"", "STF 1110 AB", " STF", "STF\t", "Σ 2272"}},
        {Column::Notes, {"", " a, b ", "\t"}},
        {Column::Epoch,
         {"2026.1000", "2026.1", "-1000000.0000", "1000000.0000", "1000000.0001", "-0.0000",
          "0.0000", "02026.1000", "+2026.1000", "2026.10000", "", "1e3", " 2026.1000"}},
        {Column::PositionAngle,
         {"0.000", "359.999", "360.000", "-1.000", "12.5", "12.500", "-0.000", "359.9995"}},
        {Column::PositionAngleSd, {"", "0.500", "360.000", "360.001", "0.5"}},
        {Column::Separation, {"", "0.000", "10.000", "999999999.999", "1000000000.000", "-1.000"}},
        {Column::SeparationSd, {"", "0.100", "1000000000.000"}},
        {Column::Count, {"", "4", "04", "0", "123456789", "1234567890", "+4", "4.0"}},
        {Column::Nights, {"", "3", "0", "03"}},
        {Column::UtDate,
         {"", "2026-02-28", "2024-02-29", "2026-02-29", "2026-2-28", " 2026-02-28"}},
        {Column::UtTime, {"", "21:30:00", "23:59:59", "24:00:00", "21:60:00", "21:30"}},
        {Column::Latitude, {"", "51.50000", "-90.00000", "90.00001", "-0.00000", "51.5"}},
        {Column::Longitude, {"", "-0.12000", "360.00000", "-180.00001"}},
        {Column::Aperture, {"", "203", "203.0", "0", "100000", "100001", "-1", "0203"}},
    };
    for (const auto& [column, texts] : cells) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(InfoOf(column).key) + " '" + text + "'");
            const CheckedCell checked = CheckCell(column, text);
            if (const std::optional<KeptCell> kept = AsKept(column, text)) {
                ASSERT_TRUE(checked.value);
                EXPECT_EQ(*checked.value, text);
                EXPECT_EQ(kept->number, checked.number);
            }
        }
    }
    // The figures a reduction writes are told at a glance.
    for (int i = 0; i < 20000; ++i) {
        const double x = (i * 7919 % 20000) / 20000.0;
        for (const auto& [column, value] :
             std::vector<std::pair<Column, double>>{{Column::Epoch, 1900 + 200 * x},
                                                    {Column::PositionAngle, 360 * x},
                                                    {Column::Separation, 100 * x},
                                                    {Column::Latitude, 180 * x - 90},
                                                    {Column::Longitude, 360 * x - 180},
                                                    {Column::Aperture, 1000 * x}}) {
            const CheckedCell checked = CheckCell(column, FormatFixed(value, 0, 6));
            ASSERT_TRUE(checked.value);
            const std::optional<KeptCell> kept = AsKept(column, *checked.value);
            ASSERT_TRUE(kept) << *checked.value;
            EXPECT_EQ(kept->number, checked.number) << *checked.value;
        }
    }
}

TEST(Log, AppendsKeepEveryRowAndEveryByteOfText) {
    testing::TemporaryDataHome home;
    const std::string note = "seeing 3/5, \"steady\"\nsecond line; =SUM(A1) 星";
    AppendToLog(MakeRow("06451-1643", "STF 1110 AB", "2026.1000", "359.000", "10.000"));
    AppendToLog(MakeRow("", "-STT 1", "2026.3000", "1.000", "10.200", "", note));
    const std::vector<Row> rows = testing::LoggedRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][IndexOf(Column::Wds)], "06451-1643");
    EXPECT_EQ(rows[1][IndexOf(Column::Discoverer)], "-STT 1");
    EXPECT_EQ(rows[1][IndexOf(Column::Notes)], note);
    const std::string bytes = FileBytes(LogFilePath());
    EXPECT_TRUE(bytes.starts_with(
        "wds,discoverer,epoch,pa,pa_sd,sep,sep_sd,n,method,calculator,"
        "ut_date,ut_time,latitude,longitude,aperture_mm,notes,nights,observer\r\n"));
    // A text that a spreadsheet would run is guarded; a negative figure is not.
    EXPECT_NE(bytes.find(",'-STT 1,"), std::string::npos);
    EXPECT_NE(bytes.find(",-0.12000,"), std::string::npos);
    EXPECT_NE(bytes.find("\"seeing 3/5, \"\"steady\"\"\nsecond line; =SUM(A1) 星\""),
              std::string::npos);
}

// A window's change lands only on the log it read: a row another window
// added since is never written over.
TEST(Log, AReplacementOnlyReplacesTheLogItWasMadeFrom) {
    testing::TemporaryDataHome home;
    const Row first = MakeRow("", "A 1", "2026.1000", "1.000", "1.000");
    const Row second = MakeRow("", "A 2", "2026.2000", "2.000", "2.000");
    const Measure firstMeasure = testing::MeasureOf(first);
    const Measure secondMeasure = testing::MeasureOf(second);
    const std::optional<LogStamp> written = ReplaceLog(StampOf(ReadLogText()), {&firstMeasure});
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, StampOf(FileBytes(LogFilePath())));
    AppendToLog(second);
    const std::string grown = FileBytes(LogFilePath());
    EXPECT_FALSE(ReplaceLog(*written, {}));
    EXPECT_EQ(FileBytes(LogFilePath()), grown);
    EXPECT_TRUE(ReplaceLog(StampOf(grown), {&secondMeasure}));
    EXPECT_EQ(testing::LoggedRows(), std::vector<Row>{second});
}

// The log is read once into measures: each cell's text as the log holds
// it, each figure's value as that text says, however the file wrote them.
TEST(Log, ReadsEachCellAsItsTextAndEachFigureAsItsValue) {
    const std::string header = LogText(std::vector<Row>{});
    const std::string text =
        header +
        // As written: every cell where the file has it.
        "06451-1643,STF 1110 AB,2026.1000,359.000,0.500,10.000,0.100,4,filar micrometer,"
        "filarobs,2026-02-06,21:30:00,51.50000,-0.12000,203,,,\r\n"
        // Quoted with doubled quotes, a guarded name, figures typed by hand,
        // and what is not known left empty.
        ",'-STT 1,2026.3,12.5,,10,,,\"ring, micrometer\",hoopobs,,,,,,"
        "\"seeing \"\"steady\"\"\",3,J. Smith\n";
    const std::vector<Measure> measures = ParseLog(text, "measures.csv");
    ASSERT_EQ(measures.size(), 2u);
    const Measure& written = measures[0];
    EXPECT_EQ(written.Cells(), LogTextRows(header, text)[0]);
    EXPECT_EQ(written.Epoch(), 2026.1);
    EXPECT_EQ(written.PositionAngle(), 359.0);
    EXPECT_EQ(written.Separation(), 10.0);
    EXPECT_EQ(written.PositionAngleSd(), 0.5);
    EXPECT_EQ(written.SeparationSd(), 0.1);
    EXPECT_EQ(written.Count(), 4);
    EXPECT_EQ(written.Latitude(), 51.5);
    EXPECT_EQ(written.Longitude(), -0.12);
    EXPECT_EQ(written.Aperture(), 203.0);
    EXPECT_FALSE(written.Nights());
    const Measure& typed = measures[1];
    EXPECT_EQ(typed.Text(Column::Wds), "");
    EXPECT_EQ(typed.Text(Column::Discoverer), "-STT 1");
    EXPECT_EQ(typed.Text(Column::Epoch), "2026.3000");
    EXPECT_EQ(typed.Text(Column::PositionAngle), "12.500");
    EXPECT_EQ(typed.Text(Column::Separation), "10.000");
    EXPECT_EQ(typed.Text(Column::Method), "ring, micrometer");
    EXPECT_EQ(typed.Text(Column::Notes), "seeing \"steady\"");
    EXPECT_EQ(typed.Text(Column::Observer), "J. Smith");
    EXPECT_EQ(typed.Epoch(), 2026.3);
    EXPECT_EQ(typed.PositionAngle(), 12.5);
    EXPECT_EQ(typed.Separation(), 10.0);
    EXPECT_FALSE(typed.PositionAngleSd());
    EXPECT_FALSE(typed.SeparationSd());
    EXPECT_FALSE(typed.Count());
    EXPECT_FALSE(typed.Latitude());
    EXPECT_FALSE(typed.Aperture());
    EXPECT_EQ(typed.Nights(), 3);
    // Written again, each reads back the same.
    EXPECT_EQ(LogText(ParseLog(LogText(measures), "again")), LogText(measures));
}

// A row's cells become a measure only when each is what its column takes.
TEST(Log, AMeasureIsMadeOfCheckedCellsOnly) {
    Row row = MakeRow("06451-1643", "STF 1110 AB", "2026.1000", "359.000", "10.000");
    ASSERT_TRUE(CheckMeasure(row).measure);
    row[IndexOf(Column::Separation)] = "ten";
    const CheckedMeasure refused = CheckMeasure(row);
    EXPECT_FALSE(refused.measure);
    EXPECT_EQ(refused.column, Column::Separation);
    EXPECT_EQ(refused.refusal, "'ten' is not a valid number. ");
}

// A text that is not CSV is said so first, even below a cell its column
// refuses: the box names where the file must be mended first.
TEST(Log, TextThatIsNotCsvIsNamedBeforeARefusedCellAboveIt) {
    Row bad = MakeRow("06451-1643", "STF 1110 AB", "2026.1000", "359.000", "10.000");
    bad[IndexOf(Column::Separation)] = "ten";
    const std::string text = LogText({bad, bad}) + "\"never closed\r\n";
    const std::string said = Refusal([&] { ParseLog(text, "measures.csv"); });
    EXPECT_NE(said.find("does not read at line 4, column 1 (wds): a quoted field that is never "
                        "closed"),
              std::string::npos)
        << said;
    EXPECT_NE(Refusal([&] {
                  ParseLog(LogText({bad}), "measures.csv");
              }).find("line 2, column 6 (sep): 'ten' is not a valid number."),
              std::string::npos);
}

// Adding a row reads and checks the log once; a log as this program writes
// it keeps its bytes with the row's line after them, any other is written
// whole again as the log is written.
TEST(Log, AnAdditionKeepsTheBytesOfALogAsWritten) {
    testing::TemporaryDataHome home;
    const Row first = MakeRow("06451-1643", "STF 1110 AB", "2026.1000", "359.000", "10.000",
                              "2026-02-06", "a, \"quoted\" note");
    const Row second = MakeRow("", "A 1", "2026.3000", "1.000", "1.000");
    WriteBytes(LogFilePath(), LogText({first}));
    AppendToLog(second);
    EXPECT_EQ(FileBytes(LogFilePath()), LogText({first, second}));
    // Another program's spelling of the same rows: line feeds, a byte-order
    // mark, quotes where none are needed, a figure as typed.
    std::string foreign = "\xEF\xBB\xBF" + LogText({first});
    for (std::size_t at; (at = foreign.find("\r\n")) != std::string::npos;)
        foreign.replace(at, 2, "\n");
    foreign.replace(foreign.find("STF 1110 AB"), 11, "\"STF 1110 AB\"");
    foreign.replace(foreign.find("359.000"), 7, "359");
    WriteBytes(LogFilePath(), foreign);
    AppendToLog(second);
    EXPECT_EQ(FileBytes(LogFilePath()), LogText({first, second}));
}

TEST(Log, MissingLogIsEmpty) {
    testing::TemporaryDataHome home;
    EXPECT_TRUE(ReadLog().empty());
    EXPECT_FALSE(fs::exists(LogFilePath()));
}

TEST(Log, ALogThatDoesNotReadWholeIsNeverRewritten) {
    testing::TemporaryDataHome home;
    AppendToLog(MakeRow("06451-1643", "STF 1110 AB", "2026.1000", "359.000", "10.000"));
    const std::string good = FileBytes(LogFilePath());
    struct Case {
        std::string bytes;
        std::string where;
    };
    const std::vector<Case> cases = {
        {good + "06451-1643,STF 1110 AB,2026.2,abc,0,10,0,4,m,c,,,0,0,,,,\r\n",
         "line 3, column 4 (pa): 'abc' is not a valid number."},
        {good + "1,2,3\r\n", "line 3, column 4 (pa): 3 columns where the log has 18"},
        // A line of blanks inside the log is named for what it is.
        {good + " \t \r\n" + good.substr(good.find("\r\n") + 2),
         "line 3: the line holds nothing but blanks or tabs"},
        {good + "\"open,\r\n", "line 3, column 1 (wds): a quoted field that is never closed"},
        {"wds,discoverer\r\n", "line 1, column 3 (epoch): the header row is not the log's"},
    };
    for (const Case& c : cases) {
        WriteBytes(LogFilePath(), c.bytes);
        const std::string text =
            Refusal([] { AppendToLog(MakeRow("", "A 1", "2026.0000", "0.000", "1.000")); });
        EXPECT_NE(text.find(LogFilePath().string()), std::string::npos) << text;
        EXPECT_NE(text.find(c.where), std::string::npos) << text;
        EXPECT_EQ(FileBytes(LogFilePath()), c.bytes);
    }
}

TEST(Log, ALogThatIsNotAFileGetsABoxAndStays) {
    testing::TemporaryDataHome home;
    fs::create_directories(LogFilePath());
    EXPECT_NE(Refusal([] {
                  AppendToLog(MakeRow("", "A 1", "2026.0000", "0.000", "1.000"));
              }).find("cannot be read"),
              std::string::npos);
    EXPECT_TRUE(fs::is_directory(LogFilePath()));
    fs::remove(LogFilePath());
    fs::create_symlink("/dev/zero", LogFilePath());
    EXPECT_NE(Refusal([] { ReadLog(); }).find("cannot be read"), std::string::npos);
}

TEST(Log, WindowsAddingAtOnceLoseNoRow) {
    testing::TemporaryDataHome home;
    constexpr int kWriters = 4, kRowsEach = 15;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([w] {
            for (int i = 0; i < kRowsEach; ++i)
                AppendToLog(MakeRow("", "W " + std::to_string(w), "2026.0000",
                                    std::to_string(i) + ".000", "1.000"));
        });
    }
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(ReadLog().size(), static_cast<std::size_t>(kWriters * kRowsEach));
}

TEST(Log, BlankLastLinesAndALogOfTheFirstColumnsRead) {
    testing::TemporaryDataHome home;
    AppendToLog(MakeRow("06451-1643", "STF 1110 AB", "2026.1000", "359.000", "10.000"));
    const std::string good = FileBytes(LogFilePath());
    for (const char* tail : {"   ", "\t", "  \r\n\t\r\n", " \n"}) {
        WriteBytes(LogFilePath(), good + tail);
        EXPECT_EQ(ReadLog().size(), 1u) << "'" << tail << "'";
    }
    // A log written before the nights and the observer had columns.
    std::string older =
        "wds,discoverer,epoch,pa,pa_sd,sep,sep_sd,n,method,calculator,ut_date,"
        "ut_time,latitude,longitude,aperture_mm,notes\r\n"
        "06451-1643,STF 1110 AB,2026.1000,359.000,,10.000,,4,filar micrometer,"
        "filarobs,2026-02-06,21:30:00,51.50000,-0.12000,203,old\r\n";
    WriteBytes(LogFilePath(), older);
    const std::vector<Row> rows = testing::LoggedRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][IndexOf(Column::Notes)], "old");
    EXPECT_EQ(rows[0][IndexOf(Column::Nights)], "");
    AppendToLog(MakeRow("", "A 1", "2026.0000", "0.000", "1.000"));
    EXPECT_EQ(ReadLog().size(), 2u);
    EXPECT_NE(FileBytes(LogFilePath()).find(",notes,nights,observer\r\n"), std::string::npos);
}

#ifndef _WIN32
TEST(Log, ALockFileThatIsALinkIsSaidToBeOne) {
    testing::TemporaryDataHome home;
    fs::create_directories(DataDirectory());
    fs::create_symlink(home.Root() / "elsewhere", DataDirectory() / ".measures.csv.lock");
    const std::string text =
        Refusal([] { AppendToLog(MakeRow("", "A 1", "2026.0000", "0.000", "1.000")); });
    EXPECT_NE(text.find("is a symbolic link"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(home.Root() / "elsewhere"));
    EXPECT_FALSE(fs::exists(LogFilePath()));
}
#endif

TEST(Combine, NightsOnBothSidesOfNorthAverageAsDirections) {
    const PairMean mean = CombineRows(
        {MakeRow("06451-1643", "STF 1110 AB", "2026.1000", "359.000", "10.000", "2026-02-06"),
         MakeRow("06451-1643", "STF 1110 AB", "2026.3000", "1.000", "10.200", "2026-04-19")});
    EXPECT_EQ(FormatFixed(mean.epoch, 0, 3), "2026.200");
    EXPECT_EQ(PositionAngleText(Real(mean.positionAngle), 0, 1), "0.0");
    EXPECT_EQ(FormatFixed(mean.separation, 0, 2), "10.10");
    EXPECT_EQ(mean.nights, 2);
    EXPECT_NEAR(mean.positionAngleSpread, std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(mean.separationSpread, std::sqrt(0.02), 1e-9);
}

TEST(Combine, RowsGroupByPairAndNightsByDate) {
    const std::vector<Row> rows = {
        MakeRow("06451-1643", "STF 1110 AB", "2026.1000", "10.000", "5.000", "2026-02-06"),
        MakeRow("06451-1643", "STF 1110 AC", "2026.1000", "200.000", "60.000", "2026-02-06"),
        MakeRow("06451-1643", "stf1110ab", "2026.1002", "12.000", "5.200", "2026-02-06"),
        MakeRow("12345+1234", "", "2026.5000", "90.000", "1.000", ""),
    };
    const std::vector<PairMean> means = CombineByPair(rows);
    ASSERT_EQ(means.size(), 3u);
    EXPECT_EQ(means[0].rows, 2);
    EXPECT_EQ(means[0].nights, 1);  // two rows of one night
    EXPECT_NEAR(means[0].positionAngle, 11.0, 1e-9);
    EXPECT_EQ(means[1].discoverer, "STF 1110 AC");
    EXPECT_EQ(means[2].wds, "12345+1234");
    EXPECT_EQ(means[2].nights, 1);
}

TEST(Combine, NightsAreCombinedWithinASpanOfYears) {
    const std::vector<Row> rows = {
        MakeRow("19064+3957", "STF 2272 AB", "2019.4000", "120.000", "5.500", "2019-05-26"),
        MakeRow("19064+3957", "STF 2272 AB", "2008.5000", "135.000", "5.000", "2008-07-02"),
        MakeRow("19064+3957", "STF 2272 AB", "2026.3000", "110.000", "5.800", "2026-04-20"),
        MakeRow("19064+3957", "STF 2272 AB", "2009.2000", "134.000", "5.100", "2009-03-14"),
    };
    struct Case {
        double within;
        std::vector<std::string> epochs;  // of the lines, 3 decimals
        std::vector<int> nights;
    };
    const std::vector<Case> cases = {
        {1.0, {"2008.850", "2019.400", "2026.300"}, {2, 1, 1}},
        {0.5, {"2008.500", "2009.200", "2019.400", "2026.300"}, {1, 1, 1, 1}},
        {11.0, {"2012.367", "2026.300"}, {3, 1}},
        {100.0, {"2015.850"}, {4}},
    };
    for (const Case& c : cases) {
        const std::vector<PairMean> means = CombineByPair(rows, c.within);
        ASSERT_EQ(means.size(), c.epochs.size()) << c.within;
        for (std::size_t i = 0; i < means.size(); ++i) {
            EXPECT_EQ(FormatFixed(means[i].epoch, 0, 3), c.epochs[i]) << c.within;
            EXPECT_EQ(means[i].nights, c.nights[i]) << c.within;
        }
    }
    // Nights exactly a span apart are one span.
    EXPECT_EQ(CombineByPair({rows[1], MakeRow("19064+3957", "STF 2272 AB", "2009.5000", "134.000",
                                              "5.100", "2009-07-02")})
                  .size(),
              1u);
    // Another method is another series; a row's own count of nights counts.
    Row ccd = MakeRow("19064+3957", "STF 2272 AB", "2019.4100", "120.500", "5.510", "");
    ccd[IndexOf(Column::Method)] = "CCD";
    ccd[IndexOf(Column::Nights)] = "3";
    const std::vector<PairMean> means = CombineByPair({rows[0], ccd});
    ASSERT_EQ(means.size(), 2u);
    EXPECT_EQ(means[1].method, "CCD");
    EXPECT_EQ(means[1].nights, 3);
    // A single row's standard deviations are its own; several rows' their spread.
    EXPECT_NEAR(*means[0].positionAngleSd, 0.5, 1e-12);
    EXPECT_NEAR(*CombineByPair(rows, 1.0)[0].positionAngleSd, std::sqrt(0.5), 1e-9);
    Row unknown = rows[0];
    unknown[IndexOf(Column::PositionAngleSd)] = "";
    EXPECT_FALSE(CombineRows({unknown}).positionAngleSd);

    for (const char* wrong : {"0", "-1", "abc", ""}) {
        EXPECT_NE(Refusal([&] { ReadSpanYears(wrong); }), "(not refused)") << wrong;
    }
    EXPECT_EQ(ReadSpanYears(" 2.5 "), 2.5);
}

std::vector<ExportLine> ExampleLines() {
    PairMean a = CombineRows(
        {MakeRow("06451-1643", "STF 1110 AB", "2026.1000", "359.000", "10.000", "2026-02-06"),
         MakeRow("06451-1643", "STF 1110 AB", "2026.3000", "1.000", "10.200", "2026-04-19",
                 "=A1 & 50% {test}")});
    PairMean b = CombineRows({MakeRow("", "A 1", "2026.0123", "123.456", "0.123")});
    b.nights = 9;
    return {a, b};
}

TEST(Exports, CatalogueTextStandsInItsColumns) {
    const std::string text = CatalogueText(ExampleLines(), {"J. Observer"});
    std::istringstream lines(text);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // Columns from 1 as the layout counts them.
    const auto col = [](const std::string& line, int from, int to) {
        return line.substr(from - 1, to - from + 1);
    };
    EXPECT_EQ(col(first, 1, 14), "06451-1643    ");
    EXPECT_EQ(col(first, 16, 28), "STF1110AB    ");
    EXPECT_EQ(col(first, 31, 38), "2026.200");
    EXPECT_EQ(col(first, 41, 46), "   0.0");
    EXPECT_EQ(col(first, 48, 53), " 10.10");
    EXPECT_EQ(col(first, 54, 56), "  2");
    EXPECT_EQ(first.substr(58), "8.0 M J. Observer");
    EXPECT_EQ(col(second, 41, 46), " 123.5");
    EXPECT_EQ(col(second, 48, 53), "  0.12");
    EXPECT_EQ(col(second, 16, 28), "A     1      ");
    EXPECT_EQ(col(second, 54, 56), "  9");
    // Ten nights do not fit the one column: a box, not a shifted line.
    PairMean many = ExampleLines()[1];
    many.nights = 10;
    EXPECT_NE(Refusal([&] {
                  CatalogueText({many}, {"J. Observer"});
              }).find("are 10 nights, more than the 9 the catalogue's one column"),
              std::string::npos);
    // A line's own observer (an imported measure) is credited, and its
    // method's code written; a method without a code is a box.
    PairMean imported = ExampleLines()[1];
    imported.observer = "R. Other";
    imported.method = "CCD";
    EXPECT_TRUE(CatalogueText({imported}, {"J. Observer"}).ends_with(" C R. Other\n"));
    imported.method = "eyepiece estimate";
    EXPECT_NE(Refusal([&] {
                  CatalogueText({imported}, {"J. Observer"});
              }).find("the method 'eyepiece estimate'"),
              std::string::npos);
    // Nothing is cut to fit.
    PairMean wide = ExampleLines()[1];
    wide.separation = 1234.5;
    EXPECT_NE(Refusal([&] { CatalogueText({wide}, {}); }).find("separation of A 1, 1234.50"),
              std::string::npos);
    wide = ExampleLines()[1];
    wide.discoverer = "Alpha Geminorum AB";
    EXPECT_NE(Refusal([&] { CatalogueText({wide}, {}); }).find("longer than the 13 columns"),
              std::string::npos);
}

// Every field of every line read back from its own columns, whatever the
// aperture (known, unknown, ten inches and more) and the method: an unknown
// figure is blank columns, never a shift of what follows.
TEST(Exports, CatalogueLinesReadBackByTheirColumns) {
    const struct {
        std::optional<double> aperture;  // mm
        const char* method;
        const char* observer;
        const char* apertureColumns;  // 59-61
        const char* code;
    } cases[] = {
        {200.0, "filar micrometer", "A. Tester", "7.9", "M"},
        {std::nullopt, "CCD", "A. Tester", "   ", "C"},
        {std::nullopt, "Ma", "", "   ", "Ma"},
        {254.0, "CCD", "B. Other", " 10", "C"},
        {3048.0, "ring micrometer", "C. Big", "120", "M"},
        {50.0, "webcam", "D. Small", "2.0", "C"},
    };
    for (const auto& c : cases) {
        PairMean line = CombineRows({MakeRow("06451-1643", "STF 1110 AB", "2026.1000", "359.000",
                                             "10.000", "2026-02-06")});
        line.aperture = c.aperture;
        line.method = c.method;
        line.observer = c.observer;
        std::string text = CatalogueText({line}, {"Z. Submitter"});
        ASSERT_TRUE(text.ends_with('\n'));
        text.pop_back();
        const auto col = [&text](int from, int to) { return text.substr(from - 1, to - from + 1); };
        EXPECT_EQ(col(1, 14), "06451-1643    ") << c.method;
        EXPECT_EQ(col(15, 15), " ");
        EXPECT_EQ(col(16, 28), "STF1110AB    ");
        EXPECT_EQ(col(29, 30), "  ");
        EXPECT_EQ(col(31, 38), "2026.100");
        EXPECT_EQ(col(39, 40), "  ");
        EXPECT_EQ(col(41, 46), " 359.0");
        EXPECT_EQ(col(47, 47), " ");
        EXPECT_EQ(col(48, 53), " 10.00");
        EXPECT_EQ(col(54, 55), "  ");
        EXPECT_EQ(col(56, 56), "1");
        EXPECT_EQ(col(57, 58), "  ");
        EXPECT_EQ(col(59, 61), c.apertureColumns) << c.method;
        EXPECT_EQ(col(62, 62), " ");
        const std::string code = c.code;
        EXPECT_EQ(col(63, 62 + int(code.size())), code) << c.method;
        const std::string observer = *c.observer ? c.observer : "Z. Submitter";
        EXPECT_EQ(text.substr(62 + code.size()), " " + observer) << c.method;
    }
    // An aperture too wide for its three columns is a box, not a shift.
    PairMean huge = ExampleLines()[1];
    huge.aperture = 25400.0;  // 1000 inches
    EXPECT_NE(Refusal([&] { CatalogueText({huge}, {}); }).find("aperture in inches of A 1, 1000"),
              std::string::npos);
}

TEST(Exports, DesignationsAndMethodsAsTheCatalogueWritesThem) {
    const std::vector<std::pair<std::string, std::string>> designations = {
        {"STF 1110 AB", "STF1110AB"},
        {"STF 60 AB", "STF  60AB"},
        {"stf1110ab", "STF1110ab"},
        {"A 88", "A    88"},
        {"BU 1029", "BU 1029"},
        {"STFA 10", "STFA 10"},
        {" HU 1176 Aa,Ab", "HU 1176Aa,Ab"},
        {"Castor", "Castor"},
        {"70 Oph", "70 Oph"},
        {"STF 12345", "STF 12345"},
        {"", ""},
    };
    for (const auto& [typed, written] : designations)
        EXPECT_EQ(CatalogueDesignation(typed), written) << typed;
    const std::vector<std::pair<std::string, std::optional<std::string>>> methods = {
        {"filar micrometer", "M"},
        {"ring micrometer", "M"},
        {"Micrometer", "M"},
        {"CCD", "C"},
        {"webcam", "C"},
        {"speckle interferometry", "S"},
        {"lucky imaging", "Cl"},
        {"speckle video", "S"},
        {"Ma", "Ma"},
        {"C", "C"},
        {"photographic", "P"},
        {"", std::nullopt},
        {"eyepiece", std::nullopt},
        {"MM", std::nullopt},
    };
    for (const auto& [method, code] : methods) EXPECT_EQ(MethodCode(method), code) << method;

    EXPECT_EQ(EscapeLatex("a\x01"
                          "b\x7f"),
              "a[0x01]b[0x7F]");
    EXPECT_EQ(EscapeLatex("\u03a3 \u03c3"), "\\ensuremath{\\Sigma} \\ensuremath{\\sigma}");
    EXPECT_EQ(EscapeLatex("\u00e9 \u0263 \xff"), "\u00e9 [U+0263] [0xFF]");
}

TEST(Exports, JournalTables) {
    const std::string csvText = JournalCsv(ExampleLines());
    const auto records = csv::ParseRecords(csvText);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].fields, (csv::Record{"WDS", "Discoverer", "Epoch", "PA", "PA s.d.", "Sep",
                                              "Sep s.d.", "Nights", "Notes"}));
    EXPECT_EQ(records[1].fields, (csv::Record{"06451-1643", "STF 1110 AB", "2026.200", "0.0", "1.4",
                                              "10.10", "0.14", "2", "'=A1 & 50% {test}"}));
    // One row: its own standard deviations.
    EXPECT_EQ(records[2].fields,
              (csv::Record{"", "A 1", "2026.012", "123.5", "0.5", "0.12", "0.10", "9", ""}));

    const std::string latex = JournalLatex(ExampleLines());
    EXPECT_NE(latex.find("{\\small\\setlength{\\tabcolsep}{3pt}\n"
                         "\\begin{longtable}{@{}llrrrrrrp{0.2\\linewidth}@{}}\n"),
              std::string::npos);
    EXPECT_TRUE(latex.ends_with("\\end{longtable}\n}\n"));
    EXPECT_NE(latex.find("06451-1643 & STF 1110 AB & 2026.200 & 0.0 & 1.4 & 10.10 & 0.14 & 2 & "
                         "\\raggedright =A1 \\& 50\\% \\{test\\} \\tabularnewline\n"),
              std::string::npos);
    // Every row has the nine cells the table declares: eight separators
    // that are not escaped ampersands. The heading stands twice, on the
    // first page and on those after it.
    std::istringstream lines(latex);
    int rows = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.ends_with("\\tabularnewline")) continue;
        ++rows;
        int separators = 0;
        for (std::size_t i = 0; i < line.size(); ++i)
            separators += line[i] == '&' && (i == 0 || line[i - 1] != '\\');
        EXPECT_EQ(separators, 8) << line;
    }
    EXPECT_EQ(rows, 4);
}

TEST(AddToLog, TheUniversalDateAndTimeOfAnObservation) {
    const struct {
        const char* name;
        int year, month, day;
        double clock, zone, saving;
        const char* date;
        const char* time;
    } cases[] = {
        {"the same day", 2025, 6, 14, 23.5, 0, 0, "2025-06-14", "23:30:00"},
        {"back past midnight into February", 2024, 3, 1, 1.0, 2, 0, "2024-02-29", "23:00:00"},
        {"back past New Year", 2025, 1, 1, 0.5, 1, 0, "2024-12-31", "23:30:00"},
        {"on past midnight west of Greenwich", 2025, 12, 31, 23.0, -5, 0, "2026-01-01", "04:00:00"},
        {"daylight saving", 2025, 7, 1, 22.25, 1, 1, "2025-07-01", "20:15:00"},
        {"rounded to a second up to midnight", 2025, 6, 14, 23.99999, 0, 0, "2025-06-15",
         "00:00:00"},
        {"day 0 of a month", 2025, 3, 0, 12, 0, 0, "2025-02-28", "12:00:00"},
        {"a year the log cannot write", 12345, 1, 1, 12, 0, 0, "12345-01-01", "12:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ObservationTime time =
            DateObservation(c.year, c.month, c.day, c.clock, c.zone, c.saving);
        const auto universal = UniversalDateTimeOf(c.year, c.month, time);
        ASSERT_TRUE(universal);
        EXPECT_EQ(universal->date, c.date);
        EXPECT_EQ(universal->time, c.time);
    }
    EXPECT_FALSE(CheckCell(Column::UtDate, "12345-01-01").value) << "so refused, not cut";
    EXPECT_FALSE(UniversalDateTimeOf(2025, 1, DateObservation(2025, 1, 1, 1e12, 0, 0)));
}

TEST(AddToLog, TheLastFieldsTypedAreKeptAndADamagedFileGivesNone) {
    testing::TemporaryDataHome home;
    EXPECT_TRUE(LogFieldsFilePath().string().starts_with(home.Root().string()));
    EXPECT_EQ(LastLogFields().wds, "") << "none yet";
    const LogFields typed{"06451-1643", "STF 1110 AB", "200",
                          "seeing 3/5, \"good\"\nline two \xC3\xA9"};
    SaveLogFields(typed);
    const LogFields kept = LastLogFields();
    EXPECT_EQ(kept.wds, typed.wds);
    EXPECT_EQ(kept.discoverer, typed.discoverer);
    EXPECT_EQ(kept.aperture, typed.aperture);
    EXPECT_EQ(kept.notes, typed.notes);

    for (const std::string& damaged :
         {std::string("wds,discoverer\r\n"),
          std::string("wds,discoverer,aperture_mm,notes\r\n\"open"),
          std::string("a,b,c,d\r\n1,2,3,4\r\n"), std::string(2 * 1024 * 1024, 'x')}) {
        WriteBytes(LogFieldsFilePath(), damaged);
        EXPECT_EQ(LastLogFields().discoverer, "");
    }
    fs::remove(LogFieldsFilePath());
    fs::create_directories(LogFieldsFilePath());
    EXPECT_EQ(LastLogFields().discoverer, "");
    SaveLogFields(typed);  // cannot be written: passed over quietly
    EXPECT_TRUE(fs::is_directory(LogFieldsFilePath()));
}

}  // namespace
}  // namespace dscalc::measures

namespace dscalc::measures {
namespace {

// The journal table set in a document by LaTeX itself, where it is installed
// (./dev test installs it): every character the escaping covers, in a note.
TEST(Exports, TheLatexTableCompiles) {
#ifndef DSCALC_PDFLATEX
    GTEST_SKIP() << "pdflatex is not installed";
#else
    testing::TemporaryDataHome home;
    const std::filesystem::path folder = home.Root() / "latex";
    std::filesystem::create_directories(folder);
    std::vector<ExportLine> lines = ExampleLines();
    lines[1].notes = "\\ { } $ & # ^ _ % ~ \"quoted\", a comma\nand a second line";
    // Control characters, a Greek letter, letters pdflatex has no glyph
    // for, a byte that is not UTF-8, < > |.
    lines[0].notes = std::string(
        "bell \x01 del \x7f \u03a3 \u03b1\u03b2 \u00f0 \u00fe \u014b "
        "\u661f \xff < > | \u00e9\u00f8\u0142");
    // Every letter of Latin-1 and Latin Extended-A, each as UTF-8.
    ExportLine latin = lines[1];
    latin.notes.clear();
    for (unsigned c = 0xA0; c <= 0x17F; ++c) {
        latin.notes += static_cast<char>(0xC0 | (c >> 6));
        latin.notes += static_cast<char>(0x80 | (c & 0x3F));
    }
    lines.push_back(latin);
    // A journal of 500 pairs, some with long notes: it breaks across pages,
    // and nothing runs past the text's width.
    for (int i = 0; i < 500; ++i) {
        ExportLine more = lines[i % 2];
        more.discoverer = "STF " + std::to_string(1000 + i) + " AB";
        more.notes = i % 3 ? "seeing 3/5, wind"
                           : "a long note on the night: seeing poor at first, then steady; "
                             "the companion faint in twilight, measured again after midnight";
        lines.push_back(more);
    }
    std::ofstream(folder / "table.tex") << "\\documentclass{article}\n\\usepackage{longtable}\n"
                                        << "\\begin{document}\n"
                                        << JournalLatex(lines) << "\\end{document}\n";
    const std::string command = "cd '" + folder.string() + "' && " + DSCALC_PDFLATEX +
                                " -interaction=nonstopmode -halt-on-error -no-shell-escape "
                                "table.tex > latex.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << FileBytes(folder / "latex.log");
    EXPECT_TRUE(std::filesystem::exists(folder / "table.pdf"));
    const std::string log = FileBytes(folder / "table.log");
    // The table no wider than the text; a note's word longer than its
    // column (the letters above, run together) may stand out of its cell.
    EXPECT_FALSE(std::regex_search(
        log, std::regex(R"(Overfull \\hbox \([0-9.]+pt too wide\) in alignment)")))
        << log;
    // Some 50 rows a page, or fewer where the long notes take three lines.
    std::smatch pages;
    ASSERT_TRUE(
        std::regex_search(log, pages, std::regex("Output written on table.pdf \\((\\d+) pages")))
        << log;
    EXPECT_GE(std::stoi(pages[1]), 10);
#endif
}

}  // namespace
}  // namespace dscalc::measures
